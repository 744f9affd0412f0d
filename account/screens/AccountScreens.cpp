#include "account/screens/AccountScreens.hpp"

#include <memory>

#include "account/manager/AccountManager.hpp"
#include "account/windows/AccountWindow.hpp"
#include "engine/core/Resources.hpp"
#include "framework/windows/FullScreenWindowRoot.hpp"

namespace Orvalis::Account {

namespace {

Engine::SceneObject* BuildAccountWindow(Engine::SceneObject* parent) {
    Engine::BuildScope scope;
    auto* window = Nimbrel::UI::Views::CreateFullScreenWindowRoot<UI::Windows::AccountWindow>("AccountWindow", parent);
    return window->Object();
}

}  // namespace

void AddToMainScene(MainSceneParts& parts) {
    parts.services.push_back([](MainSceneContext& context) {
        Engine::SceneObject::Create("AccountManager", context.servicesObject)
            ->AddComponent<ApplicationManagement::AccountManager>();
    });
}

void RegisterAccountScreens() { Engine::Resources::RegisterScreen("Windows/AccountWindow", BuildAccountWindow); }

}  // namespace Orvalis::Account
