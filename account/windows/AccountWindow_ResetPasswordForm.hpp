#pragma once
// Asks for a password-reset mail for the typed e-mail and goes back to the log-in form at once;
// the server's answer arrives later as a message.
#include "account/windows/AccountWindow_Form.hpp"

namespace Orvalis::UI::Windows {

class AccountWindow_ResetPasswordForm : public AccountWindow_Form {
public:
    using ButtonRef = Engine::Ref<Nimbrel::UI::Controls::ButtonControl>;

    // Set on the resource.
    Engine::Ref<Nimbrel::UI::Controls::InputFieldControl> userNameInputField;
    ButtonRef submitButton;
    ButtonRef cancelButton;

    void Refresh();
    void Submit();

    void SetAppearance(const Appearance& appearance) override;
    void Close() override;
    void Open() override;

    // Component
    void Awake() override;
};

}  // namespace Orvalis::UI::Windows
