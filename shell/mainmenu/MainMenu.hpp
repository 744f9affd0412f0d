#pragma once
// The home screen's controller: a 3D scene of module objects seen by the menu camera. A tap on
// an object opens its module with a zoom-and-fade transition, closing a module brings the
// menu back with the return clip, and the menu takes no taps until the welcome tutorial is
// done (or hints are off). A tap that lands on 2D UI belongs to that UI, never to the scene.
#include <string>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Routine.hpp"

namespace Engine {
class Camera3D;
class ClipPlayer;
}  // namespace Engine

namespace Orvalis::ApplicationManagement {
class ApplicationController;
}

namespace Orvalis::ApplicationManagement::MainMenu {

class MainMenuButton;
class MainMenuCanvas;

class MainMenu : public Engine::Component {
public:
    static constexpr float TAP_RAY_LENGTH = 30;

    // Set on the scene. Without a camera of its own for taps, the menu takes the application
    // controller's when it wakes, else its menu camera.
    Engine::Ref<Engine::Camera3D> mainCamera;
    Engine::Ref<Engine::Camera3D> menuCamera;
    Engine::Ref<MainMenuCanvas> menuCanvas;
    std::string primaryAnimation = "MainMenu_1";
    std::string subsequentAnimation = "MainMenu_2_Alt";
    float transitionDuration = 0.5f;  // seconds of scaled time
    std::vector<Engine::Ref<MainMenuButton>> buttons;

    // Opens a module as a tap on its button would, with all the tap's conditions.
    void OverrideOpenModule(const std::string& moduleName);
    void OverrideCloseModule();
    // Asks the onboarding for the notification-permission gallery (a binding of the scene).
    void NotificationPermissionRequest();
    void Haptic(int type);
    void ContinuousHaptic_Start(float sharpness);

    // Hints are off, or the welcome tutorial has been completed.
    static bool IntroOnboardingComplete();
    bool IsModuleOpen() const { return isModuleOpen; }

    // Component
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void TakeTapsFromAppCamera(Engine::Camera3D* appCamera);
    void PlayAnimation(float normalizedTime);
    void OnLogoButtonClick();
    void OnMainMenuButtonClick(MainMenuButton* button);
    void OnModuleClosed();
    void StopOpenTransition();
    Engine::Routine OpenTransition(Engine::Ref<MainMenuButton> button);
    Engine::Routine CloseTransition();
    void SetOverlayAlpha(float alpha);
    void ShowOverlay(bool shown);
    void ShowMenuCamera(bool shown);

    Engine::Ref<Engine::ClipPlayer> animator;
    bool isPrimary = true;
    bool isModuleOpen = false;

    Engine::Ref<ApplicationController> subscribedApp_;
    Engine::Ref<MainMenuButton> openingButton_;
    Engine::RoutineHandle openRoutine_;
    Engine::RoutineHandle closeRoutine_;
};

}  // namespace Orvalis::ApplicationManagement::MainMenu
