#include "modules/loyalty/screens/LoyaltyScreens.hpp"

#include "engine/ui/RawImage.hpp"
#include "engine/ui/RectTransform.hpp"
#include "modules/loyalty/camera/DeviceCameraController.hpp"
#include "modules/loyalty/favorites/LoyaltyFavoritesManager.hpp"
#include "shell/modules/ModuleRoot.hpp"

namespace Orvalis::Loyalty {

void AddToMainScene(MainSceneParts& parts) {
    parts.saveables.push_back(
        [](MainSceneContext& context) { context.settingsObject->AddComponent<User::LoyaltyFavoritesManager>(); });
    parts.services.push_back([](MainSceneContext& context) {
        Engine::SceneObject* object = Engine::SceneObject::Create("DeviceCamera", context.servicesObject);
        auto* camera = object->AddComponent<DeviceCameraController>();
        // The full-screen preview, hidden until a scan shows it.
        Engine::RectTransform* preview = Engine::RectTransform::Create("CameraPreview", context.mainCanvas);
        preview->SetAnchors({0, 0}, {1, 1});
        preview->SetSizeDelta({0, 0});
        preview->Object()->SetActive(false);
        camera->ui = preview->Object();
        camera->previewImage = preview->Object()->AddComponent<Engine::RawImage>();
    });
}

void RegisterLoyaltyScreens() {
    using namespace ApplicationManagement::Modules;
    RegisterModuleScreen({.name = "LoyaltyModule",
                          .tag = "loyalty_module",
                          .appearance = {{0.12f, 0.53f, 0.90f, 1}, {0.05f, 0.28f, 0.63f, 1}},
                          .tabs = {{"HomeButton", [](Engine::SceneObject* views) { return AddModuleView(views, "Home"); }}},
                          .revealAtStart = true});
}

}  // namespace Orvalis::Loyalty
