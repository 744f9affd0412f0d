/*
 * Registers an account from a name and a password, each typed twice. Submit runs FailedCheck on
 * the four texts and either shows an error message or sends the request and raises the loading
 * overlay. The reply reaches OnRegisterResponse while the form is open: an accepted one moves the
 * window to the log-in form with the same name and password filled in, a refused one leaves the
 * typed texts in place for a correction.
 */
#include "account/windows/AccountWindow_RegisterForm.hpp"

#include <algorithm>
#include <cctype>

#include "account/manager/AccountManager.hpp"
#include "account/windows/AccountWindow.hpp"
#include "account/windows/AccountWindow_LogInForm.hpp"
#include "engine/core/SceneObject.hpp"
#include "framework/controls/ButtonControl.hpp"
#include "framework/controls/InputFieldControl.hpp"
#include "shell/app/WindowsController.hpp"
#include "shell/localization/LocalizationController.hpp"
#include "shell/windows/MessageWindow.hpp"

namespace Orvalis::UI::Windows {

using ApplicationManagement::AccountManager;
using ApplicationManagement::RegisterResponseData;

namespace {

// An empty text counts as blank, because all_of holds for an empty range: a text of no characters
// or of two spaces is blank, one with a single letter is not. The unsigned char parameter matters,
// since isspace is undefined for the negative values a plain char can have.
bool Blank(const std::string& text) {
    return std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c); });
}

}  // namespace

const char* AccountWindow_RegisterForm::FailedCheck(const std::string& userName, const std::string& confirmUserName,
                                                    const std::string& password, const std::string& confirmPassword) {
    // Refresh asks only for non-empty texts, so a name made of spaces enables the button and is
    // stopped here. The first failure wins: name "a" confirmed as "b" with password "x" confirmed
    // as "y" reports only the passwords. The comparisons are exact, so "Ann" and "ann" differ.
    if (Blank(userName) || Blank(password)) return "UsernameAndPasswordRequiredMessage";
    if (password != confirmPassword) return "PasswordsDoNotMatchMessage";
    if (userName != confirmUserName) return "UsernamesDoNotMatchMessage";
    return nullptr;
}

void AccountWindow_RegisterForm::Awake() {
    AccountWindow_Form::Awake();
    Engine::Ref<AccountWindow_RegisterForm> self(this);
    // The confirmation of the e-mail is checked on submit only.
    for (const InputRef* input : {&userNameInputField, &passwordInputField, &confirmPasswordInputField})
        OnInputChanged(*input, [self] { if (self) self->Refresh(); });
    OnClick(submitButton, [self] { if (self) self->Submit(); });
    OnClick(cancelButton, [self] {
        if (AccountWindow* window = self ? self->Window() : nullptr) window->ShowForm(AccountWindowForm::LogIn);
    });
}

void AccountWindow_RegisterForm::Refresh() {
    // The button is already enabled while the confirmation of the name is empty; if the passwords
    // agree, Submit then reports the names as different.
    SetInteractable(submitButton, !TextOf(userNameInputField).empty() && !TextOf(passwordInputField).empty() &&
                                      !TextOf(confirmPasswordInputField).empty());
}

void AccountWindow_RegisterForm::Submit() {
    const std::string userName = TextOf(userNameInputField);
    const std::string password = TextOf(passwordInputField);
    if (const char* failed =
            FailedCheck(userName, TextOf(confirmUserNameInputField), password, TextOf(confirmPasswordInputField))) {
        auto* localization = ApplicationManagement::LocalizationController::Instance.Get();
        // Without a localization controller the message shows the entry's key itself.
        std::string text = localization ? localization->GetLocalizedString("Account", failed) : failed;
        auto* windows = ApplicationManagement::WindowsController::Instance.Get();
        if (auto* message = windows ? windows->GetWindow<MessageWindow>() : nullptr)
            message->Open(text, MessageType::Error, true);
        return;
    }
    AccountManager* manager = AccountManager::Instance.Get();
    if (!manager) return;
    manager->RegisterUser(userName, password);
    // Follows the request, because the routine behind the overlay ends at the first ready manager
    // it sees.
    EnableLoadingOverlay(loadingOverlay.Get(), loadingOverlayCRT);
}

void AccountWindow_RegisterForm::Open() {
    AccountWindow_Form::Open();
    Refresh();
    if (AccountBusy()) EnableLoadingOverlay(loadingOverlay.Get(), loadingOverlayCRT);
    if (AccountManager* manager = AccountManager::Instance.Get(); manager && !subscribed_) {
        manager->OnRegisterResponseDataReceived.Subscribe(this, &AccountWindow_RegisterForm::OnRegisterResponse);
        subscribed_ = true;
    }
}

void AccountWindow_RegisterForm::Close() {
    AccountWindow_Form::Close();
    for (const InputRef* input : {&userNameInputField, &confirmUserNameInputField, &passwordInputField,
                                  &confirmPasswordInputField})
        Clear(*input);
    Refresh();
    DisableLoadingOverlay(loadingOverlay.Get(), loadingOverlayCRT);
    if (AccountManager* manager = AccountManager::Instance.Get(); manager && subscribed_)
        manager->OnRegisterResponseDataReceived.Unsubscribe(this, &AccountWindow_RegisterForm::OnRegisterResponse);
    // Reset even when the manager is gone, so that the next Open subscribes to the manager that
    // exists then.
    subscribed_ = false;
}

void AccountWindow_RegisterForm::OnRegisterResponse(const RegisterResponseData& reply, const std::string& email,
                                                    const std::string& password) {
    if (!Object() || !Object()->ActiveInHierarchy()) return;
    DisableLoadingOverlay(loadingOverlay.Get(), loadingOverlayCRT);
    if (!reply.IsSuccess) return;
    AccountWindow* window = Window();
    if (!window) return;
    // Copies: the switch below empties this form, and the reply's texts may be its own.
    const std::string registered = email, typed = password;
    window->ShowForm(AccountWindowForm::LogIn);
    // Must come after the switch: ShowForm closes every form, and closing the log-in form clears
    // its inputs, so texts filled in earlier would be lost.
    if (auto* logIn = window->FindForm<AccountWindow_LogInForm>()) logIn->Fill(registered, typed);
}

void AccountWindow_RegisterForm::SetAppearance(const Appearance& appearance) {
    Apply(submitButton, appearance);
    Apply(cancelButton, appearance);
    Apply(passwordInputField, appearance);
    Apply(confirmPasswordInputField, appearance);
}

}  // namespace Orvalis::UI::Windows
