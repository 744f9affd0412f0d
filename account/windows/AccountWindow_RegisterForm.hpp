#pragma once
// Registration: the e-mail twice and the password twice. Submit is possible once the e-mail,
// the password and its confirmation are typed; the checks on submit come in a fixed order
// (both given, passwords equal, e-mails equal), each failure told without sending anything.
// A registration the server accepts goes on to the log-in form, filled in.
#include <string>

#include "account/windows/AccountWindow_Form.hpp"

namespace Orvalis::ApplicationManagement {
struct RegisterResponseData;
}

namespace Orvalis::UI::Windows {

class AccountWindow_RegisterForm : public AccountWindow_Form {
public:
    using ButtonRef = Engine::Ref<Nimbrel::UI::Controls::ButtonControl>;
    using InputRef = Engine::Ref<Nimbrel::UI::Controls::InputFieldControl>;

    // Set on the resource.
    InputRef userNameInputField;
    InputRef confirmUserNameInputField;
    InputRef passwordInputField;
    InputRef confirmPasswordInputField;
    ButtonRef submitButton;
    ButtonRef cancelButton;
    Engine::Ref<Engine::SceneObject> loadingOverlay;
    Engine::RoutineHandle loadingOverlayCRT;

    // The entry of table "Account" that the typed texts fail on, or none when they pass.
    static const char* FailedCheck(const std::string& userName, const std::string& confirmUserName,
                                   const std::string& password, const std::string& confirmPassword);

    void Refresh();
    void Submit();

    void SetAppearance(const Appearance& appearance) override;
    void Close() override;
    void Open() override;

    // Component
    void Awake() override;

private:
    void OnRegisterResponse(const ApplicationManagement::RegisterResponseData& reply, const std::string& email,
                            const std::string& password);

    bool subscribed_ = false;
};

}  // namespace Orvalis::UI::Windows
