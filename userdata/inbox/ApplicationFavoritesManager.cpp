#include "userdata/inbox/ApplicationFavoritesManager.hpp"

#include "shell/app/WindowsController.hpp"
#include "userdata/inbox/InboxWindow.hpp"

namespace Orvalis::User {

void ApplicationFavoritesManager::Awake() { Engine::Service<ApplicationManagement::IInbox>::Provide(this); }

Nimbrel::UI::Views::Window* ApplicationFavoritesManager::InboxWindow() {
    auto* windows = ApplicationManagement::WindowsController::Instance.Get();
    return windows ? windows->GetWindow<UI::Windows::InboxWindow>() : nullptr;
}

}  // namespace Orvalis::User
