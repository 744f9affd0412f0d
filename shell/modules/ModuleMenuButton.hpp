#pragma once
// A button of a module's bottom menu. It keeps its own colours; an object beside it shows
// while the button is not the selected entry; the profile variant shows whether a user is
// signed in.
#include "data/account/ApplicationUserEvent.hpp"
#include "engine/core/Ref.hpp"
#include "framework/controls/ButtonControl.hpp"

namespace Orvalis::Database::Models {
class ApplicationUser;
}

namespace Orvalis::ApplicationManagement::Modules {

class ModuleMenuButton : public Nimbrel::UI::Controls::ButtonControl {
public:
    // Set on the resource.
    Engine::Ref<Engine::SceneObject> toggleableObject;
    bool isProfileButton = false;
    Engine::Ref<Engine::Image> notLoggedInImage;
    Engine::Ref<Engine::Image> loggedInImage;

    void SetActive(bool active) override;
    void OnAppearanceChangedEventHandler(const Appearance& appearance) override;

    // Component
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnApplicationUserChanged(Database::Models::ApplicationUser* user, ApplicationUserEvent userEvent);
    void Refresh();
};

}  // namespace Orvalis::ApplicationManagement::Modules
