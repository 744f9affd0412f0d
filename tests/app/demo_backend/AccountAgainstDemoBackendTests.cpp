// The app's account manager and settings file against the demo backend's real accounts: a
// user registers, signs in, changes settings and signs out; on a fresh data folder the same
// user signs in and finds them again.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "RunningDemoBackend.hpp"
#include "account/manager/AccountManager.hpp"
#include "account/manager/TokenStore.hpp"
#include "app/demo_backend/DemoOptions.hpp"
#include "data/controller/DatabaseContext.hpp"
#include "data/settings/UserSettingsController.hpp"
#include "engine/core/Paths.hpp"
#include "engine/core/Prefs.hpp"
#include "engine/core/Resources.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/net/WebRequest.hpp"
#include "engine/settings/SettingsStore.hpp"
#include "modules/promotions/favorites/FavoritesManager.hpp"
#include "shell/settings/FontSizeManager.hpp"
#include "support/PlayerFixture.hpp"

namespace {

using Orvalis::ApplicationManagement::AccountManager;
using Orvalis::ApplicationManagement::ApplicationUserEvent;
using Orvalis::ApplicationManagement::RegisterResponseData;
using Orvalis::ApplicationManagement::TokenStore;
using Orvalis::Database::Controller::DatabaseContext;
using Orvalis::Database::Controller::EnvironmentMode;
using Orvalis::DemoBackend::AccountDemoOptions;
using Orvalis::DemoBackend::DemoOptions;
using Orvalis::User::FontSizeGroup;

// An upper bound on frames, not a waiting time: RunUntil returns as soon as its condition holds.
constexpr int MAX_FRAMES = 100000;
constexpr const char* EMAIL = "ana@example.invalid";
constexpr const char* PASSWORD = "correct horse";

// Runs the app's parts against a live backend. The accounts are in a folder of their own, apart
// from the app's data folder, so the server keeps them while the app is torn down and built again
// elsewhere.
class AccountAgainstDemoBackendTests : public Testing::PlayerFixture {
protected:
    AccountAgainstDemoBackendTests() {
        AccountDemoOptions options;
        // Hashing costs grow with the iterations, and each registration and sign-in here pays for
        // one.
        options.passwordIterations = 1000;
        server = std::make_unique<Testing::RunningDemoBackend>(
            DemoOptions::DefaultRoot(), Orvalis::DemoBackend::DemoBackend::Limits{}, accounts.Path(), options);
    }

    // The app's parts on the data folder in use: backend client, settings with two saveables,
    // account manager.
    void BuildApp() {
        // Lasts until BuildApp returns, so every part exists and is configured before Start runs
        // the first frame.
        Engine::BuildScope scope;
        client = MakeObject("DatabaseContext")->AddComponent<DatabaseContext>();
        client->environmentMode = EnvironmentMode::Staging;
        // Goes with the staging mode set above; the address is known only once the server is
        // running.
        client->stagingBackendUrl = server->BaseUrl();
        Engine::SceneObject* settings = MakeObject("UserSettings");
        controller = settings->AddComponent<Orvalis::User::UserSettingsController>();
        favorites = settings->AddComponent<Orvalis::User::FavoritesManager>();
        fontSize = settings->AddComponent<Orvalis::User::FontSizeManager>();
        account = MakeObject("AccountManager")->AddComponent<AccountManager>();
    }
    void Start() {
        BuildApp();
        driver->Step(1);
    }
    // Another installation: a data folder of its own, nothing of the first in memory.
    void StartOnAFreshDataFolder() {
        Settle();
        driver.reset();
        player.reset();
        Engine::Paths::SetPersistentDataPath(second.Path() / "data");
        Engine::Prefs::Reload();
        Engine::SettingsStore::Default().Invalidate();
        player = std::make_unique<Engine::Player>();
        driver = std::make_unique<Engine::TestDriver>(*player);
        Start();
    }
    // The login is started without a callback, so its end is seen by the account being ready for
    // another request. That alone also follows a failed login, hence the look at User().
    bool SignIn() {
        account->LogInUsingCredentials(EMAIL, PASSWORD);
        return driver->RunUntil([&] { return account->ReadyForNewWebRequest(); }, MAX_FRAMES) && account->User();
    }
    // No transfer left means the network is quiet; the two extra frames give the app time to act
    // on what came last.
    void Settle() {
        EXPECT_TRUE(driver->RunUntil([] { return Engine::WebRequest::ActiveTransfers() == 0; }, MAX_FRAMES));
        driver->Step(2);
    }

    Testing::TempFolder accounts;
    Testing::TempFolder second;
    std::unique_ptr<Testing::RunningDemoBackend> server;
    // Plain pointers to components of the current player, valid until StartOnAFreshDataFolder
    // replaces it.
    DatabaseContext* client = nullptr;
    Orvalis::User::UserSettingsController* controller = nullptr;
    Orvalis::User::FavoritesManager* favorites = nullptr;
    Orvalis::User::FontSizeManager* fontSize = nullptr;
    AccountManager* account = nullptr;
};

TEST_F(AccountAgainstDemoBackendTests, TheAccountCarriesTheSettingsToAFreshDataFolder) {
    ASSERT_TRUE(server->Ok());
    Start();

    std::optional<RegisterResponseData> registered;
    account->OnRegisterResponseDataReceived.Subscribe(
        account, [&](const RegisterResponseData& reply, const std::string&, const std::string&) { registered = reply; });
    account->RegisterUser(EMAIL, PASSWORD);
    ASSERT_TRUE(driver->RunUntil([&] { return registered.has_value(); }, MAX_FRAMES));
    ASSERT_TRUE(registered->IsSuccess) << registered->Message.value_or("");
    // Registering does not sign the user in; that takes the separate login below.
    EXPECT_EQ(account->User(), nullptr);

    ASSERT_TRUE(SignIn());
    EXPECT_TRUE(TokenStore::HasAccessToken());
    // Both values differ from a fresh start, which has no favourites and the Large group, and the
    // later comparison also covers the order of the list.
    favorites->favorites = {"product-17", "product-4"};
    fontSize->SetFontSizeGroup(FontSizeGroup::Small);

    std::optional<bool> signedOut;
    // No save is asked for after the two changes, so carrying them to the account is left to the
    // app itself.
    account->LogOutUser([&](bool ok, std::string) { signedOut = ok; });
    ASSERT_TRUE(driver->RunUntil([&] { return signedOut.has_value(); }, MAX_FRAMES));
    ASSERT_TRUE(*signedOut);
    EXPECT_EQ(account->User(), nullptr);
    EXPECT_FALSE(TokenStore::HasAccessToken());

    StartOnAFreshDataFolder();
    EXPECT_FALSE(TokenStore::HasAccessToken());
    // These defaults are checked before signing in, so the values found afterwards can have come
    // only from the account.
    EXPECT_TRUE(favorites->favorites.empty());
    EXPECT_EQ(fontSize->FontSizeGroup, FontSizeGroup::Large);
    ASSERT_TRUE(SignIn());
    EXPECT_EQ(favorites->favorites, (std::vector<std::string>{"product-17", "product-4"}));
    EXPECT_EQ(fontSize->FontSizeGroup, FontSizeGroup::Small);
    // Lets the transfers started by the sign-in finish before the fixture takes the app and the
    // server down.
    Settle();
}

}  // namespace
