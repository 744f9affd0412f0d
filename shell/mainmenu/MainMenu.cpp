/*
 * Turns taps on the 3D scene into module openings and runs the transitions both ways. Update casts
 * a ray and raises the hit button's OnClick, which leads to OnMainMenuButtonClick and, if its
 * checks pass, to OpenTransition; the app's close event leads through OnModuleClosed to
 * CloseTransition. isModuleOpen is set from the start of an opening until the close and blocks
 * further taps meanwhile. Both transitions drive the overlay's alpha, so starting one stops the
 * other.
 */
#include "shell/mainmenu/MainMenu.hpp"

#include <algorithm>

#include "engine/anim/ClipPlayer.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Resources.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/core/Time.hpp"
#include "engine/device/Haptics.hpp"
#include "engine/spatial/Camera3D.hpp"
#include "engine/spatial/Physics.hpp"
#include "engine/spatial/Transform3D.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/input/EventSystem.hpp"
#include "engine/ui/input/Input.hpp"
#include "engine/ui/widgets/Button.hpp"
#include "shell/app/ApplicationController.hpp"
#include "shell/app/WindowsController.hpp"
#include "shell/mainmenu/MainMenuButton.hpp"
#include "shell/mainmenu/MainMenuCanvas.hpp"
#include "shell/modules/Module.hpp"
#include "shell/onboarding/OnboardingManagerSingleton.hpp"

namespace Orvalis::ApplicationManagement::MainMenu {

using PermissionOnboarding::OnboardingManagerSingleton;
using PermissionOnboarding::Enums::SlideGalleryModuleType;
using PermissionOnboarding::Enums::SlideGalleryType;

namespace {

bool AnyWindowOpen() {
    WindowsController* windows = WindowsController::Instance.Get();
    return windows && windows->OpenWindowsCount() > 0;
}

void SetScale(MainMenuButton* button, Engine::Vector3 scale) {
    if (!button) return;
    if (auto* transform = button->Object()->GetComponent<Engine::Transform3D>()) transform->SetLocalScale(scale);
}

// The modules whose introduction gallery the menu asks for; the others ask from their views.
std::optional<SlideGalleryModuleType> IntroducedModule(const std::string& moduleResourceName) {
    if (moduleResourceName == "LoyaltyModule") return SlideGalleryModuleType::LoyaltyModule;
    if (moduleResourceName == "InvoicesModule") return SlideGalleryModuleType::InvoicesModule;
    if (moduleResourceName == "WorkingHoursModule") return SlideGalleryModuleType::WorkingHoursModule;
    if (moduleResourceName == "PromotionsModule") return SlideGalleryModuleType::PromotionsModule;
    return std::nullopt;
}

}  // namespace

bool MainMenu::IntroOnboardingComplete() {
    WindowsController* windows = WindowsController::Instance.Get();
    // Without a windows controller no tutorial can show, so there is none to wait for.
    if (!windows || !windows->IsOnboardingEnabled()) return true;
    return windows->HasOnboarding(ApplicationManagement::WindowsController::WELCOME_ONBOARDING_ID);
}

// Taps are cast from the app's camera, which sits where the menu camera does; the menu's
// layers are drawn by the menu camera only, so they go when that camera is switched off.
void MainMenu::TakeTapsFromAppCamera(Engine::Camera3D* appCamera) {
    Engine::Camera3D* ownCamera = menuCamera.Get();
    // A tap camera set on the scene is kept. If the app's camera is the menu camera itself,
    // removing the menu's layers would leave it with nothing to draw.
    if (mainCamera || !appCamera || appCamera == ownCamera) return;
    // Clears from the app camera each layer bit the menu camera draws: a mask of 0111 with a menu
    // mask of 0100 becomes 0011.
    if (ownCamera) appCamera->SetCullingMask(appCamera->CullingMask() & ~ownCamera->CullingMask());
    mainCamera = appCamera;
}

void MainMenu::Awake() {
    animator = Object()->GetComponent<Engine::ClipPlayer>();
    if (MainMenuCanvas* canvas = menuCanvas.Get(); canvas && canvas->LogoButton()) {
        Engine::Ref<MainMenu> self(this);
        canvas->LogoButton()->onClick.AddListener(this, [self] {
            if (self) self->OnLogoButtonClick();
        });
    }
    for (const auto& button : buttons)
        if (button) button->OnClick.Subscribe(this, &MainMenu::OnMainMenuButtonClick);
    if (ApplicationController* app = ApplicationController::Instance.Get()) {
        app->OnModuleClosed.Subscribe(this, &MainMenu::OnModuleClosed);
        subscribedApp_ = app;
        TakeTapsFromAppCamera(app->mainCamera.Get());
    }
    if (!mainCamera) mainCamera = menuCamera;
    PlayAnimation(0);
}

void MainMenu::OnDestroy() {
    for (const auto& button : buttons)
        if (button) button->OnClick.Unsubscribe(this, &MainMenu::OnMainMenuButtonClick);
    if (ApplicationController* app = subscribedApp_.Get()) app->OnModuleClosed.Unsubscribe(this, &MainMenu::OnModuleClosed);
}

void MainMenu::PlayAnimation(float normalizedTime) {
    Engine::ClipPlayer* player = animator.Get();
    if (!player) return;
    player->SetEnabled(true);
    // The first play after waking or after a logo tap uses primaryAnimation. The flag is cleared
    // right after, so the play on a module's close uses subsequentAnimation.
    player->Play(isPrimary ? primaryAnimation : subsequentAnimation, 0, normalizedTime);
    isPrimary = false;
}

void MainMenu::OnLogoButtonClick() {
    if (!IntroOnboardingComplete() || isModuleOpen) return;
    isPrimary = true;
    PlayAnimation(0);
}

void MainMenu::Update() {
    if (isModuleOpen || AnyWindowOpen() || !IntroOnboardingComplete()) return;
    if (!Engine::Input::GetMouseButtonDown(0)) return;
    // The overlay's buttons, the language toggle and a gallery on screen take their own taps.
    if (Engine::EventSystem* events = Engine::EventSystem::Current(); events && events->IsPointerOverUI()) return;
    Engine::Camera3D* camera = mainCamera.Get();
    Engine::Camera3D* shown = menuCamera.Get();
    if (!camera || !shown) return;
    Engine::Ray ray = camera->ScreenPointToRay(Engine::Input::MousePosition());
    // The mask comes from the menu camera even when the ray comes from the app camera, because
    // TakeTapsFromAppCamera removes the menu's layers from the app camera's own mask.
    std::optional<Engine::RaycastHit> hit = Engine::Physics::Raycast(ray, TAP_RAY_LENGTH, shown->CullingMask());
    Engine::SceneObject* hitObject = hit ? hit->Object() : nullptr;
    if (!hitObject) return;
    // The object hit may be a child of the button's object, so the search goes up through the
    // parents.
    MainMenuButton* button = hitObject->GetComponentInParent<MainMenuButton>(true);
    if (button && button->isEnabled) button->OnClick.Raise(button);
}

void MainMenu::OverrideOpenModule(const std::string& moduleName) {
    for (const auto& button : buttons) {
        if (button && button->ModuleResourceName() == moduleName) {
            // Calls the handler directly instead of raising OnClick and stops at the first match;
            // an unknown name does nothing.
            OnMainMenuButtonClick(button.Get());
            return;
        }
    }
}

void MainMenu::OverrideCloseModule() { OnModuleClosed(); }

void MainMenu::NotificationPermissionRequest() {
    OnboardingManagerSingleton::Request(SlideGalleryType::NotificationPermission, std::nullopt);
}

void MainMenu::Haptic(int type) {
    ApplicationController* app = ApplicationController::Instance.Get();
    if (app && app->HapticsEnabled()) Engine::Haptics::PlayPreset(type);
}

void MainMenu::ContinuousHaptic_Start(float sharpness) {
    ApplicationController* app = ApplicationController::Instance.Get();
    if (app && app->HapticsEnabled()) Engine::Haptics::PlayConstant(sharpness, sharpness, 0.5f);
}

void MainMenu::OnMainMenuButtonClick(MainMenuButton* button) {
    // Checked again here because MainMenuButton::Click and OverrideOpenModule reach this handler
    // without passing through Update.
    if (!button || !IntroOnboardingComplete() || isModuleOpen || AnyWindowOpen()) return;
    ApplicationController* app = ApplicationController::Instance.Get();
    if (!app) return;
    // A button whose module has no resource opens nothing and leaves the menu as it is.
    if (!Engine::Resources::Exists(app->modulesResourcesPath + button->ModuleResourceName())) {
        Engine::Log::Warning("Main menu: no module resource \"" + button->ModuleResourceName() + "\"", Object());
        return;
    }
    if (std::optional<SlideGalleryModuleType> module = IntroducedModule(button->ModuleResourceName()))
        OnboardingManagerSingleton::Request(SlideGalleryType::ModuleOnboarding, module);
    // The menu may still be fading in from the last close. That fade is stopped and the alpha set
    // to full, so the opening starts from 1 and only one routine writes it.
    if (closeRoutine_) {
        StopRoutine(closeRoutine_);
        SetOverlayAlpha(1);
    }
    openRoutine_ = StartRoutine(OpenTransition(Engine::Ref<MainMenuButton>(button)), "OpenTransition");
}

Engine::Routine MainMenu::OpenTransition(Engine::Ref<MainMenuButton> button) {
    // Set before OpenModule, so that a close raised during that call finds an open module and
    // OnModuleClosed undoes the opening.
    isModuleOpen = true;
    openingButton_ = button;
    if (animator) animator->SetEnabled(false);
    ApplicationController* app = ApplicationController::Instance.Get();
    if (app) app->OpenModule(button->ModuleResourceName());
    Engine::Ref<Modules::Module> module = app ? app->CurrentModule() : nullptr;
    // openRoutine_ is assigned only once StartRoutine returns, so a close during OpenModule may
    // have no handle to stop; the cleared flag and openingButton_ tell this routine to end itself.
    if (!isModuleOpen || openingButton_ != button) co_return;  // the module closed while opening
    if (!module) {
        // Nothing opened: the menu stays as it was.
        isModuleOpen = false;
        openingButton_ = nullptr;
        if (animator) animator->SetEnabled(true);
        co_return;
    }

    Engine::Vector3 scale = button->InitialLocalScale();
    SetScale(button.Get(), scale);
    float duration = transitionDuration;
    // The zoom goes from 1 towards 10 times the resting scale while the overlay fades out: with a
    // duration of 0.5, t = 0.25 gives k = 0.5, a scale of 5.5 times and an alpha of 0.5. The loop
    // stops short of k = 1, so the end values are set after it.
    for (float t = 0; t < duration; t += Engine::Time::DeltaTime()) {
        float k = std::clamp(t / duration, 0.f, 1.f);
        SetScale(button.Get(), scale * (1 + 9 * k));
        SetOverlayAlpha(1 - k);
        co_await Engine::NextFrame();
    }
    SetOverlayAlpha(0);
    ShowOverlay(false);
    ShowMenuCamera(false);
    // The resting scale is put back only after the menu camera is off, so the jump down from full
    // zoom is not seen.
    SetScale(button.Get(), scale);
    openingButton_ = nullptr;
    // The module ready is the one this transition opened.
    ApplicationController* current = ApplicationController::Instance.Get();
    if (current && module && current->CurrentModule() == module.Get()) current->InvokeModuleReady();
}

void MainMenu::StopOpenTransition() {
    if (openRoutine_) StopRoutine(openRoutine_);
    openRoutine_ = {};
    // A zoom cut short would leave the object enlarged when the menu comes back. openingButton_ is
    // null when no opening is under way, and then there is nothing to restore.
    if (MainMenuButton* button = openingButton_.Get()) SetScale(button, button->InitialLocalScale());
    openingButton_ = nullptr;
}

void MainMenu::OnModuleClosed() {
    // OverrideCloseModule and the app's event may both arrive for one close; the flag lets only
    // the first start the fade.
    if (isModuleOpen) {
        isModuleOpen = false;
        StopOpenTransition();
        ShowMenuCamera(true);
        // Alpha goes to 0 before the overlay is activated, because an opening cut short leaves it
        // partly visible and it would flash before fading in.
        SetOverlayAlpha(0);
        ShowOverlay(true);
        closeRoutine_ = StartRoutine(CloseTransition(), "CloseTransition");
    }
    // Runs on each call, even when no module was open, so the tutorial is asked for again until it
    // is complete.
    if (!IntroOnboardingComplete())
        if (ApplicationController* app = ApplicationController::Instance.Get()) app->Onboard();
}

Engine::Routine MainMenu::CloseTransition() {
    PlayAnimation(1);
    float duration = transitionDuration;
    for (float t = 0; t < duration; t += Engine::Time::DeltaTime()) {
        SetOverlayAlpha(std::clamp(t / duration, 0.f, 1.f));
        co_await Engine::NextFrame();
    }
    SetOverlayAlpha(1);
    // Reached only if the fade runs to its end; a new opening stops the routine before this
    // unload.
    Engine::Resources::UnloadUnusedAssets();
}

void MainMenu::SetOverlayAlpha(float alpha) {
    MainMenuCanvas* canvas = menuCanvas.Get();
    if (canvas && canvas->CanvasGroup()) canvas->CanvasGroup()->SetAlpha(alpha);
}

void MainMenu::ShowOverlay(bool shown) {
    if (MainMenuCanvas* canvas = menuCanvas.Get()) canvas->Object()->SetActive(shown);
}

void MainMenu::ShowMenuCamera(bool shown) {
    if (Engine::Camera3D* camera = menuCamera.Get()) camera->Object()->SetActive(shown);
}

}  // namespace Orvalis::ApplicationManagement::MainMenu
