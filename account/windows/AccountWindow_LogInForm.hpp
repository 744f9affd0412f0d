#pragma once
// Log-in with e-mail and password. Submit is possible once both are typed; the loading
// overlay covers the form until the account manager has answered. From here the user goes
// on to the password reset or to registering.
#include <string>

#include "account/windows/AccountWindow_Form.hpp"

namespace Orvalis::ApplicationManagement {
struct LoginResponseData;
}

namespace Orvalis::UI::Windows {

class AccountWindow_LogInForm : public AccountWindow_Form {
public:
    using ButtonRef = Engine::Ref<Nimbrel::UI::Controls::ButtonControl>;
    using InputRef = Engine::Ref<Nimbrel::UI::Controls::InputFieldControl>;

    // Set on the resource. The social log-in buttons have no function.
    ButtonRef logInWithGoogleButton;
    ButtonRef logInWithAppleButton;
    ButtonRef logInWithFacebookButton;
    InputRef userNameInputField;
    InputRef passwordInputField;
    ButtonRef submitButton;
    ButtonRef resetPasswordButton;
    ButtonRef cancelButton;
    Engine::Ref<Engine::SceneObject> loadingOverlay;
    Engine::RoutineHandle loadingOverlayCRT;

    // Both texts set without notification, then the submit button follows them.
    void Fill(const std::string& username, const std::string& password);
    void Refresh();
    void Submit();

    void SetAppearance(const Appearance& appearance) override;
    void Close() override;
    void Open() override;

    // Component
    void Awake() override;

private:
    void OnLoginResponse(const ApplicationManagement::LoginResponseData& reply, const std::string& email,
                         const std::string& password);

    bool subscribed_ = false;
};

}  // namespace Orvalis::UI::Windows
