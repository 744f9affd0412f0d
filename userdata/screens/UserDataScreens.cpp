#include "userdata/screens/UserDataScreens.hpp"

#include "engine/core/Resources.hpp"
#include "engine/location/LocationService.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/layout/VerticalLayoutGroup.hpp"
#include "framework/screens/ScreenKit.hpp"
#include "framework/windows/FullScreenWindowRoot.hpp"
#include "userdata/inbox/ApplicationFavoritesManager.hpp"
#include "userdata/inbox/InboxWindow.hpp"
#include "userdata/location/UserDataLocationServiceController.hpp"
#include "userdata/manager/UserDataManagerSingleton.hpp"
#include "userdata/notifications/NotificationsManager.hpp"
#include "userdata/push/FirebaseCloudMessagingManagerSingleton.hpp"

namespace Orvalis::UserData {

namespace {

Engine::SceneObject* BuildInboxWindow(Engine::SceneObject* parent) {
    Engine::BuildScope scope;
    auto* window = Nimbrel::UI::Views::CreateFullScreenWindowRoot<UI::Windows::InboxWindow>("InboxWindow", parent);
    Engine::SceneObject* root = window->Object();

    window->content = Engine::RectTransform::Of(
        Nimbrel::UI::Screens::ScreenKit::Column(root, "Content", {.place = Nimbrel::UI::Screens::Placement::Fill()})
            ->Object());
    return root;
}

}  // namespace

void AddToMainScene(MainSceneParts& parts) {
    parts.saveables.push_back([](MainSceneContext& context) {
        context.settingsObject->AddComponent<User::ApplicationFavoritesManager>();
        context.settingsObject->AddComponent<User::Management::Notifications::NotificationsManager>();
    });
    parts.services.push_back([](MainSceneContext& context) {
        Engine::SceneObject::Create("FirebaseCloudMessaging", context.servicesObject)
            ->AddComponent<FirebaseCloudMessaging::FirebaseCloudMessagingManagerSingleton>();
        auto* location = Engine::SceneObject::Create("LocationService", context.servicesObject);
        // The device source lives on its own object, woken only when the service starts.
        auto* maps = Engine::SceneObject::Create("Maps", location);
        maps->SetActive(false);
        auto* controller = location->AddComponent<UserDataLocationServiceController>();
        controller->mapsRootGO = maps;
        controller->locationService = maps->AddComponent<Engine::LocationService>();
        Engine::SceneObject::Create("UserDataManager", context.servicesObject)->AddComponent<UserDataManagerSingleton>();
    });
}

void RegisterUserDataScreens() { Engine::Resources::RegisterScreen("Windows/InboxWindow", BuildInboxWindow); }

}  // namespace Orvalis::UserData
