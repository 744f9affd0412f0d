// The settings file travelling with the account: uploads while signed in, the account's copy
// at a sign-in, token refreshes, account switches and damaged copies or files.
#include <gtest/gtest.h>

#include <chrono>

#include "data/settings/SettingsFixture.hpp"

namespace {

using namespace SettingsTesting;

// An account's copy of the settings holding only these favourite products.
std::string CopyWithFavorites(const std::string& handle) {
    // The handle goes in without escaping, so it must hold no quote or backslash. The copy names
    // no account id, and its type name is just "x": reading goes by the value.
    return "{\n\t\"Version\" : {\"__type\" : \"string\", \"value\" : \"1.0.0\"},\n\t\"favorites\" : {\"__type\" : "
           "\"x\", \"value\" : [\"" +
           handle + "\"]}\n}";
}

// A test sets the sign-in answer with ServeAccount, calls SignIn, and then compares three places:
// the favourites in memory, the same key in the file, and what reached the server. Settle comes
// before a check that nothing was uploaded, so that a late request would still be seen.
class AccountSyncTests : public SettingsFixture {
protected:
    // Signed out, with favourites made on this device and saved.
    void BuildWithLocalFavorite(const std::string& handle) {
        Build();
        favorites->favorites = {handle};
        controller->SaveSettings();
    }
    std::string Favorites() const {
        std::string out;
        for (const auto& f : favorites->favorites) out += f + ";";
        return out;
    }
    // The app starts again on the same data folder, its local preferences (the tokens) read
    // from disk; nothing of the last run is kept in memory.
    void Restart() {
        // The driver is built on the player, so it goes first and comes back second. The events
        // are cleared as well, so a test sees just those of the new run.
        driver.reset();
        player.reset();
        Engine::Prefs::Reload();
        Engine::SettingsStore::Default().Invalidate();
        events.clear();
        player = std::make_unique<Engine::Player>();
        driver = std::make_unique<Engine::TestDriver>(*player);
        Build();
    }
};

TEST_F(AccountSyncTests, ASignInTakesTheAccountsCopy) {
    BuildWithLocalFavorite("local");
    ServeAccount(USER_A, CopyWithFavorites("fromAccount"));
    ASSERT_TRUE(SignIn());
    EXPECT_EQ(Favorites(), "fromAccount;");
    EXPECT_EQ(FileValue("favorites"), "[\"fromAccount\"]");
    // The sign-in also writes the account's id into the file. Later sign-ins depend on it: the
    // same id keeps the device's file, another id sets it aside.
    EXPECT_EQ(FileValue(UserSettingsController::ACCOUNT_ID_KEY), std::string("\"") + USER_A + "\"");
    // Nobody was signed in before: nothing of this device went up.
    Settle();
    EXPECT_TRUE(Uploads().empty());
}

class BlankCopyTests : public AccountSyncTests, public ::testing::WithParamInterface<std::optional<std::string>> {};

TEST_P(BlankCopyTests, KeepsTheDeviceFileWhichGoesWithTheFirstAccount) {
    BuildWithLocalFavorite("mine");
    ServeAccount(USER_A, GetParam());
    // A blank copy is not an error and does not empty the device. The file names no account yet,
    // so the first one to sign in takes it over and its id is written in.
    ASSERT_TRUE(SignIn());
    EXPECT_EQ(Favorites(), "mine;");
    EXPECT_EQ(FileValue(UserSettingsController::ACCOUNT_ID_KEY), std::string("\"") + USER_A + "\"");

    player->Pause(true);
    ASSERT_TRUE(WaitForUploads(1));
    Settle();
    auto upload = Uploads().back();
    EXPECT_EQ(upload.Header("Authorization"), "Bearer access-2");
    EXPECT_EQ(upload.Header("X-Language"), "hr-HR");
    EXPECT_EQ(UploadedText(upload), FileText());
    EXPECT_EQ(ValueOf(UploadedText(upload), "favorites"), "[\"mine\"]");
    EXPECT_EQ(account->User()->SavedAppData, FileText());
    EXPECT_TRUE(log.Contains("A: SaveSettings: Account upload success!", Engine::LogLevel::Info));
}

INSTANTIATE_TEST_SUITE_P(NullEmptyOrWhiteSpace, BlankCopyTests,
                         ::testing::Values(std::nullopt, std::optional<std::string>(""),
                                           std::optional<std::string>(" \n\t")));

TEST_F(AccountSyncTests, ARefreshOfTheSignedInAccountUploadsTheDeviceFileInsteadOfTakingTheOlderCopy) {
    Build();
    ServeAccount(USER_A, CopyWithFavorites("old"));
    ASSERT_TRUE(SignIn());
    ASSERT_EQ(Favorites(), "old;");

    // This change is in memory only. The sign-in has to save it first and then find the file's id
    // equal to the account's; taking the copy instead would bring back "old".
    favorites->favorites = {"new"};
    ServeAccount(USER_A, CopyWithFavorites("old"), "access-3");
    ASSERT_TRUE(SignIn());
    EXPECT_EQ(Favorites(), "new;");
    EXPECT_EQ(FileValue("favorites"), "[\"new\"]");

    // Saved before the refresh, uploaded once after it with the new token: the old one is spent.
    ASSERT_TRUE(WaitForUploads(1));
    // Waiting for one upload does not prove that there is just one, so the test lets a second one
    // surface before it counts.
    Settle();
    auto uploads = Uploads();
    ASSERT_EQ(uploads.size(), 1u);
    EXPECT_EQ(uploads[0].Header("Authorization"), "Bearer access-3");
    EXPECT_EQ(ValueOf(UploadedText(uploads[0]), "favorites"), "[\"new\"]");
    EXPECT_EQ(Refreshes(), 2u);
}

TEST_F(AccountSyncTests, ASignedInRestartKeepsTheChangeMadeBeforeTheQuit) {
    Build();
    ServeAccount(USER_A, CopyWithFavorites("old"));
    ASSERT_TRUE(SignIn());
    Settle();
    server.ClearRequests();

    favorites->favorites = {"new"};
    player->Shutdown();  // the quit: its save pass uploads, and the upload leaves before the teardown
    // There is no waiting between Shutdown and this line: an upload that was merely queued would
    // be missing here.
    auto uploads = Uploads();
    ASSERT_EQ(uploads.size(), 1u);
    EXPECT_EQ(ValueOf(UploadedText(uploads[0]), "favorites"), "[\"new\"]");

    // The next start signs the same account in silently; its answer still carries the copy
    // from before (an upload the account had not taken in yet). The file names that account,
    // so the device's newer state stays and goes up.
    server.ClearRequests();
    Restart();
    EXPECT_EQ(Favorites(), "new;") << "read from the file at start";
    ASSERT_TRUE(SignIn());
    EXPECT_EQ(Favorites(), "new;");
    EXPECT_EQ(FileValue("favorites"), "[\"new\"]");
    ASSERT_TRUE(WaitForUploads(1));
    Settle();
    EXPECT_EQ(ValueOf(UploadedText(Uploads().back()), "favorites"), "[\"new\"]");
}

TEST_F(AccountSyncTests, AQuitUploadGetsABoundedTimeAndWhatDidNotArriveGoesUpAtTheNextStart) {
    Build();
    ServeAccount(USER_A, CopyWithFavorites("old"));
    ASSERT_TRUE(SignIn());
    Settle();
    server.ClearRequests();

    // A backend that never answers may hold the quit only for the grace.
    server.SetDelay("POST", SAVE_APP_DATA, 30.0);
    favorites->favorites = {"new"};
    player->SetQuitGrace(0.5);
    // The server's delay of 30 seconds is far above the grace of 0.5. The lower bound shows that
    // the quit does wait for the upload, the upper bound that it gives up; a steady clock keeps
    // clock changes out of the measurement.
    auto started = std::chrono::steady_clock::now();
    player->Shutdown();
    double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    EXPECT_GE(took, 0.5);
    EXPECT_LT(took, 3.0);
    EXPECT_EQ(FileValue("favorites"), "[\"new\"]") << "the file itself was written before the upload";

    server.SetDelay("POST", SAVE_APP_DATA, 0);
    server.ClearRequests();
    Restart();
    ASSERT_TRUE(SignIn());
    ASSERT_TRUE(WaitForUploads(1));
    Settle();
    EXPECT_EQ(ValueOf(UploadedText(Uploads().back()), "favorites"), "[\"new\"]");
    EXPECT_EQ(Favorites(), "new;");
}

TEST_F(AccountSyncTests, AnotherAccountWithBlankDataStartsFreshAndTheOldFileIsKeptAside) {
    BuildWithLocalFavorite("mine");
    ServeAccount(USER_A, std::nullopt);
    ASSERT_TRUE(SignIn());
    ASSERT_EQ(Favorites(), "mine;");
    Settle();
    server.ClearRequests();

    // The file now carries A's id, so unlike an unowned file it is not handed to B, even though B
    // has nothing of its own.
    ServeAccount(USER_B, std::nullopt, "access-b");
    ASSERT_TRUE(SignIn());
    EXPECT_EQ(Favorites(), "");
    std::filesystem::path backup = FilePath();
    backup += ".backup-1";
    auto kept = Engine::AtomicFile::Read(backup);
    ASSERT_TRUE(kept);
    EXPECT_EQ(ValueOf(*kept, "favorites"), "[\"mine\"]");
    EXPECT_EQ(ValueOf(*kept, UserSettingsController::ACCOUNT_ID_KEY), std::string("\"") + USER_A + "\"");
    EXPECT_EQ(FileValue(UserSettingsController::ACCOUNT_ID_KEY), std::string("\"") + USER_B + "\"");

    player->Pause(true);
    Settle();
    // A's data went to A only (the save before the switch); B's upload holds none of it.
    for (const auto& upload : Uploads()) {
        if (upload.Header("Authorization") != "Bearer access-b") continue;
        EXPECT_EQ(ValueOf(UploadedText(upload), "favorites"), "[]");
    }
    // With no uploads the loop above would pass without checking anything, and back() on an empty
    // list is undefined. The last upload being B's shows that the loop did check one.
    ASSERT_FALSE(Uploads().empty());
    EXPECT_EQ(Uploads().back().Header("Authorization"), "Bearer access-b");
}

class BrokenCopyTests : public AccountSyncTests, public ::testing::WithParamInterface<const char*> {};

TEST_P(BrokenCopyTests, NeverReplacesTheLocalFile) {
    BuildWithLocalFavorite("mine");
    ServeAccount(USER_A, std::string(GetParam()));
    ASSERT_TRUE(SignIn());
    EXPECT_EQ(Favorites(), "mine;");
    EXPECT_EQ(FileValue("favorites"), "[\"mine\"]");
    EXPECT_TRUE(log.Contains("the account's settings cannot be read", Engine::LogLevel::Error));
    // The copy is the user's data: no part of it reaches the log.
    for (const char* piece : {"fromAcc", "not a settings", "\"x\"", "[1,"})
        EXPECT_FALSE(log.Contains(piece)) << piece;
}

// The four copies break in different ways: cut off inside a string, no object at all, a value
// without its type-and-value record, and a list that is never closed although the braces balance.
INSTANTIATE_TEST_SUITE_P(CutOrMalformed, BrokenCopyTests,
                         ::testing::Values("{\n\t\"favorites\" : {\"__type\" : \"x\", \"value\" : [\"fromAcc",
                                           "not a settings file", "{\"favorites\" : 5}",
                                           "{\"favorites\" : {\"__type\" : \"x\", \"value\" : [1,}}"));

TEST_F(AccountSyncTests, ADamagedLocalFileAtStartIsKeptAsideAndTheAccountsCopyTaken) {
    // Forty characters end inside the first record, after the letters va of its value key, so the
    // file starts well and then breaks off.
    const std::string cut = CopyWithFavorites("local").substr(0, 40);
    WriteFile(cut);
    // The token must be stored before Build, since the refresh at start is what signs the user in
    // here; SignIn is not called.
    Engine::Prefs::SetString(AccountManager::ACCESS_TOKEN, "access-1");
    ServeAccount(USER_A, CopyWithFavorites("fromAccount"));
    Build();  // the account manager refreshes the stored tokens when it starts
    ASSERT_TRUE(driver->RunUntil([&] { return LogIns() == 1; }, 300));
    EXPECT_EQ(events.front(), ApplicationUserEvent::WillLogIn);

    std::filesystem::path aside = FilePath();
    aside += ".bad-1";
    EXPECT_EQ(Engine::AtomicFile::Read(aside), cut);
    EXPECT_EQ(Favorites(), "fromAccount;");
    Settle();
    EXPECT_TRUE(Uploads().empty());
}

TEST_F(AccountSyncTests, AFileThatHadToBeSetAsideIsNotUploadedOverTheAccountsCopy) {
    Build();
    ServeAccount(USER_A, CopyWithFavorites("fromAccount"));
    ASSERT_TRUE(SignIn());
    // The file breaks on the device and is read again while the user is still set, as the
    // account's deletion flow does before it announces the deletion.
    WriteFile("{\n\t\"favorites\" : {\"__ty");
    // LogOut rereads without saving first, so the broken file is what gets loaded and the
    // favourites fall back to empty. The user is still set, which leaves an upload possible and
    // gives the check below its meaning.
    account->OnApplicationUserChanged.Raise(account->User(), ApplicationUserEvent::LogOut);
    EXPECT_EQ(Favorites(), "");

    player->Pause(true);
    Settle();
    EXPECT_TRUE(Uploads().empty());
    EXPECT_TRUE(log.Contains("the account's copy is kept", Engine::LogLevel::Warning));

    // The next refresh brings the account's copy back instead of uploading the reset file.
    ServeAccount(USER_A, CopyWithFavorites("fromAccount"), "access-3");
    // The account is the one already signed in, which would normally keep the device's file.
    // Because that file was reset after damage, the copy wins this time, and uploads work again
    // from the next pause.
    ASSERT_TRUE(SignIn());
    EXPECT_EQ(Favorites(), "fromAccount;");
    Settle();
    EXPECT_TRUE(Uploads().empty());
    player->Pause(true);
    ASSERT_TRUE(WaitForUploads(1));
    Settle();
    EXPECT_EQ(ValueOf(UploadedText(Uploads().back()), "favorites"), "[\"fromAccount\"]");
}

TEST_F(AccountSyncTests, UpdatedNoneAndDeletedSaveBeforeTheyReread) {
    const ApplicationUserEvent kinds[] = {ApplicationUserEvent::Updated, ApplicationUserEvent::None,
                                          ApplicationUserEvent::Deleted};
    Build();
    for (ApplicationUserEvent kind : kinds) {
        SCOPED_TRACE(static_cast<int>(kind));
        // The value differs for each kind, so a leftover from the previous round cannot pass. A
        // reread before the save would bring that older value back from the file.
        favorites->favorites = {"unsaved-" + std::to_string(static_cast<int>(kind))};
        account->OnApplicationUserChanged.Raise(nullptr, kind);
        EXPECT_EQ(Favorites(), "unsaved-" + std::to_string(static_cast<int>(kind)) + ";");
        EXPECT_EQ(FileValue("favorites"), "[\"unsaved-" + std::to_string(static_cast<int>(kind)) + "\"]");
    }
}

TEST_F(AccountSyncTests, AFailedUploadIsLoggedWithTheAnswer) {
    Build();
    ServeAccount(USER_A, std::nullopt);
    ASSERT_TRUE(SignIn());
    server.SetText("POST", SAVE_APP_DATA, "Server down", 500);
    player->Pause(true);
    Settle();
    EXPECT_TRUE(log.Contains("A: SaveSettings: Account upload error: Server down", Engine::LogLevel::Error));
}

TEST_F(AccountSyncTests, SignOutRereadsTheFile) {
    Build();
    ServeAccount(USER_A, CopyWithFavorites("fromAccount"));
    ASSERT_TRUE(SignIn());
    // This goes straight into the file while memory still holds fromAccount. A save at this point
    // would write the old list over it, so the result shows that LogOut rereads without saving.
    UserSettingsController::Save("favorites", std::vector<std::string>{"elsewhere"});
    account->OnApplicationUserChanged.Raise(nullptr, ApplicationUserEvent::LogOut);
    EXPECT_EQ(Favorites(), "elsewhere;");
}

}  // namespace

namespace {

using namespace SettingsTesting;

class SignOutSyncTests : public SettingsFixture {
protected:
    static constexpr const char* LOGOUT = "/api/auth/logout";

    // Leaves a signed-in user with a change that is in memory only, and with requests and events
    // cleared, so that what a test sees afterwards belongs to the sign-out.
    void SignInWithAChange() {
        Build();
        ServeAccount(USER_A, std::nullopt);
        ASSERT_TRUE(SignIn());
        Settle();
        server.ClearRequests();
        favorites->favorites = {"made-before-sign-out"};
        events.clear();
    }
    // The result stays empty when the callback does not come within the limit, which callers
    // assert before reading it. Settle then lets late requests arrive so that exact counts hold.
    std::optional<std::pair<bool, std::string>> SignOut() {
        std::optional<std::pair<bool, std::string>> outcome;
        account->LogOutUser([&](bool ok, std::string message) { outcome = std::make_pair(ok, std::move(message)); });
        driver->RunUntil([&] { return outcome.has_value(); }, 600);
        Settle();
        return outcome;
    }
};

TEST_F(SignOutSyncTests, TheSavedFileGoesUpOnceBeforeTheSignOut) {
    SignInWithAChange();
    server.SetText("POST", LOGOUT, "Bye");
    auto outcome = SignOut();
    ASSERT_TRUE(outcome);
    EXPECT_TRUE(outcome->first);

    auto requests = server.Requests();
    // Exactly two requests, in this order: the save pass uploads first, and the logout call
    // follows once that has been accepted.
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].path, SAVE_APP_DATA);
    EXPECT_EQ(ValueOf(UploadedText(requests[0]), "favorites"), "[\"made-before-sign-out\"]");
    EXPECT_EQ(requests[1].path, LOGOUT);
    EXPECT_EQ(events, (std::vector<ApplicationUserEvent>{ApplicationUserEvent::WillLogOut, ApplicationUserEvent::LogOut}));
    EXPECT_EQ(account->User(), nullptr);
    // The device keeps its file.
    EXPECT_EQ(FileValue("favorites"), "[\"made-before-sign-out\"]");
}

TEST_F(SignOutSyncTests, AFailedUploadKeepsTheUserSignedInWithTheChange) {
    SignInWithAChange();
    server.SetText("POST", SAVE_APP_DATA, "Storage full", 507);
    // The logout would succeed if it were called, so its absence below is due to the failed upload
    // alone. The caller gets the server's text as the message.
    server.SetText("POST", LOGOUT, "Bye");
    auto outcome = SignOut();
    ASSERT_TRUE(outcome);
    EXPECT_FALSE(outcome->first);
    EXPECT_EQ(outcome->second, "Storage full");
    EXPECT_EQ(Uploads().size(), 1u);
    EXPECT_TRUE(server.RequestsTo("POST", LOGOUT).empty());
    ASSERT_TRUE(account->User());
    EXPECT_EQ(favorites->favorites, std::vector<std::string>{"made-before-sign-out"});
}

TEST_F(SignOutSyncTests, ASessionTheServerEndsKeepsTheChangesOnTheDevice) {
    SignInWithAChange();
    // The refused upload leads to a token refresh, and the refusal of that ends the session. The
    // upload is not tried again, the access token goes, and file and memory keep the change.
    server.SetText("POST", SAVE_APP_DATA, "Unauthorized", 401);
    server.SetText("POST", REFRESH, "revoked", 401);
    controller->SaveSettings();
    ASSERT_TRUE(driver->RunUntil([&] { return account->User() == nullptr; }, 600));
    Settle();
    EXPECT_EQ(Uploads().size(), 1u);
    EXPECT_EQ(events, (std::vector<ApplicationUserEvent>{ApplicationUserEvent::WillLogOut, ApplicationUserEvent::LogOut}));
    EXPECT_EQ(FileValue("favorites"), "[\"made-before-sign-out\"]");
    EXPECT_EQ(favorites->favorites, std::vector<std::string>{"made-before-sign-out"});
    EXPECT_FALSE(TokenStore::HasAccessToken());
}

}  // namespace
