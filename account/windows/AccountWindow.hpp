#pragma once
// The sign-in window, fetched through the window manager; when asked to, it closes itself
// after a sign-in.
#include "account/manager/AccountManager.hpp"
#include "framework/windows/Window.hpp"

namespace Orvalis::UI::Windows {

class AccountWindow : public Nimbrel::UI::Views::Window {
public:
    // Fetches the window through the windows controller and opens it; when the account manager
    // exists and nobody is signed in, the window first learns to close itself after a sign-in.
    // Null when there is no windows controller or no window resource.
    static AccountWindow* OfferLogInOrRegisterWindowIfUserNotLoggedIn();

    bool CloseOnSuccessfulLogIn() const { return closeOnSuccessfulLogIn_; }
    void SetCloseOnSuccessfulLogIn(bool close) { closeOnSuccessfulLogIn_ = close; }

    // Component
    void Awake() override;
    void OnDestroy() override;

private:
    void OnApplicationUserChanged(Database::Models::ApplicationUser* user,
                                  ApplicationManagement::ApplicationUserEvent userEvent);

    bool closeOnSuccessfulLogIn_ = false;
    Engine::Ref<ApplicationManagement::AccountManager> subscribedTo_;
};

}  // namespace Orvalis::UI::Windows
