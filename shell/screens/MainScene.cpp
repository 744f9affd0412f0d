/*
 * Assembles the main scene's object tree and registers it along with the other shell screens.
 * BuildMainScene fills a MainSceneContext step by step and passes it to the callbacks in
 * MainSceneParts, so what a callback can reach depends on when it runs. The controllers are handed
 * their canvases and rects directly by the builder. Layers are kept apart by canvas sorting order,
 * with the windows one step above onboarding.
 */
#include "shell/screens/MainScene.hpp"

#include "data/analytics/NimbrelAnalytics.hpp"
#include "data/analytics/RuntimeDataCacheManagerSingleton.hpp"
#include "data/controller/DatabaseContext.hpp"
#include "data/settings/UserSettingsController.hpp"
#include "engine/core/Resources.hpp"
#include "engine/spatial/Camera3D.hpp"
#include "engine/spatial/Transform3D.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/input/EventSystem.hpp"
#include "framework/screens/ScreenKit.hpp"
#include "framework/views/Blocker.hpp"
#include "shell/app/ApplicationController.hpp"
#include "shell/app/WindowsController.hpp"
#include "shell/localization/LocalizationController.hpp"
#include "shell/screens/OnboardingScreen.hpp"
#include "shell/screens/SettingsWindowsScreen.hpp"
#include "shell/screens/ShellWindows.hpp"
#include "shell/sidemenu/SideMenuController.hpp"

namespace Orvalis {

namespace {

using Kit = Nimbrel::UI::Screens::ScreenKit;
using Nimbrel::UI::Screens::Placement;
using Nimbrel::UI::Screens::StyleSheet;

constexpr Placement FILL = Placement::Fill();

void BuildWindowsCanvas(Engine::SceneObject* root, const MainSceneParts& parts) {
    Engine::SceneObject* layers = Kit::Node(root, "WindowsCanvas")->Object();
    auto* canvas = layers->AddComponent<Engine::Canvas>();
    canvas->SetSortingOrder(parts.windowsCanvasSortingOrder);
    auto* windows = layers->AddComponent<ApplicationManagement::WindowsController>();
    windows->parentCanvas = canvas;

    // The touch blocker under the top window; a tap on it does nothing but stop the tap.
    Engine::SceneObject* blocker =
        Kit::Panel(layers, "Blocker", {.place = FILL, .color = StyleSheet::SCRIM, .canvas = true})->Object();
    auto* blockerCanvas = blocker->GetComponent<Engine::Canvas>();
    // Lets the blocker have a sorting order of its own; without the override it would sort with
    // its parent canvas and could not be placed between windows.
    blockerCanvas->SetOverrideSorting(true);
    blocker->AddComponent<Nimbrel::UI::Views::Blocker>();
    windows->blockerCanvas = blockerCanvas;

    // Seven parents of the same full size, one for each rect of the controller set here. What sets
    // the window kinds apart is the parent they go under, not its size.
    windows->fullScreenRect = Kit::Node(layers, "FullScreen", FILL);
    windows->centerRect = Kit::Node(layers, "Center", FILL);
    windows->smallRect = Kit::Node(layers, "Small", FILL);
    windows->messageRect = Kit::Node(layers, "Message", FILL);
    windows->onboardingRect = Kit::Node(layers, "Onboarding", FILL);
    windows->trueFullScreenRect = Kit::Node(layers, "TrueFullScreen", FILL);
    windows->variableScreenRect = Kit::Node(layers, "Variable", FILL);
}

// Lies over the open module and under its side menu panel, which sorts above it.
void BuildSideMenuBlocker(Engine::SceneObject* mainCanvas) {
    Engine::SceneObject* blocker =
        Kit::Panel(mainCanvas, "SideMenuBlocker", {.place = FILL, .color = StyleSheet::SCRIM, .canvas = true})->Object();
    auto* canvas = blocker->GetComponent<Engine::Canvas>();
    canvas->SetOverrideSorting(true);
    // The blocker takes 10 and a side menu panel 11, so the panel stays bright and tappable above
    // the scrim.
    canvas->SetSortingOrder(SIDE_MENU_BLOCKER_SORTING_ORDER);
    auto* controller = mainCanvas->AddComponent<ApplicationManagement::SideMenuController>();
    controller->blockerCanvas = canvas;
    // The listener keeps a Ref and tests it at each tap, so a tap does nothing when there is no
    // controller behind it.
    Engine::Ref<ApplicationManagement::SideMenuController> handle(controller);
    blocker->AddComponent<Nimbrel::UI::Views::Blocker>()->OnClicked.AddPersistentListener([handle] {
        if (handle) handle->OnBlockerClickedEventHandler();
    });
}

}  // namespace

Engine::SceneObject* BuildMainScene(Engine::SceneObject* parent, const MainSceneParts& parts) {
    Engine::BuildScope scope;
    MainSceneContext context;
    context.root = Engine::SceneObject::Create("MainScene", parent);

    auto* backend =
        Engine::SceneObject::Create("Backend", context.root)->AddComponent<Database::Controller::DatabaseContext>();
    // Optional, as an empty function is skipped. At this point the scene holds just its root and
    // the backend object.
    if (parts.configureBackend) parts.configureBackend(*backend);
    Engine::SceneObject::Create("NameCache", context.root)->AddComponent<RuntimeDataCacheManagerSingleton>();

    context.settingsObject = Engine::SceneObject::Create("UserSettings", context.root);
    context.settingsObject->AddComponent<User::UserSettingsController>();
    // The saveables run in list order. They can use root and settingsObject; servicesObject and
    // mainCanvas are still null here.
    for (const auto& add : parts.saveables) add(context);

    auto* app = Engine::SceneObject::Create("ApplicationController", context.root)
                    ->AddComponent<ApplicationManagement::ApplicationController>();
    app->_showPrivacyPolicyOnFirstStart = parts.showPrivacyPolicyOnFirstStart;
    BuildWindowsCanvas(context.root, parts);
    Engine::SceneObject::Create("Localization", context.root)
        ->AddComponent<ApplicationManagement::LocalizationController>();
    // One below the windows, 99 with the default of 100, so a window opened during onboarding lies
    // over it.
    BuildOnboardingManager(context.root, parts.windowsCanvasSortingOrder - 1);

    context.mainCanvas = Kit::Node(context.root, "MainCanvas")->Object();
    app->rootCanvases.emplace_back(context.mainCanvas->AddComponent<Engine::Canvas>());
    // Made before the side menu blocker on the same canvas; modules opened under it are covered by
    // the blocker through its higher sorting order.
    app->moduleInstanceParent = Kit::Node(context.mainCanvas, "ModuleParent", FILL);
    BuildSideMenuBlocker(context.mainCanvas);

    Engine::SceneObject* cameraObject = Engine::SceneObject::Create("Main Camera", context.root);
    cameraObject->AddComponent<Engine::Transform3D>();
    app->mainCamera = cameraObject->AddComponent<Engine::Camera3D>();

    Engine::SceneObject::Create("EventSystem", context.root)->AddComponent<Engine::EventSystem>();

    context.servicesObject = Engine::SceneObject::Create("Services", context.root);
    // By now the context's four pointers are set, so a service may use any of them. A service that
    // depends on another has to come after it in the list.
    for (const auto& add : parts.services) add(context);

    // Last of the scene, so that its start-up record goes out once everything else is set up.
    auto* analytics =
        Engine::SceneObject::Create("Analytics", context.root)->AddComponent<Nimbrel::Analytics::NimbrelAnalytics>();
    if (parts.configureAnalytics) parts.configureAnalytics(*analytics);
    return context.root;
}

// Nothing is built here. The parts are moved into the registered builder, which passes them on as
// const, so the scene can be built from them again and later changes by the caller have no effect.
void RegisterShellScreens(MainSceneParts parts) {
    RegisterShellWindows();
    RegisterSettingsWindows();
    RegisterOnboardingScreens();
    Engine::Resources::RegisterScreen(MAIN_SCENE_PATH, [parts = std::move(parts)](Engine::SceneObject* parent) {
        return BuildMainScene(parent, parts);
    });
}

}  // namespace Orvalis
