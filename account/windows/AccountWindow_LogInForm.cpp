/*
 * Logs a user in with the typed name and password. Submit hands both to the account manager and
 * raises the loading overlay; the reply comes back through OnLoginResponse, which lowers the
 * overlay and, once a user is signed in, switches the window to the settings. The form listens for
 * replies from Open to Close, and subscribed_ keeps the subscription single however often Open
 * runs. Refresh has to follow changes made in code as well as typing, because the submit button
 * depends on both texts.
 */
#include "account/windows/AccountWindow_LogInForm.hpp"

#include "account/manager/AccountManager.hpp"
#include "account/windows/AccountWindow.hpp"
#include "engine/core/SceneObject.hpp"
#include "framework/controls/ButtonControl.hpp"
#include "framework/controls/InputFieldControl.hpp"

namespace Orvalis::UI::Windows {

using ApplicationManagement::AccountManager;
using ApplicationManagement::LoginResponseData;
using ApplicationManagement::LoginResultStatus;

void AccountWindow_LogInForm::Awake() {
    AccountWindow_Form::Awake();
    for (const ButtonRef* social : {&logInWithGoogleButton, &logInWithAppleButton, &logInWithFacebookButton})
        OnClick(*social, [] {});
    // The handlers hold a Ref to the form and test it before use, so a late call does nothing.
    Engine::Ref<AccountWindow_LogInForm> self(this);
    OnInputChanged(userNameInputField, [self] { if (self) self->Refresh(); });
    OnInputChanged(passwordInputField, [self] { if (self) self->Refresh(); });
    OnClick(submitButton, [self] { if (self) self->Submit(); });
    OnClick(resetPasswordButton, [self] {
        if (AccountWindow* window = self ? self->Window() : nullptr) window->ShowForm(AccountWindowForm::ResetPassword);
    });
    OnClick(cancelButton, [self] {
        if (AccountWindow* window = self ? self->Window() : nullptr) window->ShowForm(AccountWindowForm::Register);
    });
}

void AccountWindow_LogInForm::Fill(const std::string& username, const std::string& password) {
    if (userNameInputField) userNameInputField->SetValueWithoutNotify(username);
    if (passwordInputField) passwordInputField->SetValueWithoutNotify(password);
    Refresh();
}

void AccountWindow_LogInForm::Refresh() {
    SetInteractable(submitButton, !TextOf(userNameInputField).empty() && !TextOf(passwordInputField).empty());
}

void AccountWindow_LogInForm::Submit() {
    AccountManager* manager = AccountManager::Instance.Get();
    if (!manager) return;
    manager->LogInUsingCredentials(TextOf(userNameInputField), TextOf(passwordInputField));
    // Raised after the request: the overlay's routine ends as soon as it sees a ready manager, so
    // raised first it could vanish at once.
    EnableLoadingOverlay(loadingOverlay.Get(), loadingOverlayCRT);
}

void AccountWindow_LogInForm::Open() {
    AccountWindow_Form::Open();
    Refresh();
    // A request that is still running from before covers the reopened form too.
    if (AccountBusy()) EnableLoadingOverlay(loadingOverlay.Get(), loadingOverlayCRT);
    if (AccountManager* manager = AccountManager::Instance.Get(); manager && !subscribed_) {
        manager->OnLoginResponseDataReceived.Subscribe(this, &AccountWindow_LogInForm::OnLoginResponse);
        subscribed_ = true;
    }
}

void AccountWindow_LogInForm::Close() {
    AccountWindow_Form::Close();
    Clear(userNameInputField);
    Clear(passwordInputField);
    // Clear sends no change notification, so the submit button has to be disabled here.
    Refresh();
    DisableLoadingOverlay(loadingOverlay.Get(), loadingOverlayCRT);
    if (AccountManager* manager = AccountManager::Instance.Get(); manager && subscribed_)
        manager->OnLoginResponseDataReceived.Unsubscribe(this, &AccountWindow_LogInForm::OnLoginResponse);
    subscribed_ = false;
}

void AccountWindow_LogInForm::OnLoginResponse(const LoginResponseData& reply, const std::string& /*email*/,
                                              const std::string& /*password*/) {
    // The form can still be subscribed while an object above it is inactive; a reply then changes
    // nothing here.
    if (!Object() || !Object()->ActiveInHierarchy()) return;
    DisableLoadingOverlay(loadingOverlay.Get(), loadingOverlayCRT);
    // A refused log-in whose reply names no status reads as a success: the user decides.
    AccountManager* manager = AccountManager::Instance.Get();
    // Without a user the form stays open with its texts kept, ready for another try.
    if (reply.Status == LoginResultStatus::Success && manager && manager->User())
        if (AccountWindow* window = Window()) window->ShowForm(AccountWindowForm::Settings);
}

void AccountWindow_LogInForm::SetAppearance(const Appearance& appearance) {
    Apply(passwordInputField, appearance);
    Apply(submitButton, appearance);
    Apply(resetPasswordButton, appearance);
    Apply(cancelButton, appearance);
}

}  // namespace Orvalis::UI::Windows
