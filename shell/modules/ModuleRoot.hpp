#pragma once
// The skeleton every module resource shares, built from one record: the module's root with its
// tag and colours; the initializer screen in the main colour with the loading indicator; the
// content that fades in over it once the start-up data is ready, holding the views and the
// bottom menu of tabs; and the header with the exit button and the two containers that views
// lend their own buttons to. A module's screens file describes its tabs and views and adds its
// controller to the returned module.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/SceneObject.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "framework/controls/Appearance.hpp"
#include "framework/screens/ScreenKit.hpp"
#include "framework/views/View.hpp"
#include "framework/views/ViewAnimationDataSO.hpp"
#include "shell/modules/Module.hpp"

namespace Orvalis::ApplicationManagement::Modules {

// Builds one view under the module's "Views" object and returns it.
using ModuleViewBuilder = std::function<Nimbrel::UI::Views::View*(Engine::SceneObject* views)>;

struct ModuleDefinition {
    struct Tab {
        std::string button{};  // the tab button's object name, "HomeButton"
        ModuleViewBuilder view{};
        std::string label{};           // shown on the button
        bool profileButton = false;  // shows whether a user is signed in
    };

    std::string name{};  // of the resource under "Modules/" and of its root object
    std::string tag{};   // the module tag, also its analytics name
    Modules::Appearance appearance{};
    bool showExitButton = true;
    std::vector<Tab> tabs{};
    // Views that are no tab (details, searches), built after the tabs' views.
    std::vector<ModuleViewBuilder> views{};
    // The module's own header buttons, built into the left and right containers.
    std::function<void(Engine::SceneObject* left, Engine::SceneObject* right)> headerControls{};
    // A module with no start-up data to wait for shows its content as soon as it starts.
    bool revealAtStart = false;
};

inline constexpr float MODULE_HEADER_HEIGHT = 160;
inline constexpr float MODULE_MENU_HEIGHT = 200;
inline constexpr float MODULE_VIEW_FADE = 0.25f;

// Builds the module under `parent` inside its own build scope.
Module* BuildModuleRoot(Engine::SceneObject* parent, const ModuleDefinition& definition);

// Registers "Modules/<name>": the skeleton, then `finish` (the module's controller and the rest).
void RegisterModuleScreen(ModuleDefinition definition, std::function<void(Module&)> finish = {});

// A module view: stretched over `parent`, faded in and out through its own canvas group.
template <class T = Nimbrel::UI::Views::View>
T* AddModuleView(Engine::SceneObject* parent, const std::string& name, float fade = MODULE_VIEW_FADE) {
    Engine::SceneObject* object =
        Nimbrel::UI::Screens::ScreenKit::Node(parent, name, Nimbrel::UI::Screens::Placement::Fill())->Object();
    object->AddComponent<Engine::CanvasGroup>();
    T* view = object->template AddComponent<T>();
    view->animationData = std::make_shared<Nimbrel::UI::Views::ViewAnimationDataSO>(fade);
    return view;
}

}  // namespace Orvalis::ApplicationManagement::Modules
