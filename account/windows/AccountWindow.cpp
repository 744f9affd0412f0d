/*
 * Shows one account form at a time and lets the signed-in user decide which. While enabled the
 * window listens to AccountManager, and user changes go through OnApplicationUserChanged to
 * ShowForm: nobody signed in gives the sign-in form, a user gives the settings. An opening made as
 * a sign-in offer closes itself after the login instead.
 */
#include "account/windows/AccountWindow.hpp"

#include "account/manager/AccountManager.hpp"
#include "account/windows/AccountWindow_Form.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/SceneObject.hpp"
#include "framework/controls/ButtonControl.hpp"
#include "framework/windows/WindowHeader.hpp"
#include "shell/app/ApplicationController.hpp"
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
    // Set before Open, because enabling the window already reports the current user and reads this
    // flag. With a user signed in it stays off and the settings appear.
    if (AccountManager* manager = AccountManager::Instance.Get(); manager && !manager->User())
        window->closeWindowOnLogin = true;
    window->Open(true);
    return window;
}

void AccountWindow::Awake() {
    Window::Awake();
    auto* app = ApplicationManagement::ApplicationController::Instance.Get();
    // Outside a module there is no module colour to take, so the close button and forms get the
    // window's own.
    if (!app || !app->CurrentModule()) {
        AccountWindow_Form::Appearance appearance{ROOT_COLOR, ROOT_COLOR};
        if (auto* header = Header())
            if (auto* close = header->CloseButton()) close->SetAppearance(appearance);
        for (const auto& form : forms)
            if (form) form->SetAppearance(appearance);
    }
    ShowForm(AccountWindowForm::None);
}

void AccountWindow::OnEnable() {
    Window::OnEnable();
    AccountManager* manager = AccountManager::Instance.Get();
    if (!manager) return;
    // The flag keeps a repeated enable from subscribing twice, and OnDisable from removing a
    // subscription that was never made.
    if (!subscribed_) manager->OnApplicationUserChanged.Subscribe(this, &AccountWindow::OnApplicationUserChanged);
    subscribed_ = true;
    // Changes made while the window was disabled were missed, so the present state is replayed as
    // a login.
    OnApplicationUserChanged(manager->User(), ApplicationUserEvent::LogIn);
}

void AccountWindow::OnDisable() {
    if (AccountManager* manager = AccountManager::Instance.Get(); manager && subscribed_)
        manager->OnApplicationUserChanged.Unsubscribe(this, &AccountWindow::OnApplicationUserChanged);
    subscribed_ = false;
    Window::OnDisable();
}

void AccountWindow::OnViewClosed() {
    Window::OnViewClosed();
    // The offer was for this opening; a later one while signed in is for the settings.
    closeWindowOnLogin = false;
}

void AccountWindow::OnApplicationUserChanged(Database::Models::ApplicationUser* user, ApplicationUserEvent userEvent) {
    // Checked before the event: without a user, whatever happened leads to the sign-in form.
    if (!user) {
        ShowForm(AccountWindowForm::LogIn);
        return;
    }
    if (userEvent == ApplicationUserEvent::Updated) {
        ShowForm(AccountWindowForm::Settings);
    } else if (userEvent == ApplicationUserEvent::LogIn) {
        if (closeWindowOnLogin) {
            ShowForm(AccountWindowForm::None);
            Close(true);
        } else {
            ShowForm(AccountWindowForm::Settings);
        }
    }
}

AccountWindow_Form* AccountWindow::ShowForm(AccountWindowForm form) {
    // Closing all forms first ensures that at most one is open; for None, or a kind not in the
    // list, none is.
    for (const auto& each : forms)
        if (each) each->Close();
    if (form == AccountWindowForm::None) return nullptr;
    for (const auto& each : forms)
        if (each && each->Form() == form) {
            each->Open();
            return each.Get();
        }
    return nullptr;
}

// Read from the objects' active state, so there is no stored current form to keep in step.
AccountWindow_Form* AccountWindow::CurrentForm() const {
    for (const auto& each : forms)
        if (each && each->Object() && each->Object()->ActiveSelf()) return each.Get();
    return nullptr;
}

AccountWindowForm AccountWindow::CurrentFormKind() const {
    AccountWindow_Form* open = CurrentForm();
    return open ? open->Form() : AccountWindowForm::None;
}

}  // namespace Orvalis::UI::Windows
