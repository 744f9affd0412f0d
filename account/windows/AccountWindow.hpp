#pragma once
// The account pop-up: register, log in, ask for a password reset, and once signed in the
// account's settings (name and picture, password-change mail, log out, delete). One form shows
// at a time, chosen from the account events while the window is enabled: signed out, the
// log-in form; signed in or updated, the settings. Offered to a signed-out user, the window
// closes itself after the sign-in; that offer lasts until the window closes, so a later
// opening while signed in shows the settings.
#include <vector>

#include "account/windows/AccountWindowForm.hpp"
#include "engine/core/Math.hpp"
#include "data/account/ApplicationUserEvent.hpp"
#include "engine/core/Ref.hpp"
#include "framework/windows/Window.hpp"

namespace Orvalis::Database::Models {
class ApplicationUser;
}

namespace Orvalis::UI::Windows {

class AccountWindow_Form;

class AccountWindow : public Nimbrel::UI::Views::Window {
public:
    // The window's colour over the main menu (no module's colours to take).
    static constexpr Engine::Color ROOT_COLOR{0, 150.f / 255.f, 250.f / 255.f, 1};

    // Set on the resource: the child forms.
    std::vector<Engine::Ref<AccountWindow_Form>> forms;
    // Set by the offer: the next sign-in closes the window. Cleared when the window closes.
    bool closeWindowOnLogin = false;

    // Fetches the window through the windows controller and opens it; when the account manager
    // exists and nobody is signed in, the window closes itself after the sign-in. Null when
    // there is no windows controller or no window resource.
    static AccountWindow* OfferLogInOrRegisterWindowIfUserNotLoggedIn();

    // Closes every form and opens the first of `form`; none for None or a form the window
    // does not have.
    AccountWindow_Form* ShowForm(AccountWindowForm form);
    // The open form, or none.
    AccountWindow_Form* CurrentForm() const;
    AccountWindowForm CurrentFormKind() const;
    // The first form of type T, open or not.
    template <class T>
    T* FindForm() const {
        for (const auto& form : forms)
            if (auto* found = dynamic_cast<T*>(form.Get())) return found;
        return nullptr;
    }

    // Component
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

protected:
    void OnViewClosed() override;

private:
    void OnApplicationUserChanged(Database::Models::ApplicationUser* user,
                                  ApplicationManagement::ApplicationUserEvent userEvent);

    bool subscribed_ = false;
};

}  // namespace Orvalis::UI::Windows
