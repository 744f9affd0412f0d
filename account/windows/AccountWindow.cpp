#include "account/windows/AccountWindow.hpp"

#include "shell/app/WindowsController.hpp"

namespace Orvalis::UI::Windows {

using ApplicationManagement::AccountManager;
using ApplicationManagement::ApplicationUserEvent;

AccountWindow* AccountWindow::OfferLogInOrRegisterWindowIfUserNotLoggedIn() {
    ApplicationManagement::WindowsController* windows = ApplicationManagement::WindowsController::Instance.Get();
    if (!windows) {
        Engine::Log::Error("AccountWindow: no windows controller");
        return nullptr;
    }
    AccountWindow* window = windows->GetWindow<AccountWindow>();
    if (!window) return nullptr;
    if (AccountManager* manager = AccountManager::Instance.Get(); manager && !manager->User())
        window->SetCloseOnSuccessfulLogIn(true);
    window->Open(true);
    return window;
}

void AccountWindow::Awake() {
    Window::Awake();
    if (AccountManager* manager = AccountManager::Instance.Get()) {
        manager->OnApplicationUserChanged.Subscribe(this, &AccountWindow::OnApplicationUserChanged);
        subscribedTo_ = manager;
    }
}

void AccountWindow::OnDestroy() {
    if (AccountManager* manager = subscribedTo_.Get())
        manager->OnApplicationUserChanged.Unsubscribe(this, &AccountWindow::OnApplicationUserChanged);
    Window::OnDestroy();
}

void AccountWindow::OnApplicationUserChanged(Database::Models::ApplicationUser* user, ApplicationUserEvent userEvent) {
    if (userEvent != ApplicationUserEvent::LogIn || !user || !closeOnSuccessfulLogIn_) return;
    closeOnSuccessfulLogIn_ = false;
    if (IsOpen()) Close(true);
}

}  // namespace Orvalis::UI::Windows
