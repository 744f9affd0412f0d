#pragma once
// The signed-in user's account: the name and e-mail, and four sub-forms of which one shows at
// a time: the root (its buttons), personal details (nickname and picture from the gallery, or
// the picture removed), the password-change mail, and account deletion with the password.
#include <memory>

#include "account/records/ProfileImageChange.hpp"
#include "account/windows/AccountWindow_Form.hpp"

namespace Engine {
class AspectRatioFitter;
class Texture2D;
class Image;
class Sprite;
class Text;
}  // namespace Engine

namespace Orvalis::UI::Windows {

class AccountWindow_SettingsForm : public AccountWindow_Form {
public:
    using ButtonRef = Engine::Ref<Nimbrel::UI::Controls::ButtonControl>;
    using InputRef = Engine::Ref<Nimbrel::UI::Controls::InputFieldControl>;
    using ObjectRef = Engine::Ref<Engine::SceneObject>;

    // The longest side of a picture taken from the gallery: the picture goes up with the
    // account, and a camera photo at full size would not.
    static constexpr int MAX_PICTURE_SIDE = 1024;

    // Set on the resource.
    Engine::Ref<Engine::Text> userDetailsText;
    ButtonRef logOutButton;
    ObjectRef rootSubForm;
    ButtonRef personalDetailsButton;
    ObjectRef personalDetailsSubForm;
    InputRef personalDetailsSubForm_NicknameInputField;
    ButtonRef personalDetailsSubForm_SelectProfileImageButton;
    Engine::Ref<Engine::Image> personalDetailsSubForm_SelectProfileImagePreviewImage;
    Engine::Ref<Engine::AspectRatioFitter> personalDetailsSubForm_SelectProfileImageAspectRatioFitter;
    ButtonRef personalDetailsSubForm_RemoveProfileImageButton;
    ButtonRef personalDetailsSubForm_SubmitButton;
    ButtonRef personalDetailsSubForm_CancelButton;
    ApplicationManagement::ProfileImageChange profileImageChange = ApplicationManagement::ProfileImageChange::None;
    ButtonRef changePasswordButton;
    ObjectRef changePasswordSubForm;
    ButtonRef changePasswordSubForm_SubmitButton;
    ButtonRef changePasswordSubForm_CancelButton;
    ButtonRef deleteAccountButton;
    ObjectRef deleteAccountSubForm;
    InputRef deleteAccountSubForm_PasswordInputField;
    ButtonRef deleteAccountSubForm_SubmitButton;
    ButtonRef deleteAccountSubForm_CancelButton;

    void Refresh();
    void HideSubForms();
    void ShowRootSubForm();
    void ShowPersonalDetailsSubForm();
    void ShowChangePasswordSubForm();
    void ShowDeleteAccountSubForm();

    void LogOut();
    // Asks for the gallery permission, then lets the user pick one picture for the preview.
    void SelectProfileImage();
    // The chosen picture for the preview, as a pick from the gallery ends.
    void OnProfileImageLoaded(std::shared_ptr<Engine::Texture2D> picture);
    void RemoveProfileImage();
    void SavePersonalDetails();
    void ChangePassword();
    void DeleteAccount();
    void SetPreviewImage(std::shared_ptr<Engine::Sprite> sprite);

    void SetAppearance(const Appearance& appearance) override;
    void Close() override;
    void Open() override;

    // Component
    void Awake() override;

private:
    Engine::Routine SelectProfileImageRoutine();
    void RefreshDeleteSubmit();

    bool subscribed_ = false;
    Engine::RoutineHandle galleryCRT_;
};

}  // namespace Orvalis::UI::Windows
