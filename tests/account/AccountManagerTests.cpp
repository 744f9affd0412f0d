// The account manager's services: the app-data upload with its bearer token and the one
// repeat after a token refresh, and the token refresh that signs the user in.
#include <gtest/gtest.h>

#include <optional>

#include "account/AccountFixture.hpp"

namespace {

using namespace AccountTesting;
using Orvalis::ApplicationManagement::IAccountService;

// The tests script replies on the fixture's server, pump the driver until an answer or a request
// shows up, then read back the requests the server recorded. The order of StoreTokens and Build
// chooses the case: tokens stored first lead to a silent sign-in at start, tokens stored
// afterwards leave the manager signed out but with a bearer token to send.
class AccountManagerTests : public AccountFixture {
protected:
    static void StoreTokens() {
        // Save returns something that tests false on success. The ASSERT macros need a void
        // function, and a failure here leaves only this helper, not the calling test.
        ASSERT_FALSE(TokenStore::Save({"access-1", "refresh-1"}));
    }
    // Started with nobody signed in; the tokens are stored afterwards, so no silent sign-in runs.
    void BuildWithTokens() {
        Build();
        StoreTokens();
    }
    // Sends `data` and waits for the one answer.
    std::optional<AppDataResponseData> Save(std::optional<std::string> data) {
        // The callback below holds these two locals by reference, so it may only run while this
        // function does.
        std::optional<AppDataResponseData> answer;
        int calls = 0;
        account->SaveAppData(std::move(data), [&](AppDataResponseData response) {
            answer = response;
            ++calls;
        });
        // Stops at the first answer, or gives up at the limit. The count is read after Settle so
        // that a second call made in that time fails the test. Zero calls pass here; the empty
        // optional then fails the caller's ASSERT_TRUE.
        driver->RunUntil([&] { return calls > 0; }, 300);
        Settle();
        EXPECT_LE(calls, 1);
        return answer;
    }
};

TEST_F(AccountManagerTests, IsReachableThroughTheServiceSlot) {
    BuildWithTokens();
    EXPECT_EQ(AccountManager::Instance.Get(), account);
    EXPECT_EQ(Engine::Service<IAccountService>::Get(), account);
    // Having tokens in the store does not make a user: this stays null until a refresh succeeds.
    EXPECT_EQ(account->User(), nullptr);
}

TEST_F(AccountManagerTests, UploadsTheTextWithTheBearerTokenAndLanguage) {
    BuildWithTokens();
    server.SetText("POST", SAVE_APP_DATA, "Spremljeno");
    auto answer = Save(std::string("{\n\t\"a\" : 1\n}"));
    ASSERT_TRUE(answer);
    EXPECT_TRUE(answer->IsSuccess);
    EXPECT_EQ(answer->Message, "Spremljeno");
    auto uploads = Uploads();
    ASSERT_EQ(uploads.size(), 1u);
    EXPECT_EQ(uploads[0].Header("Authorization"), "Bearer access-1");
    EXPECT_EQ(uploads[0].Header("X-Language"), "hr-HR");
    EXPECT_EQ(uploads[0].Header("Content-Type"), "application/json");
    // The data travels as one JSON string, not as a nested object. In this raw literal the \n, \t
    // and \" are the escapes themselves, so the caller's line break, tab and blanks reach the
    // server unchanged.
    EXPECT_EQ(uploads[0].body, R"({"Data":"{\n\t\"a\" : 1\n}"})");
}

TEST_F(AccountManagerTests, NullDataSendsNothingAndReportsAFailure) {
    BuildWithTokens();
    // The callback still runs for null data, which is how Save gets a value to return although no
    // request was made.
    auto answer = Save(std::nullopt);
    ASSERT_TRUE(answer);
    EXPECT_FALSE(answer->IsSuccess);
    EXPECT_FALSE(answer->Message.empty());
    EXPECT_EQ(server.RequestCount(), 0);
}

TEST_F(AccountManagerTests, OnlyA2xxAnswerIsASuccess) {
    BuildWithTokens();
    struct Case {
        int status;
        bool success;
    };
    // 401 is absent because it takes the refresh path tested below. The check after the loop
    // confirms that none of these statuses starts a refresh.
    const Case cases[] = {{200, true}, {201, true}, {204, true}, {302, false}, {400, false}, {404, false}, {500, false}};
    for (const Case& c : cases) {
        server.SetText("POST", SAVE_APP_DATA, "answer", c.status);
        auto answer = Save(std::string("{}"));
        ASSERT_TRUE(answer) << c.status;
        EXPECT_EQ(answer->IsSuccess, c.success) << c.status;
    }
    EXPECT_TRUE(Refreshes().empty());
}

TEST_F(AccountManagerTests, A401RefreshesTheTokensOnceAndSendsAgainWithTheNewOne) {
    BuildWithTokens();
    ServeRefresh("access-2");
    server.SetText("POST", SAVE_APP_DATA, "Unauthorized", 401);
    std::optional<AppDataResponseData> answer;
    // Save() would run straight through to the final answer. Here the upload's reply has to change
    // from 401 to success between the two requests, so the test stops as soon as the refresh has
    // been recorded.
    account->SaveAppData(std::string("{}"), [&](AppDataResponseData response) { answer = response; });
    ASSERT_TRUE(driver->RunUntil([&] { return Refreshes().size() == 1; }, 300));
    // The repeat waits for the refresh to finish; by then the server takes the new token.
    server.SetText("POST", SAVE_APP_DATA, "Ok");
    ASSERT_TRUE(driver->RunUntil([&] { return answer.has_value(); }, 300));
    EXPECT_TRUE(answer->IsSuccess);

    auto uploads = Uploads();
    ASSERT_EQ(uploads.size(), 2u);
    EXPECT_EQ(uploads[0].Header("Authorization"), "Bearer access-1");
    EXPECT_EQ(uploads[1].Header("Authorization"), "Bearer access-2");
    auto refresh = Engine::JsonValue::parse(Refreshes()[0].body);
    // The refresh sends the old pair, both the rejected access token and its refresh token.
    EXPECT_EQ(refresh["AccessToken"], "access-1");
    EXPECT_EQ(refresh["RefreshToken"], "refresh-1");
    EXPECT_TRUE(refresh["UserId"].is_null());  // nobody was signed in
    // The scripted refresh for access-2 hands out r-access-2, so finding it here shows that the
    // new pair replaced refresh-1 in the store.
    EXPECT_EQ(TokenStore::Load().RefreshToken, "r-access-2");
    ASSERT_TRUE(account->User());
}

TEST_F(AccountManagerTests, ASecond401FailsWithoutAThirdTry) {
    BuildWithTokens();
    ServeRefresh("access-2");
    server.SetText("POST", SAVE_APP_DATA, "Unauthorized", 401);
    // The server keeps answering 401 even though the refresh succeeds. The sequence is upload,
    // refresh, upload, and then the second 401 is reported with its body as the message.
    auto answer = Save(std::string("{}"));
    ASSERT_TRUE(answer);
    EXPECT_FALSE(answer->IsSuccess);
    EXPECT_EQ(answer->Message, "Unauthorized");
    EXPECT_EQ(Uploads().size(), 2u);
    EXPECT_EQ(Refreshes().size(), 1u);
}

TEST_F(AccountManagerTests, AFailedRefreshStillSendsTheRepeatOnce) {
    BuildWithTokens();
    server.SetText("POST", REFRESH, "no", 401);
    server.SetText("POST", SAVE_APP_DATA, "Unauthorized", 401);
    auto answer = Save(std::string("{}"));
    ASSERT_TRUE(answer);
    EXPECT_FALSE(answer->IsSuccess);
    EXPECT_EQ(Uploads().size(), 2u);
    // The refused refresh brought no new token, so the repeat carries the old one again.
    EXPECT_EQ(Uploads()[1].Header("Authorization"), "Bearer access-1");
    EXPECT_EQ(account->User(), nullptr);
    EXPECT_TRUE(log.Contains("Account Manager Error: Error", Engine::LogLevel::Error));
}

TEST_F(AccountManagerTests, AStoredTokenSignsInSilentlyAtStart) {
    ServeRefresh("access-2", "ana@example.invalid");
    // The tokens and the scripted refresh must be in place before Build, because the silent
    // sign-in starts from what is stored at that point.
    StoreTokens();
    Build();
    ASSERT_TRUE(driver->RunUntil([&] { return seen.size() == 2; }, 300));
    // WillLogIn with nobody yet and the old token, LogIn a frame later with the user.
    EXPECT_EQ(seen[0].kind, ApplicationUserEvent::WillLogIn);
    EXPECT_EQ(seen[0].userEmail, "");
    EXPECT_EQ(seen[0].accessToken, "access-1");
    EXPECT_EQ(seen[1].kind, ApplicationUserEvent::LogIn);
    EXPECT_EQ(seen[1].userEmail, "ana@example.invalid");
    EXPECT_EQ(seen[1].accessToken, "access-2");
    ASSERT_TRUE(account->User());
    EXPECT_EQ(account->User()->Id.ToString(), USER_ID);

    // A refresh while signed in names the user.
    ServeRefresh("access-3");
    // Two events have been seen so far and this refresh adds another pair, hence the wait for
    // four. The third is the second WillLogIn, which now carries the e-mail of the user already
    // signed in.
    account->LogInUsingStoredTokens(nullptr, false);
    ASSERT_TRUE(driver->RunUntil([&] { return seen.size() == 4; }, 300));
    EXPECT_EQ(Engine::JsonValue::parse(Refreshes().back().body)["UserId"], USER_ID);
    EXPECT_EQ(seen[2].userEmail, "ana@example.invalid");
}

TEST_F(AccountManagerTests, WithoutAStoredTokenNothingIsSent) {
    Build();
    // A few steps give a start-up sign-in the chance to send something before its absence is
    // checked.
    driver->Step(5);
    EXPECT_EQ(server.RequestCount(), 0);
    EXPECT_EQ(account->User(), nullptr);
}

TEST_F(AccountManagerTests, ARefusedSilentRefreshKeepsTheTokensQuietly) {
    server.SetText("POST", REFRESH, "expired", 401);
    StoreTokens();
    Build();
    // The checks below are about things that must not happen, and they would pass trivially before
    // the refusal arrived. So the test waits for the request first and then lets the reply be
    // handled.
    ASSERT_TRUE(driver->RunUntil([&] { return Refreshes().size() == 1; }, 300));
    Settle();
    EXPECT_EQ(account->User(), nullptr);
    // Not even WillLogIn appears, so sending the refresh request alone does not raise it.
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(TokenStore::Load().AccessToken, "access-1");
    EXPECT_FALSE(log.Contains("Account Manager Error", Engine::LogLevel::Error));
}

}  // namespace
