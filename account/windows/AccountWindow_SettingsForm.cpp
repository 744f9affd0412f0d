/*
 * Runs the settings of the signed-in user as a root page and three sub-forms, for personal
 * details, password change and account deletion, at most one shown at a time. Each switch goes
 * through HideSubForms, which also drops typed texts, the picture preview and the pending picture
 * change. Edited details stay on the page until SavePersonalDetails hands them to the account
 * manager. The manager's change event leads to Refresh, which rewrites the user line and returns
 * to the root page. Requests answer through callbacks that hold a Ref and test it, since the form
 * may be gone by then.
 */
#include "account/windows/AccountWindow_SettingsForm.hpp"

#include "account/manager/AccountManager.hpp"
#include "account/windows/AccountWindow.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/device/Permissions.hpp"
#include "engine/device/gallery/GalleryPicker.hpp"
#include "engine/image/Sprite.hpp"
#include "engine/image/Texture2D.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/widgets/InputField.hpp"
#include "framework/controls/ButtonControl.hpp"
#include "framework/controls/InputFieldControl.hpp"
#include "framework/utilities/ProfilePictureFit.hpp"
#include "shell/app/WindowsController.hpp"
#include "shell/localization/LocalizationController.hpp"
#include "shell/windows/MessageWindow.hpp"

namespace Orvalis::UI::Windows {

using ApplicationManagement::AccountManager;
using ApplicationManagement::PersonalDetailsResponseData;
using ApplicationManagement::ProfileImageChange;

namespace {

constexpr const char* GALLERY_PERMISSION = "android.permission.READ_MEDIA_IMAGES";

// Without a localization controller the entry's name itself becomes the text.
std::string AccountText(const char* entry) {
    auto* localization = ApplicationManagement::LocalizationController::Instance.Get();
    return localization ? localization->GetLocalizedString("Account", entry) : entry;
}

MessageWindow* Messages() {
    auto* windows = ApplicationManagement::WindowsController::Instance.Get();
    return windows ? windows->GetWindow<MessageWindow>() : nullptr;
}

void Show(const Engine::Ref<Engine::SceneObject>& object, bool shown) {
    if (Engine::SceneObject* o = object.Get()) o->SetActive(shown);
}

// Turns the callback of the permission request into a task that a routine can await. The callback
// keeps its own copy of the source, because the local one is gone when this function returns,
// which can be long before the user answers.
Engine::Task<bool> RequestGalleryPermission() {
    Engine::TaskSource<bool> answer;
    Engine::Permissions::RequestUserPermission(GALLERY_PERMISSION,
                                               [answer](const std::string&, bool granted) { answer.SetResult(granted); });
    return answer.GetTask();
}

}  // namespace

void AccountWindow_SettingsForm::Awake() {
    AccountWindow_Form::Awake();
    Engine::Ref<AccountWindow_SettingsForm> self(this);
    // Serves the buttons whose action is a method without arguments: the handler stores the method
    // pointer with a Ref to the form and calls it only if the form still exists.
    auto bind = [this, self](const ButtonRef& button, void (AccountWindow_SettingsForm::*action)()) {
        OnClick(button, [self, action] {
            if (AccountWindow_SettingsForm* form = self.Get()) (form->*action)();
        });
    };
    bind(logOutButton, &AccountWindow_SettingsForm::LogOut);
    bind(personalDetailsButton, &AccountWindow_SettingsForm::ShowPersonalDetailsSubForm);
    bind(personalDetailsSubForm_SelectProfileImageButton, &AccountWindow_SettingsForm::SelectProfileImage);
    bind(personalDetailsSubForm_RemoveProfileImageButton, &AccountWindow_SettingsForm::RemoveProfileImage);
    bind(personalDetailsSubForm_SubmitButton, &AccountWindow_SettingsForm::SavePersonalDetails);
    bind(personalDetailsSubForm_CancelButton, &AccountWindow_SettingsForm::ShowRootSubForm);
    bind(changePasswordButton, &AccountWindow_SettingsForm::ShowChangePasswordSubForm);
    bind(changePasswordSubForm_SubmitButton, &AccountWindow_SettingsForm::ChangePassword);
    bind(changePasswordSubForm_CancelButton, &AccountWindow_SettingsForm::ShowRootSubForm);
    bind(deleteAccountButton, &AccountWindow_SettingsForm::ShowDeleteAccountSubForm);
    bind(deleteAccountSubForm_SubmitButton, &AccountWindow_SettingsForm::DeleteAccount);
    bind(deleteAccountSubForm_CancelButton, &AccountWindow_SettingsForm::ShowRootSubForm);
    OnInputChanged(deleteAccountSubForm_PasswordInputField, [self] { if (self) self->RefreshDeleteSubmit(); });
    // Checked once more when editing ends, besides each change, so the delete button agrees with
    // the final text.
    if (Engine::InputField* field = deleteAccountSubForm_PasswordInputField ? deleteAccountSubForm_PasswordInputField->InputField() : nullptr)
        field->onEndEdit.AddListener(this, [self](const std::string&) { if (self) self->RefreshDeleteSubmit(); });
}

void AccountWindow_SettingsForm::Open() {
    AccountWindow_Form::Open();
    if (AccountManager* manager = AccountManager::Instance.Get(); manager && !subscribed_) {
        manager->OnApplicationUserPersonalDetailsChanged.Subscribe(this, &AccountWindow_SettingsForm::Refresh);
        subscribed_ = true;
    }
    // Refresh ends on the root page, so an opened form starts there whichever sub-form was last in
    // use.
    Refresh();
}

void AccountWindow_SettingsForm::Close() {
    AccountWindow_Form::Close();
    if (AccountManager* manager = AccountManager::Instance.Get(); manager && subscribed_)
        manager->OnApplicationUserPersonalDetailsChanged.Unsubscribe(this, &AccountWindow_SettingsForm::Refresh);
    subscribed_ = false;
    // Run on closing as well, so that a typed password, nickname or chosen picture does not stay
    // behind in the hidden form.
    Refresh();
}

// Handles the manager's change event too, so an event that arrives while a sub-form is open closes
// it and drops what was typed there. A user with a display name Ann and user name ann1 is shown as
// Ann in bold with ann1 on the next line; without any name, ann1 alone is bold, and without a user
// the text is empty.
void AccountWindow_SettingsForm::Refresh() {
    AccountManager* manager = AccountManager::Instance.Get();
    Database::Models::ApplicationUser* user = manager ? manager->User() : nullptr;
    if (Engine::Text* text = userDetailsText.Get()) {
        if (!user) text->SetText("");
        else if (user->HasAnyName())
            text->SetText("<b>" + user->FinalDisplayName() + "</b>\n" + user->UserName.value_or(""));
        else
            text->SetText("<b>" + user->UserName.value_or("") + "</b>");
    }
    ShowRootSubForm();
}

// Brings the sub-forms back to a blank state before another one is shown. The preview and
// profileImageChange are reset together, because SavePersonalDetails sends both and they must
// describe the same choice. The delete button is disabled directly, as its input has just been
// emptied without a notification.
void AccountWindow_SettingsForm::HideSubForms() {
    for (const ObjectRef* sub : {&rootSubForm, &personalDetailsSubForm, &changePasswordSubForm, &deleteAccountSubForm})
        Show(*sub, false);
    Clear(personalDetailsSubForm_NicknameInputField);
    Clear(deleteAccountSubForm_PasswordInputField);
    SetPreviewImage(nullptr);
    profileImageChange = ProfileImageChange::None;
    SetInteractable(deleteAccountSubForm_SubmitButton, false);
}

void AccountWindow_SettingsForm::ShowRootSubForm() {
    HideSubForms();
    Show(rootSubForm, true);
}

void AccountWindow_SettingsForm::ShowChangePasswordSubForm() {
    HideSubForms();
    Show(changePasswordSubForm, true);
}

void AccountWindow_SettingsForm::ShowDeleteAccountSubForm() {
    HideSubForms();
    Show(deleteAccountSubForm, true);
}

// Fills the page from the current user. HideSubForms has to run first, since it clears the
// nickname and the preview set below.
void AccountWindow_SettingsForm::ShowPersonalDetailsSubForm() {
    HideSubForms();
    Show(personalDetailsSubForm, true);
    AccountManager* manager = AccountManager::Instance.Get();
    Database::Models::ApplicationUser* user = manager ? manager->User() : nullptr;
    if (personalDetailsSubForm_NicknameInputField)
        personalDetailsSubForm_NicknameInputField->SetValueWithoutNotify(user ? user->DisplayName : std::string());
    std::shared_ptr<Engine::Sprite> picture = user ? user->ProfileImage : nullptr;
    // The default picture only fills the preview; the pending change stays None, so a save without
    // a new choice is reported to the manager as no change.
    if (!picture && manager) picture = manager->DefaultProfileImage();
    SetPreviewImage(picture);
    profileImageChange = ProfileImageChange::None;
}

void AccountWindow_SettingsForm::RefreshDeleteSubmit() {
    SetInteractable(deleteAccountSubForm_SubmitButton, !TextOf(deleteAccountSubForm_PasswordInputField).empty());
}

// The page disappears while the request runs. Success goes on to the log-in form; a refusal brings
// the root page back, with the manager's own message shown as an error.
void AccountWindow_SettingsForm::LogOut() {
    HideSubForms();
    AccountManager* manager = AccountManager::Instance.Get();
    if (!manager) return;
    Engine::Ref<AccountWindow_SettingsForm> self(this);
    manager->LogOutUser([self](bool isSuccess, std::string message) {
        AccountWindow_SettingsForm* form = self.Get();
        if (!form) return;
        if (isSuccess) {
            if (AccountWindow* window = form->Window()) window->ShowForm(AccountWindowForm::LogIn);
            return;
        }
        form->ShowRootSubForm();
        if (MessageWindow* window = Messages()) window->Open(message, MessageType::Error, true);
    });
}

void AccountWindow_SettingsForm::SelectProfileImage() {
    // One pick at a time: a second tap while the routine is waiting is ignored.
    if (galleryCRT_.IsRunning()) return;
    galleryCRT_ = StartRoutine(SelectProfileImageRoutine(), "SelectProfileImage");
}

// Waits in turn for the permission answer, the user's choice and the loaded picture, and gives the
// picture to OnProfileImageLoaded. The handle in galleryCRT_ counts as running through all three
// waits.
Engine::Routine AccountWindow_SettingsForm::SelectProfileImageRoutine() {
    Engine::Task<bool> permission = RequestGalleryPermission();
    bool granted = co_await permission;
    // The picker opens whatever the answer: the platform's own picker needs no permission.
    Engine::Log::Info(std::string("Permission result: ") + (granted ? "Granted" : "Denied"), Object());
    Engine::GalleryPickOptions options{.multiple = false, .mimeType = "image/*", .title = ""};
    auto* localization = ApplicationManagement::LocalizationController::Instance.Get();
    if (localization) {
        options.cancelText = localization->GetLocalizedString("Account", "Cancel");
        options.doneText = localization->GetLocalizedString("Account", "Done");
        options.emptyText = localization->GetLocalizedString("Account", "NoPictures");
    }
    Engine::Task<std::vector<std::string>> picking = Engine::GalleryPicker::PickImages(std::move(options));
    std::vector<std::string> paths = co_await picking;
    // A single picture is asked for, and only the first path is used however many come back.
    const std::string path = paths.empty() ? std::string() : paths.front();
    Engine::Log::Info("Image path: " + path, Object());
    // With nothing picked, the preview and the pending change stay as they were.
    if (path.empty()) co_return;
    Engine::Task<std::shared_ptr<Engine::Texture2D>> loading = Engine::GalleryPicker::LoadPicture(path, MAX_PICTURE_SIDE);
    std::shared_ptr<Engine::Texture2D> picture = co_await loading;
    OnProfileImageLoaded(std::move(picture));
}

// Preview and pending change are set together and only for a picture that loaded, so a failed load
// keeps the earlier choice.
void AccountWindow_SettingsForm::OnProfileImageLoaded(std::shared_ptr<Engine::Texture2D> picture) {
    if (!picture) {
        Engine::Log::Error("Error loading image.", Object());
        return;
    }
    // The preview image is where the picked picture is kept: SavePersonalDetails reads the texture
    // back from it.
    SetPreviewImage(Engine::Sprite::Create(std::move(picture)));
    profileImageChange = ProfileImageChange::Change;
}

// The removal is only noted here and takes effect with a save; the default picture previews the
// result. The last action counts: picking a picture afterwards turns Remove into Change, and
// removing after a pick turns it back.
void AccountWindow_SettingsForm::RemoveProfileImage() {
    AccountManager* manager = AccountManager::Instance.Get();
    SetPreviewImage(manager ? manager->DefaultProfileImage() : nullptr);
    profileImageChange = ProfileImageChange::Remove;
}

void AccountWindow_SettingsForm::SavePersonalDetails() {
    AccountManager* manager = AccountManager::Instance.Get();
    if (!manager) return;
    // Opened before the request, so that a message the request itself brings up comes after this
    // one.
    if (MessageWindow* window = Messages()) window->Open(AccountText("SavingMessageText"), MessageType::Loading, true);
    std::shared_ptr<Engine::Texture> texture;
    // The texture is whatever the preview shows, which may be the user's present picture or the
    // default one; profileImageChange goes along to tell these cases from a new choice. With no
    // preview image or no sprite it stays null.
    if (Engine::Image* preview = personalDetailsSubForm_SelectProfileImagePreviewImage.Get())
        if (const auto& sprite = preview->GetSprite()) texture = sprite->GetTexture();
    Engine::Ref<AccountWindow_SettingsForm> self(this);
    // The callback does not look at the reply, so the return to the root page says nothing about
    // whether the save succeeded.
    manager->SavePersonalData(TextOf(personalDetailsSubForm_NicknameInputField), profileImageChange, std::move(texture),
                              [self](const PersonalDetailsResponseData&) {
                                  AccountWindow_SettingsForm* form = self.Get();
                                  if (!form) return;
                                  form->profileImageChange = ProfileImageChange::None;
                                  form->ShowRootSubForm();
                              });
}

// No password is changed here: the signed-in user's e-mail goes into the same reset request that
// the reset form sends, and the page returns to the root without waiting.
void AccountWindow_SettingsForm::ChangePassword() {
    AccountManager* manager = AccountManager::Instance.Get();
    if (manager && manager->User()) manager->ForgotPassword(manager->User()->Email.value_or(""));
    ShowRootSubForm();
}

void AccountWindow_SettingsForm::DeleteAccount() {
    AccountManager* manager = AccountManager::Instance.Get();
    if (!manager) return;
    Engine::Ref<AccountWindow_SettingsForm> self(this);
    // Only a confirmed deletion leaves the page. After a refusal the sub-form stays open with the
    // typed password, so the user can correct it and submit again.
    manager->DeleteUser(TextOf(deleteAccountSubForm_PasswordInputField), [self](bool deleted) {
        AccountWindow_SettingsForm* form = self.Get();
        if (!deleted || !form) return;
        if (AccountWindow* window = form->Window()) window->ShowForm(AccountWindowForm::LogIn);
    });
}

// Keeps the picture and its aspect fitter in step, so the preview should be changed only through
// here. A null sprite clears the picture and is passed on to the fitter as well.
void AccountWindow_SettingsForm::SetPreviewImage(std::shared_ptr<Engine::Sprite> sprite) {
    Engine::Image* preview = personalDetailsSubForm_SelectProfileImagePreviewImage.Get();
    // The sprite is copied, not moved, because the fitter call below still needs it.
    if (preview) preview->SetSprite(sprite);
    Utility::ProfilePictureFit::Apply(personalDetailsSubForm_SelectProfileImageAspectRatioFitter.Get(), sprite.get());
}

// A button added to the form has to be listed here to take the window's colours. The list holds
// pointers, so the Refs are not copied, and Apply skips a button the resource does not set.
void AccountWindow_SettingsForm::SetAppearance(const Appearance& appearance) {
    for (const ButtonRef* button :
         {&logOutButton, &personalDetailsButton, &personalDetailsSubForm_SelectProfileImageButton,
          &personalDetailsSubForm_RemoveProfileImageButton, &personalDetailsSubForm_SubmitButton,
          &personalDetailsSubForm_CancelButton, &changePasswordButton, &changePasswordSubForm_SubmitButton,
          &changePasswordSubForm_CancelButton, &deleteAccountButton, &deleteAccountSubForm_SubmitButton,
          &deleteAccountSubForm_CancelButton})
        Apply(*button, appearance);
    Apply(deleteAccountSubForm_PasswordInputField, appearance);
}

}  // namespace Orvalis::UI::Windows
