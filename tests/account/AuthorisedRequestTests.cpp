// Bearer calls through the account's one authorised request: the single token refresh that
// every refused call waits for, the one repeat, the session a refused refresh ends, and the
// time-outs every account request carries.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <mutex>
#include <optional>
#include <string>

#include "account/AccountFixture.hpp"

namespace {

using namespace AccountTesting;
using Orvalis::ApplicationManagement::AuthorisedReply;
using Orvalis::ApplicationManagement::IAccountService;

// Used twice over: the test server is keyed on this path, and GetLink turns it into a full address
// with server.Url. It lies under /api/, which the addresses refused in
// TheTokenGoesOnlyToTheAccountApi do not.
constexpr const char* LINK_ROUTE = "/api/user/generate-presigned-upload-url/InvoicesAndGuarantees/a/b.jpg";

// The account API's token rules: one valid access token at a time, and refresh tokens that
// can be used once (each refresh hands out the next pair).
class RotatingTokens {
public:
    // Accepts the refresh token of the current generation and no other. At generation 1
    // "refresh-1" matches, the generation becomes 2 and the answer carries access-2 and refresh-2;
    // offering "refresh-1" again then gets 401. A body that is no object, or has no text token,
    // counts as an empty token, which matches no generation.
    Testing::ServerReply Refresh(const Testing::RecordedRequest& request) {
        // The server runs its handlers apart from the test's own thread, which calls Expire, so
        // the generation and the expiry flag are touched under this lock.
        std::lock_guard lock(mutex_);
        // With exceptions switched off a malformed body parses to a discarded value, for which
        // is_object() is false.
        auto body = Engine::JsonValue::parse(request.body, nullptr, false);
        std::string offered = body.is_object() && body["RefreshToken"].is_string() ? body["RefreshToken"].get<std::string>() : "";
        Testing::ServerReply reply;
        if (offered != "refresh-" + std::to_string(generation_)) {
            reply.status = 401;
            reply.body = "refresh token already used";
            return reply;
        }
        // Counted up before the answer is built, because Access() and the refresh token's name
        // below must both speak of the new generation.
        ++generation_;
        Engine::JsonValue answer = {{"JwtToken",
                                     {{"AccessToken", Access()}, {"RefreshToken", "refresh-" + std::to_string(generation_)}}},
                                    {"User", {{"Id", USER_ID}, {"Email", "ana@example.invalid"}}}};
        reply.body = answer.dump();
        reply.contentType = "application/json";
        return reply;
    }
    // Judges the token by what is valid when the answer is made, not when the request was sent. A
    // request that left with access-1 and is answered after a refresh is therefore refused.
    Testing::ServerReply Bearer(const Testing::RecordedRequest& request, const std::string& body) {
        std::lock_guard lock(mutex_);
        Testing::ServerReply reply;
        if (request.Header("Authorization") != "Bearer " + Access()) {
            reply.status = 401;
            reply.body = "Unauthorized";
        } else {
            reply.body = body;
        }
        return reply;
    }
    // The first pair is valid until the server is told to let it expire.
    void Expire() {
        std::lock_guard lock(mutex_);
        // Matters at generation 1 alone: Access() ignores the flag after the first refresh, so
        // access-2 stays valid.
        expired_ = true;
    }

private:
    // Call with mutex_ held; it takes no lock itself, since the mutex cannot be locked twice by
    // one thread. Once expired, the first generation answers with a text no client was handed, so
    // every bearer is refused until a refresh.
    std::string Access() const {
        if (generation_ == 1) return expired_ ? "(expired)" : "access-1";
        return "access-" + std::to_string(generation_);
    }

    std::mutex mutex_;
    // The number in both token names: generation 2 means access-2 and refresh-2.
    int generation_ = 1;
    bool expired_ = false;
};

// Joins the account under test to a server with rotating tokens. The tests store or sign in a
// pair, start calls, run frames until the calls end, and then read from the server's recorded
// requests which token went out, how often, and how many refreshes there were.
class AuthorisedRequestTests : public AccountFixture {
protected:
    // The handlers hold a reference to tokens, so it has to live until the last request they
    // answer. A test may replace one of them afterwards with SetHandler.
    void Serve(RotatingTokens& tokens) {
        server.SetHandler("POST", REFRESH, [&tokens](const Testing::RecordedRequest& r) { return tokens.Refresh(r); });
        server.SetHandler("POST", SAVE_APP_DATA, [&tokens](const Testing::RecordedRequest& r) { return tokens.Bearer(r, "Saved"); });
        server.SetHandler("GET", LINK_ROUTE,
                          [&tokens](const Testing::RecordedRequest& r) { return tokens.Bearer(r, "http://127.0.0.1/put-here"); });
    }
    // A GET as the invoice link routes make it.
    Engine::Task<AuthorisedReply> GetLink() {
        std::string url = server.Url(LINK_ROUTE);
        // The lambda carries its own copy of the address, because the task may call it after
        // GetLink has returned, as for the repeat.
        return account->SendAuthorised([url] { return Engine::WebRequest::Get(url); });
    }
    // The length of the list tells how often the call was sent, and its entries tell with which
    // token. A refused call that was repeated after a refresh gives {"Bearer access-1", "Bearer
    // access-2"}.
    std::vector<std::string> Bearers(const char* method, const char* path) const {
        std::vector<std::string> out;
        for (const auto& r : server.RequestsTo(method, path)) out.push_back(r.Header("Authorization"));
        return out;
    }
};

TEST_F(AuthorisedRequestTests, TwoCallsRefusedAtOnceShareOneRefreshAndEachRepeatsOnceWithTheNewToken) {
    RotatingTokens tokens;
    Serve(tokens);
    Build();
    // Save hands back an error, so false means the pair was stored. Without a stored pair the
    // calls would have no access-1 to be refused with.
    ASSERT_FALSE(TokenStore::Save({"access-1", "refresh-1"}));
    // From here access-1 is refused while refresh-1 still works, which is the state of a client
    // whose access token ran out.
    tokens.Expire();

    std::optional<AppDataResponseData> saved;
    account->SaveAppData(std::string("{}"), [&](AppDataResponseData r) { saved = r; });
    Engine::Task<AuthorisedReply> link = GetLink();
    // The number is a limit in frames: a call that does not end makes the test fail instead of
    // hang.
    ASSERT_TRUE(driver->RunUntil([&] { return saved && link.IsCompleted(); }, 600));

    // A second refresh would have offered the spent refresh token and been refused.
    EXPECT_EQ(Refreshes().size(), 1u);
    EXPECT_TRUE(saved->IsSuccess);
    EXPECT_EQ(saved->Message, "Saved");
    ASSERT_TRUE(link.Result().IsSuccess());
    EXPECT_EQ(link.Result().Text, "http://127.0.0.1/put-here");
    EXPECT_EQ(Bearers("POST", SAVE_APP_DATA), (std::vector<std::string>{"Bearer access-1", "Bearer access-2"}));
    EXPECT_EQ(Bearers("GET", LINK_ROUTE), (std::vector<std::string>{"Bearer access-1", "Bearer access-2"}));
    EXPECT_EQ(TokenStore::Load(), (TokenStore::Tokens{"access-2", "refresh-2"}));
    // Nobody signed in during this test; the user comes with the refresh answer's User entry.
    ASSERT_TRUE(account->User());
    Settle();
    ExpectNoSecretsInLog({"access-1", "access-2", "refresh-1", "refresh-2"});
}

// The link call leaves with access-1 and its refusal arrives when access-2 is already stored. The
// refused token is then no longer the current one, so the call has to be repeated with the stored
// token. A refresh at that point would spend refresh-2 for nothing.
TEST_F(AuthorisedRequestTests, ARefusalOfATokenAlreadyReplacedRepeatsWithoutARefreshOfItsOwn) {
    RotatingTokens tokens;
    Serve(tokens);
    // The link route's first answer is held back until the other call has refreshed.
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    std::atomic<int> linkCalls{0};
    // Takes the place of the handler Serve set. The counter makes the first call wait and lets the
    // repeat through at once, and the ten seconds bound the wait if the release is missed.
    server.SetHandler("GET", LINK_ROUTE, [&tokens, released, &linkCalls](const Testing::RecordedRequest& r) {
        if (linkCalls++ == 0) released.wait_for(std::chrono::seconds(10));
        return tokens.Bearer(r, "http://127.0.0.1/put-here");
    });
    Build();
    ASSERT_FALSE(TokenStore::Save({"access-1", "refresh-1"}));
    tokens.Expire();

    Engine::Task<AuthorisedReply> link = GetLink();
    // The request must have reached the server before the other call starts. Otherwise the refresh
    // could come first and the link would leave with access-2, with no refusal to test.
    ASSERT_TRUE(driver->RunUntil([&] { return linkCalls.load() == 1; }, 300));
    std::optional<AppDataResponseData> saved;
    account->SaveAppData(std::string("{}"), [&](AppDataResponseData r) { saved = r; });
    ASSERT_TRUE(driver->RunUntil([&] { return saved.has_value(); }, 600));
    ASSERT_TRUE(saved->IsSuccess);
    // By now the server is at generation 2, so the held request with access-1 is answered with
    // 401.
    release.set_value();

    ASSERT_TRUE(driver->RunUntil([&] { return link.IsCompleted(); }, 600));
    EXPECT_TRUE(link.Result().IsSuccess());
    EXPECT_EQ(Refreshes().size(), 1u);
    EXPECT_EQ(Bearers("GET", LINK_ROUTE), (std::vector<std::string>{"Bearer access-1", "Bearer access-2"}));
}

TEST_F(AuthorisedRequestTests, ARefreshTheServerRefusesWhileSignedInEndsTheSessionWithoutARepeat) {
    Build();
    ASSERT_TRUE(SignIn("access-1"));
    // Drops the events of the sign-in, so that Kinds() below lists just those of the session's
    // end.
    seen.clear();
    server.SetText("POST", SAVE_APP_DATA, "Unauthorized", 401);
    // An answer with an error status is a refusal of the token, unlike the broken connection in
    // the next test, and it is what ends the session.
    server.SetText("POST", REFRESH, "refresh token revoked", 400);

    std::optional<AppDataResponseData> saved;
    account->SaveAppData(std::string("{}"), [&](AppDataResponseData r) { saved = r; });
    ASSERT_TRUE(driver->RunUntil([&] { return saved.has_value(); }, 600));

    EXPECT_FALSE(saved->IsSuccess);
    EXPECT_EQ(Uploads().size(), 1u) << "nothing to repeat with";
    EXPECT_EQ(account->User(), nullptr);
    EXPECT_EQ(TokenStore::Load(), TokenStore::Tokens{});
    ASSERT_EQ(Kinds(), (std::vector<ApplicationUserEvent>{ApplicationUserEvent::WillLogOut, ApplicationUserEvent::LogOut}));
    // WillLogOut is raised while the user is still there, LogOut once the user is gone, so the
    // first event carries the address and the second an empty one.
    EXPECT_EQ(seen[0].userEmail, "ana@example.invalid");
    EXPECT_EQ(seen[1].userEmail, "");
    // The user is asked to sign in again (no string tables here: the entry's name shows).
    EXPECT_TRUE(log.Contains("Account Manager Warning: SessionExpired", Engine::LogLevel::Warning));
    EXPECT_FALSE(log.Contains("Account Manager Error", Engine::LogLevel::Error));
}

TEST_F(AuthorisedRequestTests, ARefreshThatCannotReachTheServerKeepsTheSession) {
    Build();
    ASSERT_TRUE(SignIn("access-1"));
    seen.clear();
    server.SetText("POST", SAVE_APP_DATA, "Unauthorized", 401);
    server.SetText("POST", REFRESH, "");
    // The route closes the connection instead of answering, so the account learns nothing about
    // whether its refresh token is still good and must not throw it away.
    server.SetFault("POST", REFRESH, Testing::ServerFault::CloseConnection);

    std::optional<AppDataResponseData> saved;
    account->SaveAppData(std::string("{}"), [&](AppDataResponseData r) { saved = r; });
    ASSERT_TRUE(driver->RunUntil([&] { return saved.has_value(); }, 600));

    EXPECT_FALSE(saved->IsSuccess);
    ASSERT_TRUE(account->User());
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(TokenStore::Load(), (TokenStore::Tokens{"access-1", "r-access-1"}));
    // Unlike after a refused refresh, the call is sent a second time, with the token that is still
    // stored. The second 401 then ends it.
    EXPECT_EQ(Bearers("POST", SAVE_APP_DATA), (std::vector<std::string>{"Bearer access-1", "Bearer access-1"}));
    EXPECT_TRUE(log.Contains("Account Manager Error: Error", Engine::LogLevel::Error));
}

TEST_F(AuthorisedRequestTests, AStalledAnswerEndsTheCallWithATimeout) {
    Build();
    ASSERT_FALSE(TokenStore::Save({"access-1", "refresh-1"}));
    // The numbers belong together: 40 frames of length 0.5 add up to 20, past this limit of 5 and
    // short of the server's delay of 60. The time-out is thus what ends the call, not the answer.
    account->requestLimits.lowSpeedTime = 5;
    server.SetText("GET", LINK_ROUTE, "never");
    server.SetDelay("GET", LINK_ROUTE, 60.0);
    driver->SetFrameLength(0.5);

    Engine::Task<AuthorisedReply> link = GetLink();
    ASSERT_TRUE(driver->RunUntil([&] { return link.IsCompleted(); }, 40));
    EXPECT_FALSE(link.Result().IsSuccess());
    EXPECT_EQ(link.Result().Result, Engine::WebRequestResult::ConnectionError);
    EXPECT_NE(link.Result().Error.find("Request timeout"), std::string::npos) << link.Result().Error;
    // A time-out is no refusal, so it must not cost a refresh token.
    EXPECT_TRUE(Refreshes().empty());
    // The client has to close the stalled connection too, not just report the failure.
    EXPECT_TRUE(server.WaitForDroppedConnections(1, 5.0));
}

// A refresh with the stale pair is held at the server while a sign-in stores a newer pair. When
// the refresh then succeeds late, its tokens and its user must both be dropped.
TEST_F(AuthorisedRequestTests, ASignInDuringARefreshKeepsTheNewerPair) {
    Build();
    ASSERT_FALSE(TokenStore::Save({"stale-access", "stale-refresh"}));
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    std::atomic<int> refreshes{0};
    server.SetHandler("POST", REFRESH, [released, &refreshes](const Testing::RecordedRequest&) {
        ++refreshes;
        released.wait_for(std::chrono::seconds(10));
        Testing::ServerReply reply;
        reply.contentType = "application/json";
        reply.body = Engine::JsonValue{{"JwtToken", {{"AccessToken", "refreshed"}, {"RefreshToken", "r-refreshed"}}},
                                       {"User", {{"Id", USER_ID}, {"Email", "old@example.invalid"}}}}
                         .dump();
        return reply;
    });
    // Two layers: the outer one is filled once the callback has run, the inner one is the reply
    // itself, which may be empty.
    std::optional<std::optional<Orvalis::ApplicationManagement::RefreshJwtTokenResult>> refreshed;
    account->LogInUsingStoredTokens([&](auto reply) { refreshed = std::move(reply); }, false);
    // Signing in before the refresh is under way would leave no late answer to ignore.
    ASSERT_TRUE(driver->RunUntil([&] { return refreshes.load() == 1; }, 300));

    ASSERT_TRUE(SignIn("access-new"));
    release.set_value();
    ASSERT_TRUE(driver->RunUntil([&] { return refreshed.has_value(); }, 300));
    EXPECT_EQ(TokenStore::Load(), (TokenStore::Tokens{"access-new", "r-access-new"}));
    ASSERT_TRUE(account->User());
    EXPECT_EQ(account->User()->Email, "ana@example.invalid");
}

TEST_F(AuthorisedRequestTests, TheTokenGoesOnlyToTheAccountApi) {
    Build();
    // With a token in store, the refusals below can only be about the address.
    ASSERT_FALSE(TokenStore::Save({"access-1", "refresh-1"}));
    Testing::TestServer storage;
    storage.SetText("PUT", "/bucket/a.jpg", "stored");
    server.SetText("GET", "/media/a.jpg", "picture");
    // Another server, the right server outside /api/, a path that merely begins with the same
    // letters as /api/, and no address at all. A plain prefix check on "/api" would let the third
    // through.
    for (std::string url : {storage.Url("/bucket/a.jpg"), server.Url("/media/a.jpg"), server.Url("/apix/a"), std::string()}) {
        Engine::Task<AuthorisedReply> reply = account->SendAuthorised([url] { return Engine::WebRequest::Put(url, "x", "image/jpeg"); });
        ASSERT_TRUE(driver->RunUntil([&] { return reply.IsCompleted(); }, 60)) << url;
        EXPECT_FALSE(reply.Result().IsSuccess()) << url;
        EXPECT_NE(reply.Result().Error.find("Refused"), std::string::npos) << url;
    }
    Settle();
    // Refused has to mean not sent: neither server may have seen a request, with or without the
    // token.
    EXPECT_EQ(storage.RequestCount(), 0);
    EXPECT_EQ(server.RequestCount(), 0);
}

TEST_F(AuthorisedRequestTests, WithoutAnAccountManagerNothingIsSent) {
    // Leaves SendAuthorised to the interface's own version, the one in use when an account service
    // does not supply another.
    struct NoAccount : IAccountService {
        Orvalis::Database::Models::ApplicationUser* User() const override { return nullptr; }
        UserChangedEvent& ApplicationUserChangedEvent() override { return changed; }
        Engine::Event<>& PersonalDetailsChangedEvent() override { return details; }
        void SaveAppData(std::optional<std::string>, AppDataCallback) override {}
        std::shared_ptr<Engine::Sprite> DefaultProfileImage() const override { return nullptr; }
        Nimbrel::UI::Views::Window* OfferLogInOrRegisterWindowIfUserNotLoggedIn() override { return nullptr; }
        UserChangedEvent changed;
        Engine::Event<> details;
    } none;
    std::string url = server.Url(LINK_ROUTE);
    Engine::Task<AuthorisedReply> reply = none.SendAuthorised([url] { return Engine::WebRequest::Get(url); });
    // The task is complete on return, with no frame run, so a caller waiting for it cannot get
    // stuck.
    ASSERT_TRUE(reply.IsCompleted());
    EXPECT_FALSE(reply.Result().IsSuccess());
    EXPECT_EQ(reply.Result().Error, "No account");
    EXPECT_EQ(server.RequestCount(), 0);
}

}  // namespace
