#include "shell/screens/MainScene.hpp"

#include "data/controller/DatabaseContext.hpp"
#include "data/settings/UserSettingsController.hpp"
#include "engine/core/Resources.hpp"
#include "engine/spatial/Camera3D.hpp"
#include "engine/spatial/Transform3D.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/input/EventSystem.hpp"
#include "framework/views/Blocker.hpp"
#include "shell/app/ApplicationController.hpp"
#include "shell/app/WindowsController.hpp"
#include "shell/localization/LocalizationController.hpp"
#include "shell/screens/OnboardingScreen.hpp"
#include "shell/screens/ShellWindows.hpp"

namespace Orvalis {

namespace {

Engine::RectTransform* Stretched(const std::string& name, Engine::SceneObject* parent) {
    Engine::RectTransform* rect = Engine::RectTransform::Create(name, parent);
    rect->SetAnchors({0, 0}, {1, 1});
    rect->SetSizeDelta({0, 0});
    return rect;
}

void BuildWindowsCanvas(Engine::SceneObject* root, const MainSceneParts& parts, MainSceneContext& context) {
    Engine::RectTransform* canvasRect = Engine::RectTransform::Create("WindowsCanvas", root);
    auto* canvas = canvasRect->Object()->AddComponent<Engine::Canvas>();
    canvas->SetSortingOrder(parts.windowsCanvasSortingOrder);
    auto* windows = canvasRect->Object()->AddComponent<ApplicationManagement::WindowsController>();
    windows->parentCanvas = canvas;

    // The touch blocker under the top window; a tap on it does nothing but stop the tap.
    Engine::RectTransform* blocker = Stretched("Blocker", canvasRect->Object());
    auto* blockerCanvas = blocker->Object()->AddComponent<Engine::Canvas>();
    blockerCanvas->SetOverrideSorting(true);
    blocker->Object()->AddComponent<Engine::Image>()->SetColor({0, 0, 0, 0.5f});
    blocker->Object()->AddComponent<Nimbrel::UI::Views::Blocker>();
    windows->blockerCanvas = blockerCanvas;

    windows->fullScreenRect = Stretched("FullScreen", canvasRect->Object());
    windows->centerRect = Stretched("Center", canvasRect->Object());
    windows->smallRect = Stretched("Small", canvasRect->Object());
    windows->messageRect = Stretched("Message", canvasRect->Object());
    windows->onboardingRect = Stretched("Onboarding", canvasRect->Object());
    windows->trueFullScreenRect = Stretched("TrueFullScreen", canvasRect->Object());
    windows->variableScreenRect = Stretched("Variable", canvasRect->Object());
    context.windowsController = windows;
}

}  // namespace

Engine::SceneObject* BuildMainScene(Engine::SceneObject* parent, const MainSceneParts& parts) {
    Engine::BuildScope scope;
    MainSceneContext context;
    context.root = Engine::SceneObject::Create("MainScene", parent);

    auto* backend =
        Engine::SceneObject::Create("Backend", context.root)->AddComponent<Database::Controller::DatabaseContext>();
    if (parts.configureBackend) parts.configureBackend(*backend);

    context.settingsObject = Engine::SceneObject::Create("UserSettings", context.root);
    context.settingsObject->AddComponent<User::UserSettingsController>();
    for (const auto& add : parts.saveables) add(context);

    auto* app = Engine::SceneObject::Create("ApplicationController", context.root)
                    ->AddComponent<ApplicationManagement::ApplicationController>();
    app->_showPrivacyPolicyOnFirstStart = parts.showPrivacyPolicyOnFirstStart;
    context.applicationController = app;
    BuildWindowsCanvas(context.root, parts, context);
    Engine::SceneObject::Create("Localization", context.root)
        ->AddComponent<ApplicationManagement::LocalizationController>();
    BuildOnboardingManager(context.root, parts.windowsCanvasSortingOrder - 1);

    Engine::RectTransform* mainCanvasRect = Engine::RectTransform::Create("MainCanvas", context.root);
    auto* mainCanvas = mainCanvasRect->Object()->AddComponent<Engine::Canvas>();
    app->rootCanvases.emplace_back(mainCanvas);
    context.mainCanvas = mainCanvasRect->Object();
    app->moduleInstanceParent = Stretched("ModuleParent", mainCanvasRect->Object());

    Engine::SceneObject* cameraObject = Engine::SceneObject::Create("Main Camera", context.root);
    cameraObject->AddComponent<Engine::Transform3D>();
    app->mainCamera = cameraObject->AddComponent<Engine::Camera3D>();

    Engine::SceneObject::Create("EventSystem", context.root)->AddComponent<Engine::EventSystem>();

    context.servicesObject = Engine::SceneObject::Create("Services", context.root);
    for (const auto& add : parts.services) add(context);
    return context.root;
}

void RegisterShellScreens(MainSceneParts parts) {
    RegisterShellWindows();
    RegisterOnboardingScreens();
    Engine::Resources::RegisterScreen(MAIN_SCENE_PATH, [parts = std::move(parts)](Engine::SceneObject* parent) {
        return BuildMainScene(parent, parts);
    });
}

}  // namespace Orvalis
