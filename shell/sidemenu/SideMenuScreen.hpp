#pragma once
// Builds a side menu panel into a module view: a white column at the view's left edge, out of
// view until opened, with the select-all toggle on top and a scrolling column of category
// toggles. The catalogue and loyalty lists describe their categories and place it.
#include <string>
#include <vector>

#include "engine/core/SceneObject.hpp"
#include "shell/sidemenu/SideMenu.hpp"

namespace Orvalis::UI::Controls {

struct SideMenuOptions {
    struct Category {
        int value = 0;
        std::string tag{};    // the analytics name
        std::string label{};  // shown
    };
    std::vector<Category> categories{};
    std::string selectAllLabel = "Sve";
    bool analyticsEnabled = true;
    std::string parameterPrefix{};
    float width = 820;
};

SideMenu* BuildSideMenu(Engine::SceneObject* parent, const SideMenuOptions& options);

}  // namespace Orvalis::UI::Controls
