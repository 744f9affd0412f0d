// The account flows against a loopback account API: registration, sign-in with its busy flag
// and event order, the unconfirmed e-mail's resend button, sign-out that uploads first,
// personal details, account deletion and the mail requests.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "account/AccountFixture.hpp"
#include "account/records/Base64Bytes.hpp"
#include "engine/image/Texture2D.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/RectTransform.hpp"
#include "framework/controls/ButtonControl.hpp"
#include "shell/app/WindowsController.hpp"
#include "shell/screens/ShellWindows.hpp"
#include "shell/windows/MessageWindow.hpp"

namespace {

using namespace AccountTesting;
using Orvalis::ApplicationManagement::Base64Bytes;
using Orvalis::ApplicationManagement::LoginResponseData;
using Orvalis::ApplicationManagement::PersonalDetailsResponseData;
using Orvalis::ApplicationManagement::ProfileImageChange;
using Orvalis::ApplicationManagement::RegisterResponseData;
using Orvalis::ApplicationManagement::WindowsController;
using Orvalis::UI::Windows::MessageWindow;

constexpr const char* REGISTER = "/api/auth/register";
constexpr const char* RESEND = "/api/auth/resend-confirmation-email";
constexpr const char* FORGOT = "/api/auth/forgot-password";
constexpr const char* DETAILS = "/api/user/save-personal-details";
constexpr const char* REMOVE_PICTURE = "/api/user/delete-user-image";
constexpr const char* DELETE_ACCOUNT = "/api/auth/delete-my-account";
constexpr const char* PASSWORD = "secret-password";

// Parses with exceptions turned off, so a malformed body fails the expectations that follow
// instead of ending the test with a throw.
Engine::JsonValue BodyOf(const Testing::RecordedRequest& request) {
    return Engine::JsonValue::parse(request.body, nullptr, false);
}

// Adds a canvas and a windows controller to the account fixture, so the manager's messages open a
// real MessageWindow whose text and button the tests can read. The constructor builds the windows;
// the account manager comes later, when a test calls Build.
class AccountFlowTests : public AccountFixture {
protected:
    AccountFlowTests() {
        Orvalis::RegisterShellWindows();
        Engine::BuildScope scope;
        Engine::RectTransform* canvasRect = Engine::RectTransform::Create("WindowsCanvas", nullptr);
        auto* canvas = canvasRect->Object()->AddComponent<Engine::Canvas>();
        windows = canvasRect->Object()->AddComponent<WindowsController>();
        // The canvas and the full-screen rect are assigned while the build scope is still open,
        // before a test can ask the controller for a window.
        windows->parentCanvas = canvas;
        windows->fullScreenRect = Engine::RectTransform::Create("FullScreen", canvasRect->Object());
    }
    MessageWindow* Message() { return windows->GetWindow<MessageWindow>(); }
    // Returns "" for a missing or closed window, so an expected text proves both that the message
    // window is open and what it says.
    std::string Shown() {
        MessageWindow* window = Message();
        return window && window->IsOpen() ? window->MessageText() : std::string();
    }

    WindowsController* windows = nullptr;
};

// --- sign-in and registration ---------------------------------------------------------------

TEST_F(AccountFlowTests, ASignInAnnouncesTheOldStateFirstAndTheNewUserAFrameLater) {
    Build();
    ServeLogin("access-1");
    std::vector<std::string> order;
    // This handler labels whatever is not WillLogIn as "LogIn"; the exact kinds are checked
    // through seen. It exists to place the user events and the reply listener in one common
    // sequence.
    account->OnApplicationUserChanged.Subscribe(account, [&](ApplicationUser*, ApplicationUserEvent kind) {
        order.push_back(kind == ApplicationUserEvent::WillLogIn ? "WillLogIn" : "LogIn");
    });
    bool busyInListener = false;
    account->OnLoginResponseDataReceived.Subscribe(
        account, [&](const LoginResponseData& reply, const std::string& email, const std::string& password) {
            order.push_back("listener " + email + " " + password + " " + reply.Message.value_or(""));
            // Sampled inside the listener because the flag is cleared afterwards: a listener that
            // starts another sign-in right here would still find the manager busy.
            busyInListener = !account->ReadyForNewWebRequest();
        });

    // Leading blanks and a trailing tab test the trimming; both the request body and the listener
    // below must carry the bare address.
    account->LogInUsingCredentials("  ana@example.invalid\t", PASSWORD);
    // No frame has run since the call, so the flag has to be raised by LogInUsingCredentials
    // itself.
    EXPECT_FALSE(account->ReadyForNewWebRequest());
    ASSERT_TRUE(driver->RunUntil([&] { return account->ReadyForNewWebRequest(); }, 300));

    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].kind, ApplicationUserEvent::WillLogIn);
    EXPECT_EQ(seen[0].userEmail, "");
    // The store is still empty at WillLogIn and holds "access-1" at LogIn, which places the saving
    // of the tokens between the two events.
    EXPECT_EQ(seen[0].accessToken, "");
    EXPECT_EQ(seen[1].kind, ApplicationUserEvent::LogIn);
    EXPECT_EQ(seen[1].accessToken, "access-1");
    EXPECT_EQ(order, (std::vector<std::string>{"WillLogIn", "LogIn", "listener ana@example.invalid secret-password Welcome"}));
    EXPECT_TRUE(busyInListener);
    EXPECT_EQ(TokenStore::Load(), (TokenStore::Tokens{"access-1", "r-access-1"}));

    // The e-mail goes out trimmed, with the device's id and no bearer.
    auto logins = server.RequestsTo("POST", LOGIN);
    ASSERT_EQ(logins.size(), 1u);
    auto body = BodyOf(logins[0]);
    EXPECT_EQ(body["Email"], "ana@example.invalid");
    EXPECT_EQ(body["Password"], PASSWORD);
    EXPECT_TRUE(body["DeviceId"].is_string());
    EXPECT_FALSE(logins[0].HasHeader("Authorization"));
    // Searching for "access-1" also covers the refresh token, since "r-access-1" contains it.
    ExpectNoSecretsInLog({PASSWORD, "access-1"});
}

TEST_F(AccountFlowTests, TheBusyFlagLetsOneSignInOrRegistrationRunAtATime) {
    Build();
    ServeLogin("access-1");
    // The delay keeps the first login unanswered while the second login and the registration are
    // tried, so both meet a raised busy flag.
    server.SetDelay("POST", LOGIN, 0.2);
    account->LogInUsingCredentials("ana@example.invalid", PASSWORD);
    account->LogInUsingCredentials("ana@example.invalid", PASSWORD);
    account->RegisterUser("ana@example.invalid", PASSWORD);
    ASSERT_TRUE(driver->RunUntil([&] { return account->ReadyForNewWebRequest(); }, 600));
    // One login and no registration reached the server: calls made while busy are dropped, not
    // queued for later.
    EXPECT_EQ(server.RequestsTo("POST", LOGIN).size(), 1u);
    EXPECT_TRUE(server.RequestsTo("POST", REGISTER).empty());

    // An invalid address ends the flow at once, and the flag with it.
    account->LogInUsingCredentials("not an address", PASSWORD);
    // Checked without stepping a frame, so the refusal must lower the flag within the call itself;
    // otherwise the user could not correct the address and try again.
    EXPECT_TRUE(account->ReadyForNewWebRequest());
    EXPECT_EQ(Shown(), "InvalidEmail");
    // Still the one login from above, so the bad address was stopped before a request was made.
    EXPECT_EQ(server.RequestsTo("POST", LOGIN).size(), 1u);
}

TEST_F(AccountFlowTests, AnUnconfirmedEmailOffersToSendTheConfirmationAgain) {
    Build();
    // The keys are lower case here and capitalised in other replies; both spellings must be read.
    // Status 1 in a login reply means EmailNotConfirmed, although the same number in a
    // registration reply is logged as Info.
    server.SetJson("POST", LOGIN, R"({"status":1,"message":"Please confirm your e-mail first"})", 400);
    server.SetText("POST", RESEND, "Confirmation sent");
    std::optional<LoginResponseData> reply;
    // The listener also runs for a refused login, provided the reply could be read, and that is
    // how a form learns the reason.
    account->OnLoginResponseDataReceived.Subscribe(
        account, [&](const LoginResponseData& r, const std::string&, const std::string&) { reply = r; });
    account->LogInUsingCredentials(" ana@example.invalid ", PASSWORD);
    ASSERT_TRUE(driver->RunUntil([&] { return reply.has_value(); }, 300));
    EXPECT_EQ(reply->Status, Orvalis::ApplicationManagement::LoginResultStatus::EmailNotConfirmed);
    EXPECT_EQ(account->User(), nullptr);
    // Not even WillLogIn is raised for a refusal, so listeners that prepare for a change of user
    // are left alone.
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(Shown(), "Please confirm your e-mail first");
    ASSERT_TRUE(Message()->button.Get());
    EXPECT_EQ(Message()->button->Text(), "ResendConfirmationMail");

    // The click passes no address; the button has to remember the trimmed one from the failed
    // login, as the exact body below shows.
    Message()->button->OnClick().Invoke();
    ASSERT_TRUE(driver->RunUntil([&] { return Shown() == "Confirmation sent"; }, 300));
    auto resends = server.RequestsTo("POST", RESEND);
    ASSERT_EQ(resends.size(), 1u);
    EXPECT_EQ(resends[0].body, R"({"Email":"ana@example.invalid"})");
}

// HTTP 200 is not enough to sign in. The replies run from no body and a body that is not JSON to
// JSON lacking either the tokens or the user, and they all must end the same way: an error in the
// log, no user and no event.
TEST_F(AccountFlowTests, SignInRepliesThatCarryNothingToSignInWithEndAsAnError) {
    Build();
    const struct {
        const char* body;
        int status;
    } cases[] = {
        {"", 200},
        {"<html>", 200},
        {R"({"Status":0,"User":{"Id":"0f8fad5b-d9cb-469f-a165-70867728950e"}})", 200},  // no tokens
        {R"({"Status":0,"JwtToken":{"AccessToken":"a","RefreshToken":"b"}})", 200},     // no user
    };
    int listened = 0;
    account->OnLoginResponseDataReceived.Subscribe(account,
                                                   [&](const LoginResponseData&, const std::string&, const std::string&) { ++listened; });
    for (const auto& c : cases) {
        server.SetJson("POST", LOGIN, c.body, c.status);
        // Cleared per case, so the error line found below belongs to this reply and not to an
        // earlier one.
        log.Clear();
        account->LogInUsingCredentials("ana@example.invalid", PASSWORD);
        ASSERT_TRUE(driver->RunUntil([&] { return account->ReadyForNewWebRequest(); }, 300)) << c.body;
        EXPECT_TRUE(log.Contains("Account Manager Error: Error", Engine::LogLevel::Error)) << c.body;
        EXPECT_EQ(account->User(), nullptr) << c.body;
    }
    // Unlike the unconfirmed e-mail, these replies do not reach the listeners at all.
    EXPECT_EQ(listened, 0);
    EXPECT_TRUE(seen.empty());
    // A default Tokens value means nothing is stored. The third reply does contain a token pair,
    // so this also shows that tokens are not saved when the user is missing.
    EXPECT_EQ(TokenStore::Load(), TokenStore::Tokens{});
}

// The HTTP status decides IsSuccess and the body's own field is overruled: 200 with IsSuccess
// false counts as success, 400 with IsSuccess true as failure. The body's Status only picks the
// word in the log, from a number or a name: 0 gives Success, 1 Info, "Warning" Warning and 3
// Error.
TEST_F(AccountFlowTests, RegistrationTakesSuccessFromTheTransportAndNeverSignsIn) {
    Build();
    const struct {
        int status;
        const char* body;
        bool success;
        const char* logged;
    } cases[] = {
        {200, R"({"IsSuccess":false,"Status":0,"Message":"Check your mail"})", true, "Account Manager Success: Check your mail"},
        {400, R"({"IsSuccess":true,"Status":"Warning","Message":"Taken"})", false, "Account Manager Warning: Taken"},
        {500, R"({"Status":3,"Message":"Down"})", false, "Account Manager Error: Down"},
        {200, R"({"Status":1,"Message":"Almost"})", true, "Account Manager Info: Almost"},
    };
    std::vector<RegisterResponseData> replies;
    account->OnRegisterResponseDataReceived.Subscribe(
        account, [&](const RegisterResponseData& r, const std::string& email, const std::string& password) {
            // The address was passed with a leading blank, so this also checks that listeners get
            // the trimmed form, which a log-in form can be filled with.
            EXPECT_EQ(email, "ana@example.invalid");
            EXPECT_EQ(password, PASSWORD);
            replies.push_back(r);
        });
    for (const auto& c : cases) {
        server.SetJson("POST", REGISTER, c.body, c.status);
        account->RegisterUser(" ana@example.invalid", PASSWORD);
        ASSERT_TRUE(driver->RunUntil([&] { return account->ReadyForNewWebRequest(); }, 300));
        ASSERT_FALSE(replies.empty());
        EXPECT_EQ(replies.back().IsSuccess, c.success) << c.body;
        EXPECT_TRUE(log.Contains(c.logged)) << c.logged;
    }
    // One reply for each of the four cases; a refused registration is announced as well as an
    // accepted one.
    EXPECT_EQ(replies.size(), 4u);
    // Compared as parsed JSON, so the order of the keys does not matter.
    EXPECT_EQ(BodyOf(server.RequestsTo("POST", REGISTER)[0]),
              Engine::JsonValue::parse(R"({"UserName":"ana@example.invalid","Password":"secret-password"})"));
    EXPECT_EQ(account->User(), nullptr);
    EXPECT_TRUE(seen.empty());
    ExpectNoSecretsInLog({PASSWORD});
}

TEST_F(AccountFlowTests, MailRequestsCheckTheAddressAndShowTheAnswer) {
    Build();
    server.SetText("POST", FORGOT, "Reset mail sent");
    // A refusal with a plain text body: the server's words are shown to the user as they are, and
    // the 404 only turns the log line into an error.
    server.SetText("POST", RESEND, "Unknown address", 404);
    account->ForgotPassword("ana@example.invalid ");
    ASSERT_TRUE(driver->RunUntil([&] { return Shown() == "Reset mail sent"; }, 300));
    EXPECT_TRUE(log.Contains("Account Manager Success: Reset mail sent", Engine::LogLevel::Info));
    account->ResendConfirmationMail("ana@example.invalid");
    ASSERT_TRUE(driver->RunUntil([&] { return Shown() == "Unknown address"; }, 300));
    EXPECT_TRUE(log.Contains("Account Manager Error: Unknown address", Engine::LogLevel::Error));
    EXPECT_EQ(server.RequestsTo("POST", FORGOT)[0].body, R"({"Email":"ana@example.invalid"})");

    server.ClearRequests();
    // A trailing dot, an address with a display name and an empty string. The middle one would be
    // a valid mail header, but the account API gets bare addresses only.
    for (const char* bad : {"ana@example.invalid.", "Ana <ana@example.invalid>", ""}) {
        account->ForgotPassword(bad);
        account->ResendConfirmationMail(bad);
        EXPECT_EQ(Shown(), "InvalidEmail") << bad;
    }
    // Gives a request sent by mistake the time to reach the server; without it the count of 0
    // could be read too early.
    Settle();
    EXPECT_EQ(server.RequestCount(), 0);
}

// --- sign-out -------------------------------------------------------------------------------

class SignOutTests : public AccountFlowTests {
protected:
    // Runs after the constructor, so the windows exist before the manager is built.
    void SetUp() override {
        Build();
        ASSERT_TRUE(SignIn("access-1"));
        // Stands in for the settings controller, which hands the saved file over.
        account->OnApplicationUserChanged.Subscribe(account, [](ApplicationUser* user, ApplicationUserEvent kind) {
            // The data is filled in during the event, so the manager has to read SavedAppData
            // after raising WillLogOut; reading it earlier would miss the file.
            if (kind == ApplicationUserEvent::WillLogOut && user) user->SavedAppData = "the settings file";
        });
        // Drops WillLogIn and LogIn from the sign-in above, so Kinds starts with the sign-out's
        // own events.
        seen.clear();
    }
    struct Outcome {
        bool success;
        std::string message;
    };
    // Runs one sign-out to its end. An empty result means the callback did not come within the
    // limit, which the tests assert against before reading the outcome.
    std::optional<Outcome> SignOut() {
        std::optional<Outcome> outcome;
        account->LogOutUser([&](bool success, std::string message) { outcome = Outcome{success, std::move(message)}; });
        driver->RunUntil([&] { return outcome.has_value(); }, 600);
        // The callback can come before the last frame's work is done; settling lets the events and
        // messages that follow arrive before they are checked.
        Settle();
        return outcome;
    }
};

TEST_F(SignOutTests, UploadsTheSavedFileFirstAndThenSignsOut) {
    server.SetText("POST", SAVE_APP_DATA, "Saved");
    server.SetText("POST", LOGOUT, "Bye");
    auto outcome = SignOut();
    ASSERT_TRUE(outcome);
    EXPECT_TRUE(outcome->success);
    // The callback's message is "Ok" on success, not the server's "Bye"; on failure it is the
    // server's text.
    EXPECT_EQ(outcome->message, "Ok");

    auto requests = server.Requests();
    // SignIn cleared the login request, so these two are the whole sign-out and their positions
    // show the order.
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].path, SAVE_APP_DATA);
    EXPECT_EQ(requests[0].body, R"({"Data":"the settings file"})");
    EXPECT_EQ(requests[1].path, LOGOUT);
    // The logout must go out while the tokens are still stored, as it needs the access token for
    // the header and both tokens in the body.
    EXPECT_EQ(requests[1].Header("Authorization"), "Bearer access-1");
    auto body = BodyOf(requests[1]);
    EXPECT_EQ(body["AccessToken"], "access-1");
    EXPECT_EQ(body["RefreshToken"], "r-access-1");
    EXPECT_EQ(body["UserId"], USER_ID);

    EXPECT_EQ(Kinds(), (std::vector<ApplicationUserEvent>{ApplicationUserEvent::WillLogOut, ApplicationUserEvent::LogOut}));
    // LogOut comes with no user here. Deleting the account differs: there LogOut still carries the
    // user and the Deleted event comes without one.
    EXPECT_EQ(seen[1].userEmail, "");
    EXPECT_EQ(account->User(), nullptr);
    EXPECT_EQ(TokenStore::Load(), TokenStore::Tokens{});
    ExpectNoSecretsInLog({"the settings file", "access-1"});
}

TEST_F(SignOutTests, AFailedUploadKeepsTheUserSignedInAndSaysSo) {
    server.SetText("POST", SAVE_APP_DATA, "Storage full", 507);
    // The logout would succeed if it were tried, so its absence below is due to the failed upload
    // alone. Going on would drop the user while the settings had not been stored.
    server.SetText("POST", LOGOUT, "Bye");
    auto outcome = SignOut();
    ASSERT_TRUE(outcome);
    EXPECT_FALSE(outcome->success);
    EXPECT_EQ(outcome->message, "Storage full");
    EXPECT_TRUE(server.RequestsTo("POST", LOGOUT).empty());
    // WillLogOut has been raised by now and LogOut does not follow, so a listener must not treat
    // WillLogOut as proof that the user is leaving.
    EXPECT_EQ(Kinds(), (std::vector<ApplicationUserEvent>{ApplicationUserEvent::WillLogOut}));
    ASSERT_TRUE(account->User());
    EXPECT_EQ(TokenStore::Load(), (TokenStore::Tokens{"access-1", "r-access-1"}));
    EXPECT_EQ(Shown(), "Storage full");
}

TEST_F(SignOutTests, AStalledUploadEndsLikeAFailedOne) {
    account->requestLimits.lowSpeedTime = 5;
    server.SetText("POST", SAVE_APP_DATA, "never");
    // The reply is held back for 60, far beyond the low-speed time of 5, so it is the limit that
    // has to end the upload and not a late answer.
    server.SetDelay("POST", SAVE_APP_DATA, 60.0);
    driver->SetFrameLength(0.5);
    std::optional<bool> success;
    account->LogOutUser([&](bool ok, std::string) { success = ok; });
    ASSERT_TRUE(driver->RunUntil([&] { return success.has_value(); }, 40));
    EXPECT_FALSE(*success);
    // Same result as a refused upload: the callback reports false, the user stays and no logout is
    // sent.
    ASSERT_TRUE(account->User());
    EXPECT_TRUE(server.RequestsTo("POST", LOGOUT).empty());
}

TEST_F(SignOutTests, ARefusedSignOutKeepsTheUser) {
    // Here the upload goes through and the second step fails, so the user and the tokens must
    // survive a refusal at either step.
    server.SetText("POST", SAVE_APP_DATA, "Saved");
    server.SetText("POST", LOGOUT, "Server busy", 503);
    auto outcome = SignOut();
    ASSERT_TRUE(outcome);
    EXPECT_FALSE(outcome->success);
    EXPECT_EQ(outcome->message, "Server busy");
    ASSERT_TRUE(account->User());
    EXPECT_FALSE(TokenStore::Load().AccessToken.empty());
}

// --- personal details and deletion ----------------------------------------------------------

TEST_F(AccountFlowTests, PersonalDetailsUpdateTheUserAndKeepThePicturePathWhenNoneComes) {
    Build();
    ASSERT_TRUE(SignIn());
    // Gives the user a picture path to lose. The cases share this user, so the one that sets a new
    // path has to stay last, or the earlier ones would no longer find old.png.
    account->User()->ProfileImagePath = server.Url("/media/old.png");
    ServePng("/media/old.png");
    ServePng("/media/new.png");
    seen.clear();
    const struct {
        const char* reply;
        const char* displayName;
        // An empty and a null path both mean that the reply brings no picture, so the old path
        // stays. A null name is different: it replaces the name with an empty one.
        std::string path;
    } cases[] = {
        {R"({"Message":"Saved","DisplayName":"Anica","ProfileImagePath":""})", "Anica", server.Url("/media/old.png")},
        {R"({"Message":"Saved","DisplayName":null,"ProfileImagePath":null})", "", server.Url("/media/old.png")},
        {R"({"message":"Saved","displayName":"A","profileImagePath":"NEW"})", "A", "NEW"},
    };
    for (const auto& c : cases) {
        std::string reply = c.reply;
        // The server's address is known only at run time, so the table holds the mark NEW and the
        // loop swaps its three characters for the real URL, in the reply here and in the expected
        // path below.
        if (auto at = reply.find("NEW"); at != std::string::npos) reply.replace(at, 3, server.Url("/media/new.png"));
        server.SetJson("POST", DETAILS, reply);
        std::optional<PersonalDetailsResponseData> answer;
        account->SavePersonalData("Anica", ProfileImageChange::None, nullptr,
                                  [&](PersonalDetailsResponseData r) { answer = r; });
        ASSERT_TRUE(driver->RunUntil([&] { return answer.has_value(); }, 300));
        EXPECT_EQ(account->User()->DisplayName, c.displayName);
        std::string expected = c.path == "NEW" ? server.Url("/media/new.png") : c.path;
        EXPECT_EQ(account->User()->ProfileImagePath, expected);
        // Listeners hear of the new details through Updated, and it has been raised by the time
        // the answer arrives.
        EXPECT_EQ(seen.back().kind, ApplicationUserEvent::Updated);
    }
    auto saves = server.RequestsTo("POST", DETAILS);
    ASSERT_EQ(saves.size(), 3u);
    // An untouched picture is sent as an explicit null, and the typed name goes out whatever the
    // reply later says. With None there is no removal request either.
    EXPECT_EQ(saves[0].body, R"({"DisplayName":"Anica","ProfileImageBytes":null})");
    EXPECT_EQ(saves[0].Header("Authorization"), "Bearer access-1");
    EXPECT_TRUE(server.RequestsTo("GET", REMOVE_PICTURE).empty());
}

TEST_F(AccountFlowTests, ANewPictureTravelsAsOnePngAndARemovalGoesFirst) {
    Build();
    ASSERT_TRUE(SignIn());
    server.SetJson("POST", DETAILS, R"({"Message":"Saved","DisplayName":"Ana"})");
    // Width and height differ, so a picture sent with its sides swapped would be caught by the 6
    // and 3 below.
    auto picture = std::make_shared<Engine::Texture2D>(6, 3);
    picture->Apply(true, true);  // the app itself cannot read it any more
    std::optional<PersonalDetailsResponseData> answer;
    account->SavePersonalData("Ana", ProfileImageChange::Change, picture, [&](PersonalDetailsResponseData r) { answer = r; });
    ASSERT_TRUE(driver->RunUntil([&] { return answer.has_value(); }, 300));
    auto body = BodyOf(server.RequestsTo("POST", DETAILS).at(0));
    ASSERT_TRUE(body["ProfileImageBytes"].is_string());
    // The field must decode from Base64 to one complete PNG, which is then read back into a
    // texture.
    auto png = Base64Bytes::Decode(body["ProfileImageBytes"].get<std::string>());
    ASSERT_TRUE(png);
    auto decoded = Engine::Texture2D::Decode(*png);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->Width(), 6);
    EXPECT_EQ(decoded->Height(), 3);

    // Removal: the picture is deleted first; when that fails nothing else is sent.
    server.ClearRequests();
    // The removal is a GET request. With status 500 and no text in the reply, the answer's message
    // falls back to "Error".
    server.SetText("GET", REMOVE_PICTURE, "", 500);
    answer.reset();
    account->SavePersonalData("Ana", ProfileImageChange::Remove, nullptr, [&](PersonalDetailsResponseData r) { answer = r; });
    ASSERT_TRUE(driver->RunUntil([&] { return answer.has_value(); }, 300));
    EXPECT_EQ(answer->Message, "Error");
    // Sending the details after a failed removal would report a save while the old picture was
    // still there.
    EXPECT_TRUE(server.RequestsTo("POST", DETAILS).empty());

    server.SetText("GET", REMOVE_PICTURE, "");
    answer.reset();
    // A picture is handed over together with Remove on purpose: the change kind decides, so the
    // bytes must not be sent.
    account->SavePersonalData("Ana", ProfileImageChange::Remove, picture, [&](PersonalDetailsResponseData r) { answer = r; });
    ASSERT_TRUE(driver->RunUntil([&] { return answer.has_value(); }, 300));
    auto requests = server.Requests();
    ASSERT_GE(requests.size(), 3u);
    // The list still holds the failed removal, so the last two entries are taken: first the
    // removal, then the details.
    EXPECT_EQ(requests[requests.size() - 2].path, REMOVE_PICTURE);
    EXPECT_EQ(requests.back().path, DETAILS);
    EXPECT_TRUE(BodyOf(requests.back())["ProfileImageBytes"].is_null());
}

TEST_F(AccountFlowTests, DeletionAnnouncesLogOutWithTheUserThenDeletedWithNone) {
    Build();
    ASSERT_TRUE(SignIn());
    seen.clear();
    server.SetText("POST", DELETE_ACCOUNT, "Wrong password", 400);
    std::optional<bool> deleted;
    // A refused deletion must leave the user alone. It raises no event either, because Kinds
    // further down holds just the two events of the second attempt.
    account->DeleteUser("typo", [&](bool ok) { deleted = ok; });
    ASSERT_TRUE(driver->RunUntil([&] { return deleted.has_value(); }, 300));
    EXPECT_FALSE(*deleted);
    ASSERT_TRUE(account->User());
    EXPECT_EQ(Shown(), "Wrong password");

    server.SetText("POST", DELETE_ACCOUNT, "Account deleted");
    deleted.reset();
    account->DeleteUser(PASSWORD, [&](bool ok) { deleted = ok; });
    ASSERT_TRUE(driver->RunUntil([&] { return deleted.has_value(); }, 300));
    EXPECT_TRUE(*deleted);
    EXPECT_EQ(Kinds(), (std::vector<ApplicationUserEvent>{ApplicationUserEvent::LogOut, ApplicationUserEvent::Deleted}));
    // LogOut still carries the user, so a listener can tell whose data to put away; by Deleted the
    // user is gone.
    EXPECT_EQ(seen[0].userEmail, "ana@example.invalid");
    EXPECT_EQ(seen[1].userEmail, "");
    EXPECT_EQ(account->User(), nullptr);
    EXPECT_EQ(TokenStore::Load(), TokenStore::Tokens{});
    // The last request is taken, as the first one carried the mistyped password. The refresh token
    // in the body shows that the tokens are cleared after the request is built.
    auto body = BodyOf(server.RequestsTo("POST", DELETE_ACCOUNT).back());
    EXPECT_EQ(body, Engine::JsonValue::parse(
                        R"({"Email":"ana@example.invalid","Password":"secret-password","RefreshToken":"r-access-1"})"));
    EXPECT_EQ(Shown(), "Account deleted");
    ExpectNoSecretsInLog({PASSWORD, "r-access-1"});
}

}  // namespace
