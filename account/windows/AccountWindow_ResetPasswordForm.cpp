/*
 * Sends a password-reset request for the typed name and returns the window to the log-in form
 * without waiting for a reply, so it needs neither a loading overlay nor a subscription. The
 * submit button follows the input through Refresh, which runs on typing, opening and closing.
 */
#include "account/windows/AccountWindow_ResetPasswordForm.hpp"

#include "account/manager/AccountManager.hpp"
#include "account/windows/AccountWindow.hpp"
#include "framework/controls/ButtonControl.hpp"
#include "framework/controls/InputFieldControl.hpp"

namespace Orvalis::UI::Windows {

using ApplicationManagement::AccountManager;

void AccountWindow_ResetPasswordForm::Awake() {
    AccountWindow_Form::Awake();
    Engine::Ref<AccountWindow_ResetPasswordForm> self(this);
    OnInputChanged(userNameInputField, [self] { if (self) self->Refresh(); });
    OnClick(submitButton, [self] { if (self) self->Submit(); });
    OnClick(cancelButton, [self] {
        if (AccountWindow* window = self ? self->Window() : nullptr) window->ShowForm(AccountWindowForm::LogIn);
    });
}

void AccountWindow_ResetPasswordForm::Refresh() { SetInteractable(submitButton, !TextOf(userNameInputField).empty()); }

void AccountWindow_ResetPasswordForm::Submit() {
    if (AccountManager* manager = AccountManager::Instance.Get()) manager->ForgotPassword(TextOf(userNameInputField));
    // Comes after the request, because the switch closes this form and empties the input the
    // request reads.
    if (AccountWindow* window = Window()) window->ShowForm(AccountWindowForm::LogIn);
}

void AccountWindow_ResetPasswordForm::Open() {
    AccountWindow_Form::Open();
    Refresh();
}

void AccountWindow_ResetPasswordForm::Close() {
    AccountWindow_Form::Close();
    Clear(userNameInputField);
    // The input was emptied without a notification, so the button is updated by hand.
    Refresh();
}

void AccountWindow_ResetPasswordForm::SetAppearance(const Appearance& appearance) {
    Apply(submitButton, appearance);
    Apply(cancelButton, appearance);
}

}  // namespace Orvalis::UI::Windows
