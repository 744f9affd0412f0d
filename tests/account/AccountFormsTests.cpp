// The account window's forms against the loopback account API: which form shows for which
// user and event, the register checks and their order, the log-in form filled after a
// registration, the loading overlay, and the settings form's sign-out, details and picture.
// Without a localisation controller the messages are their entry names.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "account/AccountFixture.hpp"
#include "account/screens/AccountScreens.hpp"
#include "account/windows/AccountWindow.hpp"
#include "account/windows/AccountWindow_LogInForm.hpp"
#include "account/windows/AccountWindow_RegisterForm.hpp"
#include "account/windows/AccountWindow_ResetPasswordForm.hpp"
#include "account/windows/AccountWindow_SettingsForm.hpp"
#include "engine/device/gallery/GalleryPicker.hpp"
#include "engine/device/gallery/InAppPicturePicker.hpp"
#include "engine/image/Sprite.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/widgets/Button.hpp"
#include "engine/ui/widgets/InputField.hpp"
#include "framework/controls/ButtonControl.hpp"
#include "framework/controls/InputFieldControl.hpp"
#include "shell/app/WindowsController.hpp"
#include "shell/screens/ShellWindows.hpp"
#include "shell/windows/MessageWindow.hpp"

namespace {

using namespace AccountTesting;
using Nimbrel::UI::Controls::ButtonControl;
using Nimbrel::UI::Controls::InputFieldControl;
using Orvalis::ApplicationManagement::ProfileImageChange;
using Orvalis::ApplicationManagement::WindowsController;
using Orvalis::UI::Windows::AccountWindow;
using Orvalis::UI::Windows::AccountWindow_LogInForm;
using Orvalis::UI::Windows::AccountWindow_RegisterForm;
using Orvalis::UI::Windows::AccountWindow_SettingsForm;
using Orvalis::UI::Windows::AccountWindowForm;
using Orvalis::UI::Windows::MessageWindow;

constexpr const char* REGISTER = "/api/auth/register";
constexpr const char* DETAILS = "/api/user/save-personal-details";

// Puts the account window on the same kind of canvas as the flow tests, with the real manager
// behind it. Tests click buttons and type into fields, then check the form on show and what
// reached the server.
class AccountFormsTest : public AccountFixture {
protected:
    AccountFormsTest() {
        // Both sets are registered before a window is asked for: the account screens supply the
        // window under test, the shell windows the MessageWindow that Message reads.
        Orvalis::Account::RegisterAccountScreens();
        Orvalis::RegisterShellWindows();
        Engine::BuildScope scope;
        Engine::RectTransform* canvasRect = Engine::RectTransform::Create("WindowsCanvas", nullptr);
        auto* canvas = canvasRect->Object()->AddComponent<Engine::Canvas>();
        windows = canvasRect->Object()->AddComponent<WindowsController>();
        windows->parentCanvas = canvas;
        windows->fullScreenRect = Engine::RectTransform::Create("FullScreen", canvasRect->Object());
    }

    AccountWindow* Window() { return windows->GetWindow<AccountWindow>(); }
    // Opens the window as from a menu, without an offer, so a later sign-in leaves it open. The
    // two frames let the opening take effect.
    AccountWindow* OpenPlain() {
        AccountWindow* window = Window();
        window->Open(true);
        driver->Step(2);
        return window;
    }
    // Opens the window through the static offer, which marks it to close after a sign-in if nobody
    // is signed in yet. It returns a window for a signed-in user too, showing the settings.
    AccountWindow* Offer() {
        AccountWindow* window = AccountWindow::OfferLogInOrRegisterWindowIfUserNotLoggedIn();
        driver->Step(2);
        return window;
    }
    void CloseWindow(AccountWindow* window) {
        window->Close(true);
        // Closing takes time even when it is asked for, so the clock runs for 1.0 before the
        // caller checks the closed window's state.
        driver->RunFor(1.0);
    }
    static void Type(const Engine::Ref<InputFieldControl>& input, const std::string& text) {
        input->InputField()->SetText(text);
    }
    static bool Interactable(const Engine::Ref<ButtonControl>& button) { return button->Interactable(); }
    static bool Shown(const Engine::Ref<Engine::SceneObject>& object) { return object->ActiveSelf(); }
    // Returns "" when no message is open, so a message that failed to appear cannot pass for an
    // expected text.
    std::string Message() {
        MessageWindow* message = windows->GetWindow<MessageWindow>();
        return message && message->IsOpen() ? message->MessageText() : std::string();
    }
    void ServeRegister(int status = 200, const std::string& message = "Registered") {
        // The body's status follows the HTTP code: 0 for 200 and 3, an error, for other codes. The
        // manager takes success from the HTTP code, so the two must not disagree in a readable
        // test.
        Engine::JsonValue reply = {{"Status", status == 200 ? 0 : 3}, {"Message", message}};
        server.SetJson("POST", REGISTER, reply.dump(), status);
    }

    WindowsController* windows = nullptr;
};

// Crosses three conditions: whether a user is signed in, whether the window was offered, and
// whether a sign-in happens while it is open. Just one combination closes the window: offered
// while signed out, followed by a sign-in. A plainly opened window moves on to the settings
// instead.
TEST_F(AccountFormsTest, FormChosenByUserEventAndOffer) {
    struct Case {
        const char* name;
        bool signedIn;
        bool offered;
        bool signInWhileOpen;
        bool open;  // afterwards
        AccountWindowForm form;
    };
    const Case cases[] = {
        {"signed out, plain", false, false, false, true, AccountWindowForm::LogIn},
        {"signed out, offered", false, true, false, true, AccountWindowForm::LogIn},
        {"signed out, offered, then signs in", false, true, true, false, AccountWindowForm::None},
        {"signed out, plain, then signs in", false, false, true, true, AccountWindowForm::Settings},
        {"signed in, plain", true, false, false, true, AccountWindowForm::Settings},
        {"signed in, offered", true, true, false, true, AccountWindowForm::Settings},
    };
    Build();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.signedIn) {
            ASSERT_TRUE(SignIn("access-" + std::string(c.name)));
        }
        AccountWindow* window = c.offered ? Offer() : OpenPlain();
        ASSERT_NE(window, nullptr);
        // The mark needs both conditions: an offer to a user already signed in must not set it,
        // since the window would have no sign-in to wait for.
        EXPECT_EQ(window->closeWindowOnLogin, c.offered && !c.signedIn);
        if (c.signInWhileOpen) {
            ASSERT_TRUE(SignIn("access-later"));
        }
        // Long enough for a window that closes itself to finish; IsOpen is checked after it.
        driver->RunFor(1.0);
        EXPECT_EQ(window->IsOpen(), c.open);
        EXPECT_EQ(window->CurrentFormKind(), c.form);
        if (window->IsOpen()) {
            CloseWindow(window);
        }
        // Closing resets the mark, whether the test closed the window or the sign-in did. Left
        // set, it would carry over into the next case, which uses the same window.
        EXPECT_FALSE(window->closeWindowOnLogin);
        // The cases share one manager, so a user left over from this one would make the next
        // signed-out case start wrongly. Both replies are needed, because the upload comes before
        // the logout and its failure would keep the user.
        if (account->User()) {
            server.SetJson("POST", LOGOUT, "{}");
            server.SetJson("POST", SAVE_APP_DATA, "{}");
            // A null callback is allowed; the missing user is what tells that the sign-out ended.
            account->LogOutUser(nullptr);
            ASSERT_TRUE(driver->RunUntil([&] { return !account->User(); }, 300));
        }
    }
}

TEST_F(AccountFormsTest, AfterAnOfferedSignInTheSettingsStayReachable) {
    Build();
    AccountWindow* window = Offer();
    ASSERT_TRUE(SignIn());
    driver->RunFor(1.0);
    ASSERT_FALSE(window->IsOpen());
    // The same window object opened again while signed in shows the settings instead of
    // closing itself at once.
    AccountWindow* again = OpenPlain();
    // The controller hands back the same object and does not build a new one, so whatever state
    // the first showing left behind would still act on this one.
    EXPECT_EQ(again, window);
    driver->RunFor(1.0);
    EXPECT_TRUE(again->IsOpen());
    EXPECT_EQ(again->CurrentFormKind(), AccountWindowForm::Settings);
}

TEST_F(AccountFormsTest, AccountEventsMoveTheOpenWindowBetweenForms) {
    Build();
    ASSERT_TRUE(SignIn());
    AccountWindow* window = OpenPlain();
    ASSERT_EQ(window->CurrentFormKind(), AccountWindowForm::Settings);
    // Takes the form away while the window stays open, so the settings seen after Updated were
    // brought back by the event and were not simply still there.
    window->ShowForm(AccountWindowForm::None);
    account->OnApplicationUserChanged.Raise(account->User(), ApplicationUserEvent::Updated);
    EXPECT_EQ(window->CurrentFormKind(), AccountWindowForm::Settings);
    // The events on the way out leave the form alone until there is no user.
    account->OnApplicationUserChanged.Raise(account->User(), ApplicationUserEvent::WillLogOut);
    EXPECT_EQ(window->CurrentFormKind(), AccountWindowForm::Settings);
    // The event is raised by hand and the manager still has its user, so the log-in form follows
    // from the null user that the event carries.
    account->OnApplicationUserChanged.Raise(nullptr, ApplicationUserEvent::Deleted);
    EXPECT_EQ(window->CurrentFormKind(), AccountWindowForm::LogIn);
    // None is a valid request: it hides the current form and gives back no form, so callers must
    // be ready for null.
    EXPECT_EQ(window->ShowForm(AccountWindowForm::None), nullptr);
    EXPECT_EQ(window->CurrentForm(), nullptr);
}

// Calls the check as a plain function, with no window or server. The order is: required fields,
// matching passwords, matching e-mails; the first failure is the one reported. In the fourth case
// both pairs differ and the password message wins.
TEST_F(AccountFormsTest, RegisterChecksComeInOrder) {
    struct Case {
        const char* user;
        const char* confirmUser;
        const char* password;
        const char* confirmPassword;
        const char* failed;  // nullptr: passes
    };
    const Case cases[] = {
        {"", "", "", "", "UsernameAndPasswordRequiredMessage"},
        {"   ", "   ", "tajna", "tajna", "UsernameAndPasswordRequiredMessage"},
        {"ana@example.invalid", "ana@example.invalid", " \t", " \t", "UsernameAndPasswordRequiredMessage"},
        // The password check comes before the e-mail check.
        {"ana@example.invalid", "iva@example.invalid", "tajna", "druga", "PasswordsDoNotMatchMessage"},
        {"ana@example.invalid", "ana@example.invalid", "tajna", "Tajna", "PasswordsDoNotMatchMessage"},
        {"ana@example.invalid", "Ana@example.invalid", "tajna", "tajna", "UsernamesDoNotMatchMessage"},
        {"ana@example.invalid", "ana@example.invalid ", "tajna", "tajna", "UsernamesDoNotMatchMessage"},
        {"ana@example.invalid", "ana@example.invalid", "tajna", "tajna", nullptr},
    };
    for (const Case& c : cases) {
        const char* failed = AccountWindow_RegisterForm::FailedCheck(c.user, c.confirmUser, c.password, c.confirmPassword);
        // EXPECT_STREQ accepts null on both sides, so the last case passes only if no check
        // failed.
        EXPECT_STREQ(failed, c.failed) << c.user << " / " << c.confirmUser << " / " << c.password;
    }
}

TEST_F(AccountFormsTest, AFailedCheckSendsNothingAndAPassedOneFillsTheLogInForm) {
    Build();
    AccountWindow* window = OpenPlain();
    auto* logIn = window->FindForm<AccountWindow_LogInForm>();
    // Cancel on the log-in form leads to the register form, the way a user without an account gets
    // there.
    logIn->cancelButton->OnClick().Invoke();
    auto* form = window->FindForm<AccountWindow_RegisterForm>();
    ASSERT_EQ(window->CurrentForm(), form);

    // A blank-only e-mail makes submit possible, but the check stops it.
    EXPECT_FALSE(Interactable(form->submitButton));
    Type(form->userNameInputField, "  ");
    Type(form->passwordInputField, "tajna");
    EXPECT_FALSE(Interactable(form->submitButton));
    Type(form->confirmPasswordInputField, "tajna");
    // The button wakes up before the e-mail has been confirmed. It looks at whether the fields
    // hold characters, so two blanks count, and it leaves the real checks to the submit.
    EXPECT_TRUE(Interactable(form->submitButton));
    form->submitButton->OnClick().Invoke();
    EXPECT_EQ(Message(), "UsernameAndPasswordRequiredMessage");
    Type(form->userNameInputField, "ana@example.invalid");
    Type(form->confirmUserNameInputField, "iva@example.invalid");
    // Now both the e-mails and the passwords differ, which repeats the order of the checks through
    // the form itself.
    Type(form->confirmPasswordInputField, "tajna2");
    form->submitButton->OnClick().Invoke();
    EXPECT_EQ(Message(), "PasswordsDoNotMatchMessage");
    EXPECT_TRUE(server.RequestsTo("POST", REGISTER).empty());

    // Refused by the server: the form keeps what was typed.
    Type(form->confirmUserNameInputField, "ana@example.invalid");
    Type(form->confirmPasswordInputField, "tajna");
    ServeRegister(400, "Taken");
    form->submitButton->OnClick().Invoke();
    // Checked right after the click with no frame between, so the overlay covers the form from the
    // moment the request starts.
    EXPECT_TRUE(Shown(form->loadingOverlay));
    ASSERT_TRUE(driver->RunUntil([&] { return account->ReadyForNewWebRequest(); }, 300));
    // The flag falls before the form has necessarily reacted, so two frames pass before the
    // overlay is expected to be gone.
    driver->Step(2);
    EXPECT_FALSE(Shown(form->loadingOverlay));
    EXPECT_EQ(window->CurrentForm(), form);
    EXPECT_EQ(Message(), "Taken");
    EXPECT_EQ(form->userNameInputField->InputField()->GetText(), "ana@example.invalid");

    ServeRegister();
    // Sent again without retyping, which works because the refusal kept the fields.
    form->submitButton->OnClick().Invoke();
    ASSERT_TRUE(driver->RunUntil([&] { return window->CurrentForm() == logIn; }, 300));
    // The e-mail and password just registered are carried over, so the user can log in with one
    // click. Registering alone does not sign in.
    EXPECT_EQ(logIn->userNameInputField->InputField()->GetText(), "ana@example.invalid");
    EXPECT_EQ(logIn->passwordInputField->InputField()->GetText(), "tajna");
    EXPECT_TRUE(Interactable(logIn->submitButton));
    // The register form was emptied when it closed.
    EXPECT_EQ(form->userNameInputField->InputField()->GetText(), "");
    // One refused and one accepted registration; the submits stopped by the checks added none.
    EXPECT_EQ(server.RequestsTo("POST", REGISTER).size(), 2u);
}

TEST_F(AccountFormsTest, LogInFormSignsInUnderItsOverlayAndLeadsToTheSettings) {
    Build();
    AccountWindow* window = OpenPlain();
    auto* form = window->FindForm<AccountWindow_LogInForm>();
    ASSERT_EQ(window->CurrentForm(), form);
    EXPECT_FALSE(Interactable(form->submitButton));
    Type(form->userNameInputField, "ana@example.invalid");
    // An e-mail without a password is not enough to enable the button; the two fields are needed
    // together.
    EXPECT_FALSE(Interactable(form->submitButton));
    Type(form->passwordInputField, "secret-password");
    EXPECT_TRUE(Interactable(form->submitButton));

    ServeLogin("access-1");
    form->submitButton->OnClick().Invoke();
    EXPECT_TRUE(Shown(form->loadingOverlay));
    // Waits for the user and the free flag, as the user is already there while the manager is
    // still busy with its listeners.
    ASSERT_TRUE(driver->RunUntil([&] { return account->User() && account->ReadyForNewWebRequest(); }, 300));
    driver->Step(2);
    EXPECT_FALSE(Shown(form->loadingOverlay));
    EXPECT_EQ(window->CurrentFormKind(), AccountWindowForm::Settings);
    auto* settings = window->FindForm<AccountWindow_SettingsForm>();
    // The name comes from the DisplayName that ServeLogin puts in the reply, not from anything
    // typed.
    EXPECT_EQ(settings->userDetailsText->GetText(), "<b>Ana</b>\n");
    // Leaving the form emptied it.
    EXPECT_EQ(form->passwordInputField->InputField()->GetText(), "");

    // The reset form sends the mail and goes straight back.
    window->ShowForm(AccountWindowForm::ResetPassword);
    auto* reset = window->FindForm<Orvalis::UI::Windows::AccountWindow_ResetPasswordForm>();
    EXPECT_FALSE(Interactable(reset->submitButton));
    Type(reset->userNameInputField, "ana@example.invalid");
    server.SetText("POST", "/api/auth/forgot-password", "Mail sent");
    reset->submitButton->OnClick().Invoke();
    // Checked before the reply has been waited for: the form returns to the log-in at once, and
    // the server's text arrives later as a message.
    EXPECT_EQ(window->CurrentForm(), form);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(Message(), "Mail sent");
}

TEST_F(AccountFormsTest, ARefusedLogInWhoseReplyNamesNoStatusKeepsTheLogInForm) {
    Build();
    AccountWindow* window = OpenPlain();
    auto* form = window->FindForm<AccountWindow_LogInForm>();
    Type(form->userNameInputField, "ana@example.invalid");
    Type(form->passwordInputField, "wrong");
    // A missing status reads as Success; the refusal is what the server said.
    server.SetJson("POST", LOGIN, R"({"Message": "Wrong e-mail or password"})", 401);
    form->submitButton->OnClick().Invoke();
    ASSERT_TRUE(Settle());
    EXPECT_FALSE(account->User());
    EXPECT_EQ(window->CurrentForm(), form);
    EXPECT_FALSE(Shown(form->loadingOverlay));
    EXPECT_EQ(Message(), "Wrong e-mail or password");
}

// Starts with a signed-in user and the settings form on show, so the tests begin at its root
// sub-form and go through its buttons.
class SettingsFormTest : public AccountFormsTest {
protected:
    void SetUp() override {
        Build();
        ASSERT_TRUE(SignIn());
        window = OpenPlain();
        form = window->FindForm<AccountWindow_SettingsForm>();
        ASSERT_EQ(window->CurrentForm(), form);
    }
    // The body of the latest save, so a test with several saves checks the one it just made; empty
    // when none was sent.
    std::string SentDetails() {
        auto sent = server.RequestsTo("POST", DETAILS);
        return sent.empty() ? std::string() : sent.back().body;
    }

    AccountWindow* window = nullptr;
    AccountWindow_SettingsForm* form = nullptr;
};

TEST_F(SettingsFormTest, AFailedSignOutShowsTheRootAgainWithTheServersText) {
    // The upload that precedes the logout must succeed, or the refusal would come from there and
    // the logout would not be tried.
    server.SetJson("POST", SAVE_APP_DATA, "{}");
    server.SetText("POST", LOGOUT, "Server busy", 503);
    form->logOutButton->OnClick().Invoke();
    // The root is hidden as soon as the button is clicked, so a second sign-out cannot be started
    // from it while the first runs.
    EXPECT_FALSE(Shown(form->rootSubForm));
    ASSERT_TRUE(Settle());
    EXPECT_TRUE(Shown(form->rootSubForm));
    EXPECT_EQ(Message(), "Server busy");
    EXPECT_TRUE(account->User());

    server.SetText("POST", LOGOUT, "Bye");
    // The form must be usable again after the failure: the same button, with nothing reset by the
    // test, now completes the sign-out.
    form->logOutButton->OnClick().Invoke();
    ASSERT_TRUE(Settle());
    EXPECT_FALSE(account->User());
    EXPECT_EQ(window->CurrentFormKind(), AccountWindowForm::LogIn);
}

TEST_F(SettingsFormTest, DetailsWithoutTouchingThePictureSendNoPicture) {
    server.SetJson("POST", DETAILS, R"({"Message": "Saved", "DisplayName": "Anica"})");
    form->personalDetailsButton->OnClick().Invoke();
    EXPECT_TRUE(Shown(form->personalDetailsSubForm));
    // The field is filled from the signed-in user when the sub-form opens.
    EXPECT_EQ(form->personalDetailsSubForm_NicknameInputField->InputField()->GetText(), "Ana");
    Type(form->personalDetailsSubForm_NicknameInputField, "Anica");
    form->personalDetailsSubForm_SubmitButton->OnClick().Invoke();
    // A progress message appears with the click and is replaced by the server's text once the
    // reply is in.
    EXPECT_EQ(Message(), "SavingMessageText");
    ASSERT_TRUE(Settle());
    Engine::JsonValue sent = Engine::JsonValue::parse(SentDetails());
    EXPECT_EQ(sent["DisplayName"], "Anica");
    EXPECT_TRUE(sent["ProfileImageBytes"].is_null());
    EXPECT_TRUE(server.RequestsTo("GET", "/api/user/delete-user-image").empty());
    EXPECT_EQ(Message(), "Saved");
    EXPECT_TRUE(Shown(form->rootSubForm));
    // The root shows the new name without the window being opened again, since saving updates the
    // user.
    EXPECT_EQ(form->userDetailsText->GetText(), "<b>Anica</b>\n");
}

// The two halves make opposite choices in turn. The form keeps one pending change and the later
// choice replaces the earlier one, so a save sends either a picture or a removal, not both.
TEST_F(SettingsFormTest, TheLastPictureChoiceWins) {
    std::filesystem::path pictures = temp.Path() / "pictures";
    std::filesystem::create_directories(pictures);
    std::filesystem::path picture = pictures / "me.png";
    {
        Engine::Texture2D texture(8, 6);
        texture.Apply();
        auto bytes = texture.EncodeToPNG();
        // The stream is a temporary that closes at the end of the statement, so the file is
        // complete before the picker reads the folder.
        std::ofstream(picture, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    }
    // Selects the picker drawn by the app and points it at the temporary folder, so the test can
    // make the choice itself.
    Engine::GalleryPicker::SetBackend(Engine::GalleryPicker::Backend::InApp);
    Engine::GalleryPicker::SetPicturesFolder(pictures);
    server.SetJson("POST", DETAILS, R"({"Message": "Saved", "DisplayName": "Ana"})");
    server.SetText("GET", "/api/user/delete-user-image", "");

    // Removed, then a gallery picture chosen: the new picture goes up.
    form->personalDetailsButton->OnClick().Invoke();
    form->personalDetailsSubForm_RemoveProfileImageButton->OnClick().Invoke();
    EXPECT_EQ(form->profileImageChange, ProfileImageChange::Remove);
    // The preview falls back to the default picture at once, though nothing has been sent yet.
    EXPECT_EQ(form->personalDetailsSubForm_SelectProfileImagePreviewImage->GetSprite(), account->DefaultProfileImage());
    form->personalDetailsSubForm_SelectProfileImageButton->OnClick().Invoke();
    ASSERT_TRUE(driver->RunUntil([] { return Engine::InAppPicturePicker::Current.Get() != nullptr; }, 100));
    // The folder holds a single picture, so index 0 is me.png.
    Engine::InAppPicturePicker::Current->Choose(0);
    // Loading the picture takes some frames; until it is done the pending change is still Remove.
    ASSERT_TRUE(driver->RunUntil([&] { return form->profileImageChange == ProfileImageChange::Change; }, 300));
    auto preview = form->personalDetailsSubForm_SelectProfileImagePreviewImage->GetSprite();
    ASSERT_TRUE(preview);
    // The width of 8 is that of the file written above, so the preview shows the chosen picture.
    EXPECT_EQ(preview->GetRect().width, 8);
    form->personalDetailsSubForm_SubmitButton->OnClick().Invoke();
    ASSERT_TRUE(Settle());
    EXPECT_TRUE(Engine::JsonValue::parse(SentDetails())["ProfileImageBytes"].is_string());
    // The earlier removal was never sent: the form only notes the choice, and requests start with
    // the submit.
    EXPECT_TRUE(server.RequestsTo("GET", "/api/user/delete-user-image").empty());
    // A finished save clears the pending change; otherwise the next save would send the picture
    // again.
    EXPECT_EQ(form->profileImageChange, ProfileImageChange::None);

    // Chosen, then removed: the picture is deleted and none goes up.
    form->personalDetailsButton->OnClick().Invoke();
    // Hands the form a loaded picture directly, as the way through the picker has been covered
    // above.
    form->OnProfileImageLoaded(std::make_shared<Engine::Texture2D>(4, 4));
    EXPECT_EQ(form->profileImageChange, ProfileImageChange::Change);
    form->personalDetailsSubForm_RemoveProfileImageButton->OnClick().Invoke();
    form->personalDetailsSubForm_SubmitButton->OnClick().Invoke();
    ASSERT_TRUE(Settle());
    // Requests are not cleared between the halves, so this 1 counts the whole test and confirms
    // again that the first half sent no removal.
    EXPECT_EQ(server.RequestsTo("GET", "/api/user/delete-user-image").size(), 1u);
    EXPECT_TRUE(Engine::JsonValue::parse(SentDetails())["ProfileImageBytes"].is_null());
}

TEST_F(SettingsFormTest, DeletionNeedsThePasswordAndEndsOnTheLogInForm) {
    form->deleteAccountButton->OnClick().Invoke();
    EXPECT_TRUE(Shown(form->deleteAccountSubForm));
    // Deletion cannot be submitted with an empty password field.
    EXPECT_FALSE(Interactable(form->deleteAccountSubForm_SubmitButton));
    Type(form->deleteAccountSubForm_PasswordInputField, "secret-password");
    EXPECT_TRUE(Interactable(form->deleteAccountSubForm_SubmitButton));
    // Cancel empties the password.
    form->deleteAccountSubForm_CancelButton->OnClick().Invoke();
    EXPECT_TRUE(Shown(form->rootSubForm));
    EXPECT_EQ(form->deleteAccountSubForm_PasswordInputField->InputField()->GetText(), "");

    form->deleteAccountButton->OnClick().Invoke();
    Type(form->deleteAccountSubForm_PasswordInputField, "wrong");
    server.SetText("POST", "/api/auth/delete-my-account", "Wrong password", 400);
    form->deleteAccountSubForm_SubmitButton->OnClick().Invoke();
    // The server judges the password, not the form. A refusal leaves the user signed in and the
    // settings form in place, so another try is possible.
    ASSERT_TRUE(Settle());
    EXPECT_TRUE(account->User());
    EXPECT_EQ(window->CurrentForm(), form);

    server.SetText("POST", "/api/auth/delete-my-account", "Deleted");
    // Only the server's answer has changed since the last submit, so the change of form below
    // comes from the accepted deletion.
    form->deleteAccountSubForm_SubmitButton->OnClick().Invoke();
    ASSERT_TRUE(Settle());
    EXPECT_FALSE(account->User());
    // No click leads here: the window follows the account event that comes without a user.
    EXPECT_EQ(window->CurrentFormKind(), AccountWindowForm::LogIn);
    EXPECT_EQ(Message(), "Deleted");
}

}  // namespace
