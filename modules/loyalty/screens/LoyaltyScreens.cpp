/*
 * Supplies the loyalty module's share of the main scene and the builders of its module and scan
 * resources. Nothing is created when the two functions run: AddToMainScene queues callbacks that
 * get the scene context later, and RegisterLoyaltyScreens stores builders under resource names.
 * When the module resource is built, its tabs come first, then the code view is linked to them,
 * and the controller is added last.
 */
#include "modules/loyalty/screens/LoyaltyScreens.hpp"

#include "engine/ui/Image.hpp"
#include "engine/core/Resources.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/RawImage.hpp"
#include "engine/ui/layout/AspectRatioFitter.hpp"
#include "engine/ui/RectTransform.hpp"
#include "framework/screens/ScreenKit.hpp"
#include "modules/loyalty/camera/DeviceCameraController.hpp"
#include "modules/loyalty/controller/LoyaltyController.hpp"
#include "modules/loyalty/favorites/LoyaltyFavoritesManager.hpp"
#include "modules/loyalty/screens/CodeScanScreens.hpp"
#include "modules/loyalty/screens/LoyaltyViewsScreens.hpp"
#include "shell/localization/LocalizationController.hpp"
#include "modules/loyalty/views/CodeView.hpp"
#include "shell/modules/ModuleRoot.hpp"

namespace Orvalis::Loyalty {

void AddToMainScene(MainSceneParts& parts) {
    parts.saveables.push_back(
        [](MainSceneContext& context) { context.settingsObject->AddComponent<User::LoyaltyFavoritesManager>(); });
    parts.services.push_back([](MainSceneContext& context) {
        Engine::SceneObject* object = Engine::SceneObject::Create("DeviceCamera", context.servicesObject);
        auto* camera = object->AddComponent<DeviceCameraController>();
        // The full-screen preview, hidden until a scan shows it. It has a canvas of its own:
        // the app's canvases are off while a scan screen draws over it.
        Engine::SceneObject* layer =
            Nimbrel::UI::Screens::ScreenKit::Node(context.root, "CameraPreviewCanvas")->Object();
        layer->AddComponent<Engine::Canvas>()->SetSortingOrder(CAMERA_PREVIEW_SORTING_ORDER);
        Engine::SceneObject* preview = Nimbrel::UI::Screens::ScreenKit::Node(
            layer, "CameraPreview", Nimbrel::UI::Screens::Placement::Fill())->Object();
        // The canvas layer stays active and just this inner object is switched off, so turning
        // this one object on is enough to show the preview.
        preview->SetActive(false);
        // A parent is drawn before its children, so this opaque black lies behind the camera
        // picture and hides the scene while there is no picture.
        preview->AddComponent<Engine::Image>()->SetColor(Engine::Color(0, 0, 0, 1));
        camera->ui = preview;
        // The camera's picture covers the screen at its own proportions; the sides that do not
        // fit are cut off.
        Engine::SceneObject* image = Engine::RectTransform::Create("CameraImage", preview)->Object();
        camera->previewImage = image->AddComponent<Engine::RawImage>();
        auto* fitter = image->AddComponent<Engine::AspectRatioFitter>();
        // On a screen of 1080 by 1920, a 3:4 picture becomes 1440 by 1920, and 180 is cut off on
        // the left and on the right.
        fitter->SetAspectMode(Engine::AspectRatioFitter::AspectMode::EnvelopeParent);
        camera->previewAspectFitter = fitter;
    });
}

void RegisterLoyaltyScreens() {
    using namespace ApplicationManagement::Modules;
    RegisterLoyaltyViewScreens();
    // Built when the module opens, so that its texts are in the locale of that moment.
    Engine::Resources::RegisterScreen("Modules/LoyaltyModule", [](Engine::SceneObject* parent) {
        Engine::BuildScope scope;
        // Without a localization controller the entry name itself becomes the text, so the first
        // tab would read "HomeTab".
        auto localized = [](const char* entry) {
            auto* localization = ApplicationManagement::LocalizationController::Instance.Get();
            return localization ? localization->GetLocalizedString("LoyaltyModule", entry) : std::string(entry);
        };
        Module* module = BuildModuleRoot(
            parent, {.name = "LoyaltyModule",
                     .tag = "loyalty_module",
                     .appearance = {{0.12f, 0.53f, 0.90f, 1}, {0.05f, 0.28f, 0.63f, 1}},
                     .tabs = {{"HomeButton", BuildHomeView, localized("HomeTab")},
                              {"CardsButton", BuildCardsTab, localized("CardsTab")},
                              {"AppsButton", BuildAppsTab, localized("AppsTab")},
                              {"FavoritesButton", BuildFavoritesTab, localized("FavoritesTab")},
                              {"SearchButton", BuildSearchView, localized("SearchTab")}},
                     .views = {[](Engine::SceneObject* views) -> Nimbrel::UI::Views::View* { return BuildCodeView(views); }}});
        // Searches the finished tree for the views, so it has to come after BuildModuleRoot;
        // before that call neither the tabs nor the code view exist.
        ConnectCodeView(*module);
        module->Object()->AddComponent<UI::Views::Loyalty::LoyaltyController>();
        return module->Object();
    });
    // BuildCodeScanScreen already takes a parent and returns the built object, so it is registered
    // without a wrapper.
    Engine::Resources::RegisterScreen(UI::Views::Loyalty::LoyaltyController::SCAN_SCREEN_RESOURCE, BuildCodeScanScreen);
}

}  // namespace Orvalis::Loyalty
