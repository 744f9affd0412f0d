/*
 * Builds a scene whose settings, account events and uploads a test can follow from start to
 * finish. Build must come first, as it fills the component pointers the other helpers use.
 * ServeAccount then scripts the refresh answer, SignIn drives the account manager until LogIn
 * lands in the shared event list, and the upload helpers read what the server recorded. The file
 * helpers look at the disk itself, so a test can compare the file, the upload and the components
 * with one another.
 */
#pragma once
// The settings controller with every saveable of the app on its object, the backend client and
// the account manager, against a loopback server that stands in for the account API
// ("/auth/refresh", "/user/save-app-data"). Sign-ins go through the account manager's token
// refresh, which raises WillLogIn and LogIn as a sign-in does.
#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "account/manager/AccountManager.hpp"
#include "account/manager/TokenStore.hpp"
#include "data/backend/BackendFixture.hpp"
#include "data/settings/UserSettingsController.hpp"
#include "engine/core/AtomicFile.hpp"
#include "engine/core/Paths.hpp"
#include "engine/core/Prefs.hpp"
#include "engine/net/WebRequest.hpp"
#include "engine/settings/SettingsText.hpp"
#include "modules/catalogs/favorites/CatalogsFavoritesManager.hpp"
#include "modules/invoices/data/InvoicesDataManager.hpp"
#include "modules/loyalty/favorites/LoyaltyFavoritesManager.hpp"
#include "modules/offers/favorites/OffersFavoritesManager.hpp"
#include "modules/promotions/favorites/FavoritesManager.hpp"
#include "modules/promotions/favorites/PromotionsFavoritesManager.hpp"
#include "modules/promotions/tags/TagsManager.hpp"
#include "modules/working_hours/favorites/WorkingHoursFavoritesManager.hpp"
#include "shell/settings/FontSizeManager.hpp"
#include "userdata/inbox/ApplicationFavoritesManager.hpp"
#include "userdata/notifications/NotificationsManager.hpp"

namespace SettingsTesting {

using Orvalis::ApplicationManagement::AccountManager;
using Orvalis::ApplicationManagement::TokenStore;
using Orvalis::ApplicationManagement::ApplicationUserEvent;
using Orvalis::Database::Models::ApplicationUser;
using Orvalis::User::UserSettingsController;

inline constexpr const char* USER_A = "aaaaaaaa-0000-4000-8000-000000000001";
inline constexpr const char* USER_B = "bbbbbbbb-0000-4000-8000-000000000002";
inline constexpr const char* SAVE_APP_DATA = "/api/user/save-app-data";
inline constexpr const char* REFRESH = "/api/auth/refresh";

class SettingsFixture : public Testing::BackendFixture {
protected:
    // Uploads get an answer from the start, but a refresh has none until ServeAccount is called,
    // so that call belongs before SignIn.
    SettingsFixture() { server.SetText("POST", SAVE_APP_DATA, "Ok"); }

    // The scene as the app builds it; the first frame runs the controller's load pass.
    // `beforeSaveables` adds components to the settings object ahead of the app's saveables.
    template <class F>
    void Build(F beforeSaveables) {
        MakeClient();
        {
            // Components are held until this scope closes, so the version and every saveable are
            // in place before the saveables are initialised.
            Engine::BuildScope scope;
            Engine::SceneObject* settings = MakeObject("UserSettings");
            controller = settings->AddComponent<UserSettingsController>();
            controller->appVersion = "2.0.0";
            // The passes follow the order of the components, so a saveable added here is loaded
            // and saved ahead of the app's own.
            beforeSaveables(*settings);
            settings->AddComponent<Orvalis::User::ApplicationFavoritesManager>();
            settings->AddComponent<Orvalis::User::CatalogsFavoritesManager>();
            favorites = settings->AddComponent<Orvalis::User::FavoritesManager>();
            settings->AddComponent<Orvalis::User::FontSizeManager>();
            settings->AddComponent<Orvalis::User::InvoicesDataManager>();
            settings->AddComponent<Orvalis::User::LoyaltyFavoritesManager>();
            settings->AddComponent<Orvalis::User::Management::Notifications::NotificationsManager>();
            settings->AddComponent<Orvalis::User::OffersFavoritesManager>();
            settings->AddComponent<Orvalis::UI::Views::Promotions::PromotionsFavoritesManager>();
            settings->AddComponent<Orvalis::User::TagsManager>();
            settings->AddComponent<Orvalis::WorkingHours::WorkingHoursFavoritesManager>();
            account = MakeObject("AccountManager")->AddComponent<AccountManager>();
        }
        // Subscribed after the scope closes but before the first frame, so events raised from that
        // frame on are recorded in order.
        account->OnApplicationUserChanged.Subscribe(account, [this](ApplicationUser*, ApplicationUserEvent e) {
            events.push_back(e);
        });
        driver->Step(1);
    }
    void Build() {
        Build([](Engine::SceneObject&) {});
    }

    std::filesystem::path FilePath() const { return Engine::Paths::PersistentDataPath() / "UserPrefs.orvalis"; }
    // A failed read gives "", so a missing file and an empty one look the same here.
    std::string FileText() const { return Engine::AtomicFile::Read(FilePath()).value_or(""); }
    // Goes past the settings store. For the text to be what the first load pass reads, call it
    // before Build, which runs that pass.
    void WriteFile(const std::string& text) const {
        std::filesystem::create_directories(FilePath().parent_path());
        // Write returns an error that tests false on success. A failed ASSERT leaves this helper
        // but not the calling test.
        ASSERT_FALSE(Engine::AtomicFile::Write(FilePath(), text, 0600));
    }
    // The members of a settings text, key -> its "value" written out compactly.
    static std::vector<std::pair<std::string, std::string>> Values(const std::string& text) {
        // A vector and not a map, so the order of the members and a repeated key stay visible to
        // the test.
        std::vector<std::pair<std::string, std::string>> out;
        auto members = Engine::SettingsText::SplitTopLevel(text);
        EXPECT_TRUE(members) << members.Error();
        if (!members) return out;
        for (const auto& member : *members) {
            auto parsed = Engine::SettingsText::Parse(member.valueText);
            EXPECT_TRUE(parsed && parsed->contains("value")) << member.key;
            // A member without "value" fails the check above but still goes in with "", so the
            // list keeps its length. A text {"k":{"value":3}} gives the one pair k, 3.
            out.emplace_back(member.key, parsed && parsed->contains("value") ? Compact((*parsed)["value"]) : "");
        }
        return out;
    }
    // Takes out spaces inside strings as well: the value "a b" becomes "ab" within its quotes.
    // Expected values have to be written the same way.
    static std::string Compact(const Engine::JsonValue& value) {
        std::string text = Engine::SettingsText::Write(value, 0);
        std::string out;
        for (char c : text)
            if (c != '\n' && c != '\t' && c != ' ') out += c;
        return out;
    }
    // The first member with the key wins. No value means the key is absent, while "" means it is
    // there without a "value".
    static std::optional<std::string> ValueOf(const std::string& text, const std::string& key) {
        for (auto& [k, v] : Values(text))
            if (k == key) return v;
        return std::nullopt;
    }
    // Reads the disk on each call, so it shows what was really written and not what the store
    // holds in memory.
    std::optional<std::string> FileValue(const std::string& key) const { return ValueOf(FileText(), key); }

    // The refresh answer: a new token pair and the user with its copy of the settings.
    void ServeAccount(const std::string& userId, std::optional<std::string> savedAppData,
                      const std::string& accessToken = "access-2") {
        Engine::JsonValue user = {{"Id", userId}, {"Email", "ana@example.invalid"}};
        // The settings travel as a JSON string, not as nested JSON. No value becomes null, which
        // stays distinct from an empty text.
        user["SavedAppData"] = savedAppData ? Engine::JsonValue(*savedAppData) : Engine::JsonValue(nullptr);
        // The refresh token is derived from the access token: "access-2" comes with
        // "refresh-access-2". Pass another access token to tell a later answer from an earlier
        // one.
        Engine::JsonValue reply = {{"JwtToken", {{"AccessToken", accessToken}, {"RefreshToken", "refresh-" + accessToken}}},
                                   {"User", user}};
        server.SetJson("POST", REFRESH, reply.dump());
    }
    // A sign-in (or, with the same user signed in, a token refresh); true once LogIn came.
    bool SignIn() {
        // Stored tokens are kept, so a second call refreshes with the pair the last answer left.
        if (!TokenStore::HasAccessToken()) TokenStore::Save({"access-1", "refresh-1"});
        // Counted before the call, so an earlier LogIn cannot satisfy the wait: with one already
        // recorded, the wait needs a second.
        std::size_t logIns = LogIns();
        account->LogInUsingStoredTokens(nullptr, false);
        bool signedIn = driver->RunUntil([&] { return LogIns() > logIns; }, 300);
        if (!signedIn) {
            std::string lines;
            for (const auto& line : log.Lines()) lines += line.text + "\n";
            // Marks the test as failed without ending it. The false result lets the caller stop.
            ADD_FAILURE() << "no sign-in; log:\n" << lines;
        }
        return signedIn;
    }
    std::size_t LogIns() const { return static_cast<std::size_t>(std::count(events.begin(), events.end(), ApplicationUserEvent::LogIn)); }

    std::vector<Testing::RecordedRequest> Uploads() const { return server.RequestsTo("POST", SAVE_APP_DATA); }
    std::size_t Refreshes() const { return server.RequestsTo("POST", REFRESH).size(); }
    // The settings text carried by an upload.
    static std::string UploadedText(const Testing::RecordedRequest& request) {
        // The false argument makes the parser return a discarded value instead of throwing. That
        // is no object, so a broken body ends as "", as does one without a text in Data.
        auto body = Engine::JsonValue::parse(request.body, nullptr, false);
        return body.is_object() && body["Data"].is_string() ? body["Data"].get<std::string>() : "";
    }
    // The count is the total since the server started recording, not the number of further
    // uploads.
    bool WaitForUploads(std::size_t count) {
        return driver->RunUntil([&] { return Uploads().size() >= count; }, 300);
    }
    // Lets the requests in flight end and their callbacks run.
    void Settle() {
        // With nothing in flight this is true at once, so an upload that has yet to start must
        // first be awaited with WaitForUploads.
        EXPECT_TRUE(driver->RunUntil([] { return Engine::WebRequest::ActiveTransfers() == 0; }, 300));
        driver->Step(2);
    }

    // Null until Build has run.
    UserSettingsController* controller = nullptr;
    Orvalis::User::FavoritesManager* favorites = nullptr;
    AccountManager* account = nullptr;
    std::vector<ApplicationUserEvent> events;
};

}  // namespace SettingsTesting
