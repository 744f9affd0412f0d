#pragma once
// The account manager on a headless player, with the backend client pointed at a loopback
// server that stands in for the account API.
#include <algorithm>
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
inline constexpr const char* USER_ID = "0f8fad5b-d9cb-469f-a165-70867728950e";

class AccountFixture : public Testing::BackendFixture {
protected:
    struct Seen {
        ApplicationUserEvent kind;
        std::string userEmail;  // "" for no user
        std::string accessToken;  // stored when the event came
    };

    // The manager started (its first frame run).
    void Build() {
        MakeClient();
        account = MakeObject("AccountManager")->AddComponent<AccountManager>();
        account->OnApplicationUserChanged.Subscribe(account, [this](ApplicationUser* user, ApplicationUserEvent kind) {
            seen.push_back({kind, user ? user->Email.value_or("") : "",
                            TokenStore::Load().AccessToken});
        });
        driver->Step(1);
    }
    void ServeRefresh(const std::string& accessToken, const std::string& email = "ana@example.invalid", int status = 200) {
        Engine::JsonValue reply = {
            {"JwtToken", {{"AccessToken", accessToken}, {"RefreshToken", "r-" + accessToken}, {"UserId", USER_ID}}},
            {"User", {{"Id", USER_ID}, {"Email", email}}}};
        server.SetJson("POST", REFRESH, reply.dump(), status);
    }
    std::vector<Testing::RecordedRequest> Uploads() const { return server.RequestsTo("POST", SAVE_APP_DATA); }
    std::vector<Testing::RecordedRequest> Refreshes() const { return server.RequestsTo("POST", REFRESH); }
    bool Settle() {
        bool ended = driver->RunUntil([] { return Engine::WebRequest::ActiveTransfers() == 0; }, 300);
        driver->Step(2);
        return ended;
    }

    AccountManager* account = nullptr;
    std::vector<Seen> seen;
};

}  // namespace AccountTesting
