#pragma once
// The 2D overlay of the main menu: the logo, the profile button, the inbox button and the
// language toggle, which the welcome tutorial points at once the overlay wakes. The inbox
// button shows only once an inbox download has finished while the overlay is shown. The
// profile button opens the promotions module on its profile view for a signed-in user (or
// while there is no account service), else offers the sign-in window.
#include <memory>

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"

namespace Engine {
class Button;
class CanvasGroup;
}  // namespace Engine
namespace Nimbrel::UI::Controls {
class ButtonControl;
}

namespace Orvalis::ApplicationManagement {
class ApplicationController;
namespace Modules {
class Module;
}
}  // namespace Orvalis::ApplicationManagement

namespace Orvalis::ApplicationManagement::MainMenu {

class MainMenuCanvas : public Engine::Component {
public:
    // Set on the scene.
    Engine::Ref<Engine::CanvasGroup> canvasGroup;
    Engine::Ref<Engine::Button> logoButton;
    Engine::Ref<Nimbrel::UI::Controls::ButtonControl> profileButton;
    Engine::Ref<Nimbrel::UI::Controls::ButtonControl> inboxButton;
    Engine::Ref<Engine::SceneObject> languageToggle;

    Engine::CanvasGroup* CanvasGroup() const { return canvasGroup.Get(); }
    Engine::Button* LogoButton() const { return logoButton.Get(); }

    void OnProfileButtonClick();
    void OnInboxButtonClick();

    // Component
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    struct ProfileRoute;

    void ShowInboxButton();
    void RunProfileRoute();

    Engine::Ref<ApplicationController> subscribedApp_;
};

}  // namespace Orvalis::ApplicationManagement::MainMenu
