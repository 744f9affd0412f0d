// The demo backend's accounts: registration and sign-in, short-lived access tokens, single-use
// refresh tokens, app data and pictures per account, deletion, and what the data folder keeps.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <atomic>
#include <fstream>
#include <set>

#include <nlohmann/json.hpp>

#include "RunningDemoBackend.hpp"
#include "app/demo_backend/DemoOptions.hpp"
#include "support/PlayerFixture.hpp"

namespace {

using Json = nlohmann::json;
using Orvalis::DemoBackend::AccountDemo;
using Orvalis::DemoBackend::AccountDemoOptions;
using Orvalis::DemoBackend::DemoOptions;

constexpr const char* PASSWORD = "correct horse";
// A picture the server accepts as PNG; a different text sent later is turned down for not being
// one.
const std::string TINY_PNG_BASE64 =
    "iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8z8DwHwAFBQIAX8jx0gAAAABJRU5ErkJggg==";

class AccountDemoRoutesTest : public ::testing::Test {
protected:
    // The work is in Start because ASSERT_TRUE returns from the function it is in, which a
    // constructor does not allow, and because a test calls Start again for a second server.
    AccountDemoRoutesTest() { Start(); }

    void Start() {
        AccountDemoOptions options;
        options.accessTokenSeconds = 60;
        options.passwordIterations = 1000;
        // The server asks the test for the time, so a token can be made to expire without waiting.
        options.now = [this] { return now.load(); };
        server = std::make_unique<Testing::RunningDemoBackend>(DemoOptions::DefaultRoot(), Orvalis::DemoBackend::DemoBackend::Limits{},
                                                               data.Path(), options);
        ASSERT_TRUE(server->Ok());
    }

    // An empty token leaves the Authorization header out altogether, which is how the tests make a
    // call with no sign-in.
    httplib::Result Post(const std::string& path, const Json& body, const std::string& token = "") {
        auto client = server->Client();
        httplib::Headers headers;
        if (!token.empty()) headers.emplace("Authorization", "Bearer " + token);
        return client->Post(path, headers, body.dump(), "application/json");
    }
    httplib::Result Get(const std::string& path, const std::string& token = "") {
        auto client = server->Client();
        httplib::Headers headers;
        if (!token.empty()) headers.emplace("Authorization", "Bearer " + token);
        return client->Get(path, headers);
    }
    // A body that is no JSON gives a discarded value instead of an exception.
    static Json Body(const httplib::Result& result) { return Json::parse(result->body, nullptr, false); }

    // Registered and signed in; the login reply.
    Json SignUp(const std::string& email) {
        auto registered = Post("/api/auth/register", {{"UserName", email}, {"Password", PASSWORD}});
        EXPECT_EQ(registered->status, 200) << registered->body;
        auto login = Post("/api/auth/login", {{"Email", email}, {"Password", PASSWORD}, {"DeviceId", "dev"}});
        EXPECT_EQ(login->status, 200) << login->body;
        return Body(login);
    }
    static std::string Access(const Json& reply) { return reply["JwtToken"]["AccessToken"].get<std::string>(); }
    static std::string Refresh(const Json& reply) { return reply["JwtToken"]["RefreshToken"].get<std::string>(); }

    // Atomic because the server reads it while the test moves it forward.
    std::atomic<double> now{1'800'000'000.0};
    // Declared before the server so that it is destroyed after it: the folder must not go while
    // the database in it is open.
    Testing::TempFolder data;
    std::unique_ptr<Testing::RunningDemoBackend> server;
};

TEST_F(AccountDemoRoutesTest, ANewAccountIsConfirmedAndSignsInWithItsPassword) {
    auto registered = Post("/api/auth/register", {{"UserName", " Ana@Example.invalid "}, {"Password", PASSWORD}});
    ASSERT_EQ(registered->status, 200) << registered->body;
    EXPECT_EQ(Body(registered)["Status"], 0);
    EXPECT_TRUE(Body(registered)["User"]["EmailConfirmed"].get<bool>());

    const struct {
        Json body;
        int status;
    } cases[] = {
        {{{"UserName", "ana@example.INVALID"}, {"Password", PASSWORD}}, 409},  // the same address in other letters
        {{{"UserName", "not an address"}, {"Password", PASSWORD}}, 400},
        {{{"UserName", "bea@example.invalid"}, {"Password", "short"}}, 400},
        {Json("not an object"), 400},
    };
    for (const auto& c : cases) EXPECT_EQ(Post("/api/auth/register", c.body)->status, c.status) << c.body.dump();

    auto login = Post("/api/auth/login", {{"Email", "ana@example.invalid"}, {"Password", PASSWORD}, {"DeviceId", "d"}});
    ASSERT_EQ(login->status, 200);
    Json reply = Body(login);
    EXPECT_EQ(reply["Status"], 0);
    EXPECT_EQ(reply["User"]["Email"], "Ana@Example.invalid");
    EXPECT_EQ(reply["JwtToken"]["UserId"], reply["User"]["Id"]);

    // A wrong password, an unknown address and an attempt at the query all get the same refusal.
    for (const char* email : {"ana@example.invalid", "nobody@example.invalid", "x' OR '1'='1"}) {
        // The known address gets the wrong password and the other two the right one, so each
        // refusal has a single cause. Equal answers keep a caller from learning which addresses
        // have an account.
        auto refused = Post("/api/auth/login", {{"Email", email}, {"Password", email == std::string("ana@example.invalid") ? "wrong" : PASSWORD}});
        EXPECT_EQ(refused->status, 400) << email;
        EXPECT_EQ(Body(refused)["Status"], 2) << email;
    }
}

// Follows one pair through its life: used, expired, renewed, and its refresh token refused the
// second time. Then a pair is ended by signing out.
TEST_F(AccountDemoRoutesTest, AccessTokensExpireAndEachRefreshTokenWorksOnce) {
    Json login = SignUp("ana@example.invalid");
    const std::string access = Access(login), refresh = Refresh(login);
    EXPECT_EQ(Post("/api/user/save-app-data", {{"Data", "v1"}}, access)->status, 200);
    EXPECT_EQ(Post("/api/user/save-app-data", {{"Data", "v1"}})->status, 401);
    EXPECT_EQ(Post("/api/user/save-app-data", {{"Data", "v1"}}, "made-up")->status, 401);

    // One second past the 60 an access token lasts here. The refresh token has to outlast it, or
    // the renewal below would fail.
    now = now + 61;
    EXPECT_EQ(Post("/api/user/save-app-data", {{"Data", "v2"}}, access)->status, 401);

    auto renewed = Post("/api/auth/refresh", {{"AccessToken", access}, {"RefreshToken", refresh}, {"UserId", login["User"]["Id"]}});
    ASSERT_EQ(renewed->status, 200) << renewed->body;
    Json pair = Body(renewed);
    EXPECT_NE(Access(pair), access);
    EXPECT_NE(Refresh(pair), refresh);
    // Still "v1": the write of "v2" with the expired token was refused and must have stored
    // nothing.
    EXPECT_EQ(pair["User"]["SavedAppData"], "v1");
    EXPECT_EQ(Post("/api/user/save-app-data", {{"Data", "v2"}}, Access(pair))->status, 200);

    // The spent refresh token, and one claimed for another user, are refused.
    EXPECT_EQ(Post("/api/auth/refresh", {{"AccessToken", access}, {"RefreshToken", refresh}})->status, 401);
    // The refresh token itself is fresh and unused, so the refusal comes from the user id that
    // does not match.
    auto other = Post("/api/auth/refresh", {{"RefreshToken", Refresh(pair)}, {"UserId", "00000000-0000-0000-0000-000000000001"}});
    EXPECT_EQ(other->status, 401);

    // Signing out ends both tokens of the pair.
    Json bea = SignUp("bea@example.invalid");
    // The logout names both tokens in the body and also needs a valid access token in the header.
    EXPECT_EQ(Post("/api/auth/logout", {{"AccessToken", Access(bea)}, {"RefreshToken", Refresh(bea)}}, Access(bea))->status, 200);
    EXPECT_EQ(Post("/api/user/save-app-data", {{"Data", "x"}}, Access(bea))->status, 401);
    EXPECT_EQ(Post("/api/auth/refresh", {{"RefreshToken", Refresh(bea)}})->status, 401);
}

TEST_F(AccountDemoRoutesTest, AppDataAndPicturesBelongToTheirAccountAndOutliveTheServer) {
    Json ana = SignUp("ana@example.invalid");
    Json bea = SignUp("bea@example.invalid");
    const std::string big(200 * 1024, 's');  // far past the small routes' body limit
    ASSERT_EQ(Post("/api/user/save-app-data", {{"Data", big}}, Access(ana))->status, 200);
    ASSERT_EQ(Post("/api/user/save-app-data", {{"Data", "bea's"}}, Access(bea))->status, 200);

    // The spaces around the name are there to be trimmed; the sign-in after the restart expects
    // "Ana".
    auto saved = Post("/api/user/save-personal-details", {{"DisplayName", " Ana "}, {"ProfileImageBytes", TINY_PNG_BASE64}},
                      Access(ana));
    ASSERT_EQ(saved->status, 200) << saved->body;
    std::string picture = Body(saved)["ProfileImagePath"].get<std::string>();
    ASSERT_TRUE(picture.starts_with(server->BaseUrl() + "/account-media/")) << picture;
    // The picture's path comes as a full address, so the server's base is cut off before asking
    // for it. No token is sent: pictures are served to whoever has the address.
    auto fetched = Get(picture.substr(server->BaseUrl().size()));
    ASSERT_EQ(fetched->status, 200);
    EXPECT_EQ(fetched->get_header_value("Content-Type"), "image/png");
    EXPECT_EQ(Body(Post("/api/user/save-personal-details", {{"DisplayName", "A"}, {"ProfileImageBytes", "bm90IGEgcGljdHVyZQ=="}},
                        Access(ana)))["Message"],
              "The picture is not a PNG file.");

    // Nothing else of the data folder is served.
    for (const char* path : {"/account-media/../accounts.sqlite3", "/account-media/%2e%2e/accounts.sqlite3",
                             "/account-media/not-a-guid/1.png"})
        EXPECT_EQ(Get(path)->status, 404) << path;

    // A new server on the same folder knows the accounts, their data and pictures.
    server.reset();
    Start();
    auto login = Post("/api/auth/login", {{"Email", "ana@example.invalid"}, {"Password", PASSWORD}});
    ASSERT_EQ(login->status, 200);
    Json user = Body(login)["User"];
    EXPECT_EQ(user["SavedAppData"], big);
    // Also shows that the refused upload, which carried the name "A", changed nothing.
    EXPECT_EQ(user["DisplayName"], "Ana");
    ASSERT_TRUE(user["ProfileImagePath"].is_string());
    std::string path = user["ProfileImagePath"].get<std::string>();
    // Searched for by its folder instead of by the base address, because the second server may run
    // under another one.
    EXPECT_EQ(Get(path.substr(path.find("/account-media/")))->status, 200);

    // The picture removed is gone.
    ASSERT_EQ(Get("/api/user/delete-user-image", Access(Body(login)))->status, 200);
    EXPECT_EQ(Get(path.substr(path.find("/account-media/")))->status, 404);
}

TEST_F(AccountDemoRoutesTest, PasswordsAreKeptOnlyAsSaltedHashes) {
    SignUp("ana@example.invalid");
    SignUp("bea@example.invalid");
    server.reset();  // everything written

    std::ifstream in(data.Path() / AccountDemo::DATABASE_FILE, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A file that could not be read gives an empty text, in which the password would not be found
    // either.
    ASSERT_FALSE(bytes.empty());
    EXPECT_EQ(bytes.find(PASSWORD), std::string::npos);

    sqlite3* db = nullptr;
    // Opened for reading only, so a wrong path is an error and not a new empty database.
    ASSERT_EQ(sqlite3_open_v2((data.Path() / AccountDemo::DATABASE_FILE).c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* statement = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT salt, hash FROM users", -1, &statement, nullptr), SQLITE_OK);
    // As sets they drop duplicates: two users with the same salt or the same hash would leave one
    // entry instead of two.
    std::set<std::string> salts, hashes;
    while (sqlite3_step(statement) == SQLITE_ROW) {
        // Copied with the byte count because salts and hashes may contain zero bytes, and because
        // SQLite's pointer is good only until the next step.
        salts.emplace(static_cast<const char*>(sqlite3_column_blob(statement, 0)), sqlite3_column_bytes(statement, 0));
        hashes.emplace(static_cast<const char*>(sqlite3_column_blob(statement, 1)), sqlite3_column_bytes(statement, 1));
    }
    // Before the close, which SQLite refuses while a statement is still open.
    sqlite3_finalize(statement);
    sqlite3_close(db);
    EXPECT_EQ(salts.size(), 2u);
    EXPECT_EQ(hashes.size(), 2u) << "the same password hashes differently for each account";
}

// Being signed in is not enough to delete: address and password are asked for again and must
// belong to the account of the token. The two refusals get one of them wrong each, and neither may
// harm the account, since the third attempt still succeeds.
TEST_F(AccountDemoRoutesTest, DeletionNeedsThePasswordAndLeavesNothingBehind) {
    Json ana = SignUp("ana@example.invalid");
    ASSERT_EQ(Post("/api/user/save-personal-details", {{"DisplayName", "Ana"}, {"ProfileImageBytes", TINY_PNG_BASE64}},
                   Access(ana))
                  ->status,
              200);
    // Kept from the sign-up reply, as the account's picture folder is named after it and is looked
    // for at the end.
    std::string id = ana["User"]["Id"].get<std::string>();
    EXPECT_EQ(Post("/api/auth/delete-my-account", {{"Email", "ana@example.invalid"}, {"Password", "wrong"}}, Access(ana))->status,
              400);
    EXPECT_EQ(Post("/api/auth/delete-my-account", {{"Email", "bea@example.invalid"}, {"Password", PASSWORD}}, Access(ana))->status,
              400);
    auto deleted = Post("/api/auth/delete-my-account",
                        {{"Email", "ana@example.invalid"}, {"Password", PASSWORD}, {"RefreshToken", Refresh(ana)}}, Access(ana));
    ASSERT_EQ(deleted->status, 200) << deleted->body;
    // After deletion the access token, the refresh token and the password are tried in turn. The
    // access token has not run out, as the clock was not moved, so its refusal comes from the
    // deletion.
    EXPECT_EQ(Post("/api/user/save-app-data", {{"Data", "x"}}, Access(ana))->status, 401);
    EXPECT_EQ(Post("/api/auth/refresh", {{"RefreshToken", Refresh(ana)}})->status, 401);
    EXPECT_EQ(Post("/api/auth/login", {{"Email", "ana@example.invalid"}, {"Password", PASSWORD}})->status, 400);
    EXPECT_FALSE(std::filesystem::exists(data.Path() / AccountDemo::PICTURES_FOLDER / id));
}

// Built without a data folder, the server still starts, but its account routes answer 503 and name
// the option to start it with.
TEST(AccountDemoWithoutDataTest, TheAccountRoutesSayWhatIsMissing) {
    Testing::RunningDemoBackend server(DemoOptions::DefaultRoot());
    ASSERT_TRUE(server.Ok());
    auto client = server.Client();
    auto result = client->Post("/api/auth/login", R"({"Email":"a@b","Password":"x"})", "application/json");
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, 503);
    EXPECT_NE(result->body.find("--data"), std::string::npos);
}

}  // namespace
