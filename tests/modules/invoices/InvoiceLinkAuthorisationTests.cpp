// The link routes go through the account's authorised request: a token that expired while
// signed in is refreshed once and the route asked again, so a save does not fail for it.
#include <gtest/gtest.h>

#include <string>

#include "account/manager/TokenStore.hpp"
#include "account/screens/AccountScreens.hpp"
#include "tests/modules/invoices/InvoicesFixture.hpp"

namespace {

using namespace InvoicesTesting;
using Orvalis::ApplicationManagement::TokenStore;

// ServeRefresh answers this route for both the sign-in at start and the refresh after a refused
// token, so a test that counts calls to it has to clear the recorded requests in between.
constexpr const char* REFRESH = "/api/auth/refresh";
constexpr const char* USER_ID = "0f8fad5b-d9cb-469f-a165-70867728950e";

class InvoiceLinkAuthorisationTests : public InvoicesFixture {
protected:
    // The account part is added beside the invoices part because OpenSignedIn waits for the user
    // through the account service.
    InvoiceLinkAuthorisationTests() {
        addParts = [](Orvalis::MainSceneParts& parts) {
            Orvalis::Invoices::AddToMainScene(parts);
            Orvalis::Account::AddToMainScene(parts);
        };
        server.SetText("POST", "/api/user/save-app-data", "Ok");
    }
    // The refresh token is derived from the access token, so "access-3" comes with "r-access-3". A
    // later call replaces the reply and the delay of an earlier one, which is how a test prepares
    // the next token.
    void ServeRefresh(const std::string& accessToken, double delay = 0) {
        Engine::JsonValue reply = {
            {"JwtToken", {{"AccessToken", accessToken}, {"RefreshToken", "r-" + accessToken}, {"UserId", USER_ID}}},
            {"User", {{"Id", USER_ID}, {"Email", "ana@example.invalid"}}}};
        server.SetJson("POST", REFRESH, reply.dump());
        server.SetDelay("POST", REFRESH, delay);
    }
    // Signed in at start with the stored tokens.
    void OpenSignedIn() {
        // The tokens must be stored before StartApp, since the sign-in at start begins from them.
        // The refresh reply then makes "access-2" the token in use, and the first link request
        // carries it.
        ASSERT_FALSE(TokenStore::Save({"access-1", "refresh-1"}).has_value());
        ServeRefresh("access-2");
        StartApp();
        auto* account = Engine::Service<IAccountService>::Get();
        ASSERT_TRUE(account);
        ASSERT_TRUE(driver->RunUntil([&] { return account->User() != nullptr; }, 600));
        app->OpenModule("InvoicesModule");
        controller = InvoicesController::Instance.Get();
        ASSERT_TRUE(controller);
        ASSERT_TRUE(driver->RunUntil([&] { return controller->IsInitialized(); }, 600));
    }
};

TEST_F(InvoiceLinkAuthorisationTests, ARefusedTokenIsRefreshedOnceAndTheRouteAskedAgain) {
    OpenSignedIn();
    const std::string link = Route(InvoicesController::UPLOAD_LINK_ROUTE, PHOTO_A);
    server.SetText("GET", link, "token expired", 401);
    server.SetText("PUT", "/storage/a", "");
    // The refresh answers late, so that the route can be answered anew meanwhile.
    ServeRefresh("access-3", 0.5);
    // Drops the refresh made while signing in, so the count of one below covers just the refresh
    // that the refused token caused.
    server.ClearRequests();
    auto outcome = Save({Photo(PHOTO_A)});
    // The route has to stay at 401 until its first request is recorded, and is then changed within
    // the 0.5 second delay of the refresh. Changed sooner, the first request would succeed and no
    // refresh would happen.
    ASSERT_TRUE(driver->RunUntil([&] { return server.RequestsTo("GET", link).size() == 1; }, 600));
    server.SetText("GET", link, server.Url("/storage/a"));
    ASSERT_TRUE(Finish(outcome));
    EXPECT_EQ(outcome->success, std::vector<std::string>{PHOTO_A}) << outcome->error.value_or("");
    auto asked = server.RequestsTo("GET", link);
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[0].Header("Authorization"), "Bearer access-2");
    EXPECT_EQ(asked[1].Header("Authorization"), "Bearer access-3");
    EXPECT_EQ(server.RequestsTo("POST", REFRESH).size(), 1u);
    auto put = server.RequestsTo("PUT", "/storage/a");
    ASSERT_EQ(put.size(), 1u);
    // The storage address is presigned, so the account's token stays with the backend and is not
    // sent along.
    EXPECT_FALSE(put[0].HasHeader("Authorization"));
}

TEST_F(InvoiceLinkAuthorisationTests, ARouteRefusedAgainAfterTheRefreshFailsTheSave) {
    OpenSignedIn();
    const std::string link = Route(InvoicesController::UPLOAD_LINK_ROUTE, PHOTO_A);
    server.SetText("GET", link, "no", 401);
    // The refresh itself succeeds here, so the save fails because of the second 401 and not for
    // want of a new token.
    ServeRefresh("access-3");
    server.ClearRequests();
    auto outcome = Save({Photo(PHOTO_A)});
    ASSERT_TRUE(Finish(outcome));
    ASSERT_TRUE(outcome->error.has_value());
    // A search with rfind from position 0 finds only a match at the very start, so this checks the
    // beginning of the message and leaves its ending open.
    EXPECT_EQ(outcome->error->rfind(std::string("There was an error getting the presigned link while uploading image ") + PHOTO_A, 0), 0u);
    EXPECT_EQ(server.RequestsTo("GET", link).size(), 2u) << "never a third try";
    EXPECT_TRUE(Cache().Contains(Key(PHOTO_A)));
}

}  // namespace
