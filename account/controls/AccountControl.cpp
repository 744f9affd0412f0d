/*
 * Keeps the text of a button in step with the account and opens the account window when the button
 * is pressed. The click listener is added in Awake, while the listeners for the account and the
 * language live from OnEnable to OnDisable. Their events all end in Refresh, which builds the
 * whole text anew from the account manager's current user, so no user data is stored here.
 */
#include "account/controls/AccountControl.hpp"

#include "account/manager/AccountManager.hpp"
#include "account/windows/AccountWindow.hpp"
#include "framework/controls/ButtonControl.hpp"
#include "shell/app/WindowsController.hpp"
#include "shell/localization/LocalizationController.hpp"

namespace Orvalis::ApplicationManagement {

namespace {

// Without a localization controller the key itself is the text, so "Guest" still reads as Guest.
std::string AccountText(const char* entry) {
    auto* localization = LocalizationController::Instance.Get();
    return localization ? localization->GetLocalizedString("Account", entry) : entry;
}

}  // namespace

void AccountControl::Awake() {
    if (!button) return;
    button->OnClick().AddListener(this, [] {
        auto* windows = WindowsController::Instance.Get();
        if (auto* window = windows ? windows->GetWindow<UI::Windows::AccountWindow>() : nullptr) window->Open(true);
    });
}

void AccountControl::OnEnable() {
    // The flag is set only when there was a manager to subscribe to. A manager missing now is
    // tried again at the next enable, and an enable while already subscribed adds no second pair
    // of listeners.
    if (AccountManager* manager = AccountManager::Instance.Get(); manager && !subscribed_) {
        manager->OnApplicationUserChanged.Subscribe(this, &AccountControl::OnApplicationUserChanged);
        manager->OnApplicationUserPersonalDetailsChanged.Subscribe(this, &AccountControl::Refresh);
        subscribed_ = true;
    }
    if (auto* localization = LocalizationController::Instance.Get()) {
        // The language listener has no flag of its own; removing it first keeps it registered
        // once.
        localization->OnLocaleChanged.Unsubscribe(this, &AccountControl::OnLocaleChanged);
        localization->OnLocaleChanged.Subscribe(this, &AccountControl::OnLocaleChanged);
    }
    // Catches up with events that were raised while the control was disabled.
    Refresh();
}

void AccountControl::OnDisable() {
    if (AccountManager* manager = AccountManager::Instance.Get(); manager && subscribed_) {
        manager->OnApplicationUserChanged.Unsubscribe(this, &AccountControl::OnApplicationUserChanged);
        manager->OnApplicationUserPersonalDetailsChanged.Unsubscribe(this, &AccountControl::Refresh);
    }
    subscribed_ = false;
    if (auto* localization = LocalizationController::Instance.Get())
        localization->OnLocaleChanged.Unsubscribe(this, &AccountControl::OnLocaleChanged);
}

void AccountControl::OnApplicationUserChanged(Database::Models::ApplicationUser*, ApplicationUserEvent) { Refresh(); }

void AccountControl::OnLocaleChanged(Locale) { Refresh(); }

void AccountControl::Refresh() {
    if (!button) return;
    AccountManager* manager = AccountManager::Instance.Get();
    Database::Models::ApplicationUser* user = manager ? manager->User() : nullptr;
    const std::string yours = AccountText("YourProfile");
    if (!user)
        button->SetText(yours + "\n<b>" + AccountText("Guest") + "</b>\n ");
    else if (user->HasAnyName())
        button->SetText(yours + "\n<b>" + user->FinalDisplayName() + "</b>\n" + user->UserName.value_or(""));
    else
        button->SetText(yours + "\n<b>" + user->UserName.value_or("") + "</b>");
}

}  // namespace Orvalis::ApplicationManagement
