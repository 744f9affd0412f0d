/*
 * Keeps a menu button's extra images in step with two states: the object beside it follows the
 * selection through SetActive, and the profile images follow the account service, whose events are
 * heard only between OnEnable and OnDisable.
 */
#include "shell/modules/ModuleMenuButton.hpp"

#include "data/account/IAccountService.hpp"
#include "engine/ui/Image.hpp"

namespace Orvalis::ApplicationManagement::Modules {

void ModuleMenuButton::SetActive(bool active) {
    // The base call goes first, and IsActive() is read back afterwards instead of the argument, so
    // the object follows the state the base settled on.
    ButtonControl::SetActive(active);
    if (toggleableObject) toggleableObject->SetActive(!IsActive());
}

void ModuleMenuButton::OnAppearanceChangedEventHandler(const Appearance& /*appearance*/) {}

void ModuleMenuButton::OnEnable() {
    ButtonControl::OnEnable();
    if (!isProfileButton) return;
    if (IAccountService* account = Engine::Service<IAccountService>::Get()) {
        account->ApplicationUserChangedEvent().Subscribe(this, &ModuleMenuButton::OnApplicationUserChanged);
        account->PersonalDetailsChangedEvent().Subscribe(this, &ModuleMenuButton::Refresh);
    }
    // Changes made while the button was disabled were not heard, so the images are brought up to
    // date here.
    Refresh();
}

void ModuleMenuButton::OnDisable() {
    ButtonControl::OnDisable();
    if (!isProfileButton) return;
    if (IAccountService* account = Engine::Service<IAccountService>::Get()) {
        account->ApplicationUserChangedEvent().Unsubscribe(this, &ModuleMenuButton::OnApplicationUserChanged);
        account->PersonalDetailsChangedEvent().Unsubscribe(this, &ModuleMenuButton::Refresh);
    }
}

void ModuleMenuButton::OnApplicationUserChanged(Database::Models::ApplicationUser* /*user*/,
                                                ApplicationUserEvent /*userEvent*/) {
    Refresh();
}

void ModuleMenuButton::Refresh() {
    IAccountService* account = Engine::Service<IAccountService>::Get();
    // A missing service counts as signed out.
    bool signedIn = account && account->User() != nullptr;
    if (notLoggedInImage) notLoggedInImage->Object()->SetActive(!signedIn);
    if (loggedInImage) loggedInImage->Object()->SetActive(signedIn);
}

}  // namespace Orvalis::ApplicationManagement::Modules
