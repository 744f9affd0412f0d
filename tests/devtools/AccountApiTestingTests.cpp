// The account API test screen against a loopback server: each button's path, body and headers,
// what it keeps and logs on success and on failure, the two forms of a refresh answer, the app
// data's length (never its text) in the log, and no request at all without a usable address.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "data/backend/BackendFixture.hpp"
#include "devtools/testing/AccountApiTesting.hpp"
#include "engine/core/Paths.hpp"
#include "engine/core/Prefs.hpp"
#include "engine/image/Texture2D.hpp"
#include "engine/json/JsonRecord.hpp"
#include "engine/net/WebRequest.hpp"
#include "engine/settings/SettingsStore.hpp"
#include "engine/ui/RawImage.hpp"
#include "engine/ui/Text.hpp"

namespace {

using Orvalis::Testing::AccountApiTesting;

// Presses the screen's buttons through its public methods and checks three places: the request the
// server recorded, the token pair in Prefs and the log. The screen gets the loopback server as its
// own base address, apart from the client's environment.
class AccountApiTestingTest : public Testing::BackendFixture {
protected:
    AccountApiTestingTest() {
        MakeClient([](DatabaseContext& c) { c.environmentMode = EnvironmentMode::Production; });
        auto* object = MakeObject("AccountApiTesting");
        screen = object->AddComponent<AccountApiTesting>();
        screen->stagingBaseAddress = server.BaseUrl();
        screen->testEmail = "dev@example.test";
        screen->testPassword = "pa55-word";
        screen->testDisplayName = "Dev Tester";
        screen->imageUI = MakeObject("Image")->AddComponent<Engine::RawImage>();
        screen->tokensLabel = MakeObject("Label")->AddComponent<Engine::Text>();
        // One frame lets the screen start up before a test presses anything.
        driver->Step();
    }

    // Uses the screen's own Prefs keys, so the next request picks up this pair.
    void StoreTokens(const std::string& access, const std::string& refresh) {
        Engine::Prefs::SetString(AccountApiTesting::ACCESS_TOKEN_KEY, access);
        Engine::Prefs::SetString(AccountApiTesting::REFRESH_TOKEN_KEY, refresh);
    }
    // The fallback tells a deleted key from a stored empty token.
    std::string Access() const { return Engine::Prefs::GetString(AccountApiTesting::ACCESS_TOKEN_KEY, "<none>"); }
    std::string Refresh() const { return Engine::Prefs::GetString(AccountApiTesting::REFRESH_TOKEN_KEY, "<none>"); }

    // Presses the button's handler and waits until the server has answered it.
    Testing::RecordedRequest Send(void (AccountApiTesting::*send)(), const std::string& path) {
        // Earlier requests to the same path stay in the server's list, so the wait is for one more
        // than now. A test can therefore press the same button twice.
        std::size_t before = server.RequestsTo("POST", path).size();
        (screen->*send)();
        EXPECT_TRUE(Pump([&] { return server.RequestsTo("POST", path).size() > before; }));
        // The server having the request does not mean that the answer is back. The transfer has to
        // end, and then a few frames run its callbacks, before the tokens and the log can be
        // checked.
        EXPECT_TRUE(Pump([] { return Engine::WebRequest::ActiveTransfers() == 0; }));
        driver->Step(2);
        auto requests = server.RequestsTo("POST", path);
        // If nothing arrived, the check above has already failed; an empty request is returned
        // because back() on an empty list is undefined.
        return requests.empty() ? Testing::RecordedRequest{} : requests.back();
    }

    // Compares the whole line and its level, so "Success!" does not match a line that goes on with
    // the answer's text.
    bool Logged(const std::string& text, Engine::LogLevel level) const {
        for (const Engine::LogLine& line : log.Lines())
            if (line.text == text && line.level == level) return true;
        return false;
    }

    AccountApiTesting* screen = nullptr;
};

struct ButtonCase {
    const char* name;
    // A pointer to the button's handler, so that one loop can press them all.
    void (AccountApiTesting::*send)();
    std::string path;
    // Whether the request must carry the access token in its Authorization header; the test also
    // fails if the header is there when it should not be.
    bool bearer;
    std::vector<std::string> bodyHas;  // pieces of the JSON body
    std::string reply;                 // a successful answer
    std::string successLog;
    std::string failureLog;
};

TEST_F(AccountApiTestingTest, EachButtonsRequestAndItsLogLines) {
    // The expected lines show two kinds of button: some log the answer after "Success!", and
    // logout logs the bare word. On failure, register is the one that adds the answer's text. The
    // picture is null because none is set, and the app data is empty because this test writes no
    // settings file.
    const std::vector<ButtonCase> cases = {
        {"register", &AccountApiTesting::SendRegisterRequest, "/api/auth/register", false,
         {R"("UserName":"dev@example.test")", R"("Password":"pa55-word")"}, R"({"Status":0})",
         R"(Success! {"Status":0})", R"(Error! {"Message":"taken"})"},
        {"logout", &AccountApiTesting::SendLogoutRequest, "/api/auth/logout", true,
         {R"("AccessToken":"a1")", R"("RefreshToken":"r1")"}, "{}", "Success!", "Error!"},
        {"forgot password", &AccountApiTesting::SendForgotPasswordRequest, "/api/auth/forgot-password", false,
         {R"({"Email":"dev@example.test"})"}, R"({"Message":"sent"})", R"(Success! {"Message":"sent"})", "Error!"},
        {"personal details", &AccountApiTesting::SendSavePersonalDetailsRequest, "/api/user/save-personal-details", true,
         {R"("DisplayName":"Dev Tester")", R"("ProfileImageBytes":null)"}, R"({"Message":"ok"})",
         R"(Success! {"Message":"ok"})", "Error!"},
        {"app data", &AccountApiTesting::SendSaveAppDataRequest, "/api/user/save-app-data", true,
         {R"("Data":"")"}, R"({"Message":"saved"})", R"(Success! {"Message":"saved"})", "Error!"},
    };
    for (const ButtonCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each round starts from the same pair, since an accepted logout has removed it.
        StoreTokens("a1", "r1");
        log.Clear();
        server.SetJson("POST", c.path, c.reply);
        Testing::RecordedRequest request = Send(c.send, c.path);
        for (const std::string& piece : c.bodyHas) EXPECT_NE(request.body.find(piece), std::string::npos) << request.body;
        EXPECT_EQ(request.Header("Content-Type"), "application/json");
        EXPECT_EQ(request.Header("X-Language"), "hr-HR");
        EXPECT_EQ(request.HasHeader("Authorization"), c.bearer);
        if (c.bearer) {
            EXPECT_EQ(request.Header("Authorization"), "Bearer a1");
        }
        EXPECT_TRUE(Logged(c.successLog, Engine::LogLevel::Info));

        // Stored again for the refused request: after the logout above there would be no pair to
        // keep.
        StoreTokens("a1", "r1");
        // Register needs a message in its refusal, because its error line repeats the answer; the
        // others get an empty object.
        server.SetJson("POST", c.path, c.path == "/api/auth/register" ? R"({"Message":"taken"})" : "{}", 400);
        Send(c.send, c.path);
        EXPECT_TRUE(Logged(c.failureLog, Engine::LogLevel::Error));
        EXPECT_EQ(Access(), "a1") << "a failed request keeps the stored pair";
    }
}

// The refusal comes first, while there is still a pair to lose; the second logout then shows that
// acceptance is what removes it.
TEST_F(AccountApiTestingTest, LogOutForgetsTheTokensOnlyWhenTheServerAcceptedIt) {
    StoreTokens("a1", "r1");
    server.SetJson("POST", "/api/auth/logout", "{}", 401);
    Send(&AccountApiTesting::SendLogoutRequest, "/api/auth/logout");
    EXPECT_EQ(Access(), "a1");
    EXPECT_EQ(Refresh(), "r1");
    server.SetJson("POST", "/api/auth/logout", "{}");
    Send(&AccountApiTesting::SendLogoutRequest, "/api/auth/logout");
    EXPECT_EQ(Access(), "<none>");
    EXPECT_EQ(Refresh(), "<none>");
    // The label is expected to follow the stored tokens by the next frame.
    driver->Step();
    EXPECT_EQ(screen->tokensLabel->GetText(), "AccessToken: \nRefreshToken: ");
}

// The pair is replaced as a whole or not at all. An answer with only "a4" leaves both a1 and r1 in
// place and counts as an error, even with status 200.
TEST_F(AccountApiTestingTest, RefreshTakesTheBarePairOrThePairInsideItsAnswer) {
    struct Reply {
        const char* name;
        std::string body;
        int status;
        std::string access;  // after the answer
        std::string refresh;
        std::string logLine;
        Engine::LogLevel level;
    };
    // The refused row carries a complete pair on purpose: with status 401 its a5 and r5 must not
    // be taken, so a good body cannot outweigh the status.
    const std::vector<Reply> replies = {
        {"bare pair", R"({"AccessToken":"a2","RefreshToken":"r2"})", 200, "a2", "r2", "Success!", Engine::LogLevel::Info},
        {"the product's refresh answer", R"({"JwtToken":{"AccessToken":"a3","RefreshToken":"r3","UserId":"u"},"User":null})",
         200, "a3", "r3", "Success!", Engine::LogLevel::Info},
        {"neither", R"({"User":{"Id":"u"}})", 200, "a1", "r1", "Error!", Engine::LogLevel::Error},
        {"half a pair", R"({"AccessToken":"a4"})", 200, "a1", "r1", "Error!", Engine::LogLevel::Error},
        {"not JSON", "<html>", 200, "a1", "r1", "Error!", Engine::LogLevel::Error},
        {"refused", R"({"AccessToken":"a5","RefreshToken":"r5"})", 401, "a1", "r1", "Error!", Engine::LogLevel::Error},
    };
    for (const Reply& r : replies) {
        SCOPED_TRACE(r.name);
        // Reset for every row, as a row that succeeds leaves its own pair behind.
        StoreTokens("a1", "r1");
        log.Clear();
        server.SetJson("POST", "/api/auth/refresh", r.body, r.status);
        Testing::RecordedRequest request = Send(&AccountApiTesting::SendRefreshTokenRequest, "/api/auth/refresh");
        // Compared as a whole, so an extra member or another order of the two would fail.
        EXPECT_EQ(request.body, R"({"AccessToken":"a1","RefreshToken":"r1"})");
        // The old pair travels in the body alone.
        EXPECT_FALSE(request.HasHeader("Authorization"));
        EXPECT_EQ(Access(), r.access);
        EXPECT_EQ(Refresh(), r.refresh);
        EXPECT_TRUE(Logged(r.logLine, r.level));
    }
}

TEST_F(AccountApiTestingTest, LogInKeepsThePairShowsThePictureAndLogsOnlyTheAppDataLength) {
    ServePng("/media/profile.png", 6, 3);
    // The marker "do-not-log" makes any leak of the text easy to find in the log.
    const std::string appData = R"({"offerFavorites":[1,2],"secret":"do-not-log"})";
    // ToText quotes and escapes the text, so the app data arrives as a JSON string inside the user
    // and not as an object.
    std::string user = R"({"Id":"0f8fad5b-d9cb-469f-a165-70867728950e","ProfileImagePath":"/media/profile.png","SavedAppData":)" +
                       Engine::JsonRecord::ToText(appData) + "}";
    server.SetJson("POST", "/api/auth/login",
                   R"({"Status":0,"JwtToken":{"AccessToken":"a9","RefreshToken":"r9"},"User":)" + user + "}");
    Testing::RecordedRequest request = Send(&AccountApiTesting::SendLoginRequest, "/api/auth/login");
    // The piece stops at the opening quote of DeviceId, because the id itself is not fixed by the
    // test.
    EXPECT_NE(request.body.find(R"("Email":"dev@example.test","Password":"pa55-word","DeviceId":")"), std::string::npos)
        << request.body;
    EXPECT_EQ(Access(), "a9");
    EXPECT_EQ(Refresh(), "r9");
    // The length is that of the unescaped text. It is 46 here; the escaped string with its quotes
    // would give 54.
    EXPECT_TRUE(Logged("DATA: " + std::to_string(appData.size()) + " characters", Engine::LogLevel::Info));
    EXPECT_TRUE(Logged("Success!", Engine::LogLevel::Info));
    // Goes through every line at every level, so the text may not slip out in an error or a detail
    // line either.
    for (const Engine::LogLine& line : log.Lines()) EXPECT_EQ(line.text.find("do-not-log"), std::string::npos) << line.text;
    // The picture is fetched by a further request after the login answer, so it can arrive later
    // than Send returns.
    ASSERT_TRUE(Pump([&] { return screen->imageUI->GetTexture() != nullptr; }));
    EXPECT_EQ(screen->imageUI->GetTexture()->Width(), 6);
    driver->Step();
    EXPECT_EQ(screen->tokensLabel->GetText(), "AccessToken: a9\nRefreshToken: r9");

    // An answer without the pair is no sign-in.
    server.SetJson("POST", "/api/auth/login", R"({"Status":1,"Message":"Wrong password"})");
    // Clears the lines of the first login, so the error below belongs to the second.
    log.Clear();
    Send(&AccountApiTesting::SendLoginRequest, "/api/auth/login");
    EXPECT_TRUE(Logged("Error!", Engine::LogLevel::Error));
    // The failed attempt leaves the pair of the earlier login in place.
    EXPECT_EQ(Access(), "a9");
}

TEST_F(AccountApiTestingTest, PersonalDetailsSendThePictureAsPngAndShowTheAnswersPicture) {
    // Sent at 3 by 2, while the server's picture is 5 by 5. The width of 5 at the end proves that
    // the screen shows the one named in the answer and not the one it sent.
    auto picture = std::make_shared<Engine::Texture2D>(3, 2);
    picture->Apply();
    screen->profileImage = picture;
    ServePng("/media/new.png", 5, 5);
    server.SetJson("POST", "/api/user/save-personal-details",
                   R"({"Message":"ok","DisplayName":"Dev Tester","ProfileImagePath":"/media/new.png"})");
    Testing::RecordedRequest request =
        Send(&AccountApiTesting::SendSavePersonalDetailsRequest, "/api/user/save-personal-details");
    // "iVBORw0KGgo" is the Base64 of the PNG signature.
    EXPECT_NE(request.body.find(R"("ProfileImageBytes":"iVBORw0KGgo)"), std::string::npos) << request.body;
    ASSERT_TRUE(Pump([&] { return screen->imageUI->GetTexture() != nullptr; }));
    EXPECT_EQ(screen->imageUI->GetTexture()->Width(), 5);
}

TEST_F(AccountApiTestingTest, AppDataSendsTheSettingsFileAsItIsOnDisk) {
    // Holds quotes that are already escaped, so the upload has to escape the backslashes as well
    // to carry the text unchanged.
    const std::string file = R"({"offerFavorites":[3],"text":"a \"quoted\" line"})";
    // Anything the store remembers from an earlier test must not stand in for the file written
    // below.
    Engine::SettingsStore::Default().Invalidate();
    std::filesystem::path path = Engine::SettingsStore::Default().FilePath();
    std::filesystem::create_directories(path.parent_path());
    {
        // Binary mode keeps the bytes as given. The block closes the stream, so the text is on
        // disk before the request is sent.
        std::ofstream out(path, std::ios::binary);
        out << file;
    }
    server.SetJson("POST", "/api/user/save-app-data", "{}");
    Testing::RecordedRequest request = Send(&AccountApiTesting::SendSaveAppDataRequest, "/api/user/save-app-data");
    // The exact comparison rules out parsing the file and writing it again, which could change its
    // spacing or order.
    EXPECT_EQ(request.body, "{\"Data\":" + Engine::JsonRecord::ToText(file) + "}");
}

// The empty address and the second one, though it has the form of an address, must end the same
// way: an error line in place of a request.
TEST_F(AccountApiTestingTest, WithoutAUsableStagingAddressNothingIsSent) {
    for (const std::string& address : {std::string(), std::string("http://staging.example.test:82")}) {
        SCOPED_TRACE(address);
        screen->stagingBaseAddress = address;
        log.Clear();
        screen->SendLoginRequest();
        // A few frames give a request the time to go out, so the empty list below means more than
        // that it was checked too soon.
        driver->Step(5);
        EXPECT_TRUE(server.RequestsTo("POST", "/api/auth/login").empty());
        // Exactly one line for one press, with no repeats over the frames that follow.
        EXPECT_EQ(log.Count("Account API test: ", Engine::LogLevel::Error), 1);
    }
}

}  // namespace
