#pragma once
// A button with the signed-in user's name and e-mail (or "Guest") that opens the account
// window. It follows the account events and the language while enabled.
#include "data/account/ApplicationUserEvent.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "shell/localization/Locale.hpp"

namespace Nimbrel::UI::Controls {
class ButtonControl;
}
namespace Orvalis::Database::Models {
class ApplicationUser;
}

namespace Orvalis::ApplicationManagement {

class AccountControl : public Engine::Component {
public:
    // Set on the resource.
    Engine::Ref<Nimbrel::UI::Controls::ButtonControl> button;

    void Refresh();

    // Component
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnApplicationUserChanged(Database::Models::ApplicationUser* user, ApplicationUserEvent userEvent);
    void OnLocaleChanged(Locale locale);

    bool subscribed_ = false;
};

}  // namespace Orvalis::ApplicationManagement
