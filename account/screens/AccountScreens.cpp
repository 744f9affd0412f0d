#include "account/screens/AccountScreens.hpp"

#include <memory>

#include "account/manager/AccountManager.hpp"
#include "account/windows/AccountWindow.hpp"
#include "engine/core/Resources.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "framework/views/ViewAnimationDataSO.hpp"

namespace Orvalis::Account {

namespace {

Engine::SceneObject* BuildAccountWindow(Engine::SceneObject* parent) {
    Engine::BuildScope scope;
    Engine::RectTransform* rect = Engine::RectTransform::Create("AccountWindow", parent);
    rect->SetAnchors({0, 0}, {1, 1});
    rect->SetSizeDelta({0, 0});
    Engine::SceneObject* root = rect->Object();
    root->AddComponent<Engine::Canvas>();
    root->AddComponent<Engine::CanvasGroup>();
    root->AddComponent<Engine::Image>();
    auto* window = root->AddComponent<UI::Windows::AccountWindow>();
    window->animationData = std::make_shared<Nimbrel::UI::Views::ViewAnimationDataSO>();
    window->Size = Nimbrel::UI::Views::Window::WindowSize::FullScreen;
    return root;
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
