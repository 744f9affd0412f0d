/*
 * Gives account tests a running manager, canned server replies and a record of the user events it
 * raised. A test calls Build first, since that creates the client and the manager, then serves the
 * replies it needs, starts an action and drives frames until the action has ended. The recorder
 * reads the token store while an event is being raised, so tests can check whether tokens were
 * saved before or after it. SignIn also clears the server's request list, so later counts start
 * after the login.
 */
#pragma once
// The account manager on a headless player, with the backend client pointed at a loopback
// server that stands in for the account API.
#include <algorithm>
#include <initializer_list>
#include <string_view>
#include <string>
#include <vector>

#include "account/manager/AccountManager.hpp"
#include "account/manager/TokenStore.hpp"
#include "data/backend/BackendFixture.hpp"
#include "engine/core/Prefs.hpp"
#include "engine/net/WebRequest.hpp"

namespace AccountTesting {

using Orvalis::ApplicationManagement::AccountManager;
using Orvalis::ApplicationManagement::TokenStore;
using Orvalis::ApplicationManagement::AppDataResponseData;
using Orvalis::ApplicationManagement::ApplicationUserEvent;
using Orvalis::Database::Models::ApplicationUser;

inline constexpr const char* SAVE_APP_DATA = "/api/user/save-app-data";
inline constexpr const char* REFRESH = "/api/auth/refresh";
inline constexpr const char* LOGIN = "/api/auth/login";
inline constexpr const char* LOGOUT = "/api/auth/logout";
inline constexpr const char* USER_ID = "0f8fad5b-d9cb-469f-a165-70867728950e";

// The reply builders share one convention: the refresh token is "r-" plus the access token, so
// "access-1" comes with "r-access-1" and tests can write down the expected pair without passing
// both.
class AccountFixture : public Testing::BackendFixture {
protected:
    // A copy of what a listener saw, taken as plain strings because the user object and the stored
    // tokens can change after the event.
    struct Seen {
        ApplicationUserEvent kind;
        std::string userEmail;  // "" for no user
        std::string accessToken;  // stored when the event came
    };

    // The manager started (its first frame run).
    void Build() {
        MakeClient();
        account = MakeObject("AccountManager")->AddComponent<AccountManager>();
        // Subscribed before the first frame is stepped, so events raised during the manager's
        // start are recorded as well.
        account->OnApplicationUserChanged.Subscribe(account, [this](ApplicationUser* user, ApplicationUserEvent kind) {
            seen.push_back({kind, user ? user->Email.value_or("") : "",
                            TokenStore::Load().AccessToken});
        });
        driver->Step(1);
    }
    // A status other than 200 changes the HTTP code alone; the body still carries tokens and a
    // user.
    void ServeRefresh(const std::string& accessToken, const std::string& email = "ana@example.invalid", int status = 200) {
        Engine::JsonValue reply = {
            {"JwtToken", {{"AccessToken", accessToken}, {"RefreshToken", "r-" + accessToken}, {"UserId", USER_ID}}},
            {"User", {{"Id", USER_ID}, {"Email", email}}}};
        server.SetJson("POST", REFRESH, reply.dump(), status);
    }
    // A sign-in answer for `email` with the token pair access/"r-"+access.
    void ServeLogin(const std::string& accessToken, const std::string& email = "ana@example.invalid") {
        Engine::JsonValue reply = {
            {"Status", 0},
            {"Message", "Welcome"},
            {"JwtToken", {{"AccessToken", accessToken}, {"RefreshToken", "r-" + accessToken}, {"UserId", USER_ID}}},
            {"User", {{"Id", USER_ID}, {"Email", email}, {"DisplayName", "Ana"}}}};
        server.SetJson("POST", LOGIN, reply.dump());
    }
    // Signed in with e-mail and password; true once LogIn came.
    bool SignIn(const std::string& accessToken = "access-1") {
        ServeLogin(accessToken);
        std::size_t before = seen.size();
        account->LogInUsingCredentials("ana@example.invalid", "secret-password");
        // A successful login adds two events, WillLogIn and LogIn, so with 0 recorded before it
        // waits for 2. The busy flag is awaited too, as it is still set after LogIn, while the
        // login listeners run.
        bool done = driver->RunUntil([&] { return seen.size() >= before + 2 && account->ReadyForNewWebRequest(); }, 300);
        server.ClearRequests();
        return done && account->User();
    }
    // No token, password or settings text went into the log.
    void ExpectNoSecretsInLog(std::initializer_list<std::string_view> secrets) const {
        // Pass non-empty secrets: an empty one is found at position 0 of any line and would fail
        // the check.
        for (const auto& line : log.Lines())
            for (std::string_view secret : secrets)
                EXPECT_EQ(line.text.find(secret), std::string::npos) << "\"" << secret << "\" in: " << line.text;
    }
    std::vector<ApplicationUserEvent> Kinds() const {
        std::vector<ApplicationUserEvent> kinds;
        for (const Seen& s : seen) kinds.push_back(s.kind);
        return kinds;
    }
    std::vector<Testing::RecordedRequest> Uploads() const { return server.RequestsTo("POST", SAVE_APP_DATA); }
    std::vector<Testing::RecordedRequest> Refreshes() const { return server.RequestsTo("POST", REFRESH); }
    // Waits for the transfers to end and then steps two more frames, so that code reacting to a
    // finished reply has run before the test looks. False means transfers were still active at the
    // limit.
    bool Settle() {
        bool ended = driver->RunUntil([] { return Engine::WebRequest::ActiveTransfers() == 0; }, 300);
        driver->Step(2);
        return ended;
    }

    AccountManager* account = nullptr;
    std::vector<Seen> seen;
};

}  // namespace AccountTesting
