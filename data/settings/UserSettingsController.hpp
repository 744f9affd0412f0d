#pragma once
// Owns the settings file "UserPrefs.orvalis": keeps the saveables on its own screen object and
// runs the save pass (pause, quit, before a sign-in, refresh or sign-out) and the load pass
// (start, after a sign-in or sign-out) over them. While a user is signed in each save pass also
// uploads the whole file as the account's app data; a sign-in takes the account's copy.
//
// The file remembers the account it was last synchronised with (ACCOUNT_ID_KEY), so one
// account's data never goes to another: a different account with no copy of its own starts
// from a fresh file and the old one is kept aside. A token refresh of the account already
// signed in, and a sign-in of the account the file names (the silent one at start), keep the
// device's file and upload it. A file changed since its last completed upload is uploaded at
// the next start. A copy or a local file that does not parse
// never replaces anything, and a local file that had to be set aside is not uploaded over the
// account's copy. WillLogIn and WillLogOut save without uploading: before a token refresh the
// old token is spent (the upload follows at LogIn), and before a sign-out the account manager
// uploads the handed-over file itself and waits for it.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/account/ApplicationUserEvent.hpp"
#include "data/settings/IUserSaveable.hpp"
#include "data/settings/SettingsKeyError.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "engine/device/Application.hpp"
#include "engine/json/Guid.hpp"
#include "engine/settings/SettingsStore.hpp"

namespace Orvalis::Database::Models {
class ApplicationUser;
}

namespace Orvalis::User {

class UserSettingsController : public Engine::Component {
public:
    static inline Engine::Ref<UserSettingsController> Instance;

    static constexpr const char* VERSION_KEY = "Version";
    // Id of the account the file was last synchronised with; absent while it never was.
    static constexpr const char* ACCOUNT_ID_KEY = "SyncedAccountId";
    // Local preference: fingerprint of the file as the last completed upload carried it.
    static constexpr const char* UPLOADED_FINGERPRINT_PREF = "SettingsUploadedFingerprint";

    // Set on the scene.
    std::string userPrefsFileName = Engine::SettingsStore::DEFAULT_FILE_NAME;
    std::string appVersion = Engine::Application::Version();

    // The value under `key`, or `defaultValue` when the file or the key does not exist.
    // Throws SettingsKeyError when the stored value cannot be read as T.
    template <class T>
    static T Load(const std::string& key, T defaultValue) {
        auto result = Engine::SettingsStore::Default().Load<T>(key, std::move(defaultValue));
        if (!result) throw SettingsKeyError(result.Error());
        return std::move(result).Value();
    }
    // Stores `value` under `key`; other keys stay as they are. Outside a save pass the file is
    // written at once. Throws SettingsKeyError when the file could not be written (it is then
    // as it was).
    template <class T>
    static void Save(const std::string& key, const T& value) {
        if (auto error = Engine::SettingsStore::Default().Save<T>(key, value)) throw SettingsKeyError(*error);
    }

    // Writes every saveable's keys (the file once), then uploads it while a user is signed in.
    void SaveSettings();
    // Reads every saveable's keys; creates the file with "Version" when there is none.
    void LoadSettings();
    void Instance_OnApplicationUserChanged(Database::Models::ApplicationUser* user,
                                           ApplicationManagement::ApplicationUserEvent userEvent);

    // The saveables in pass order; a destroyed one is left out.
    std::vector<IUserSaveable*> Saveables() const;

    // Whether `text` is a whole settings file: an object of members that each parse as
    // {"__type", "value"}. `error` says why not.
    static bool IsSettingsText(std::string_view text, std::string* error = nullptr);

    // Component
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

private:
    // The save pass without the upload; false when the file could not be written.
    bool SaveFile();
    // Before a sign-out: the file saved and its text stored as the user's SavedAppData, which
    // the account manager uploads itself before it signs out.
    void HandOverForSignOut(Database::Models::ApplicationUser* user);
    void OnLogIn(Database::Models::ApplicationUser* user);
    void Upload(Database::Models::ApplicationUser& user);
    // Whether the file of a synchronised account differs from what its last completed upload
    // carried.
    bool ChangedSinceLastUpload();
    // A file that cannot be read at all is renamed and replaced by a new one.
    void SetAsideUnreadableFile();
    // The file is kept aside under `tag` and a new one with only "Version" begins.
    void StartFreshFile(std::string_view tag);
    std::string StoredAccountId();
    void RememberAccount(const Database::Models::ApplicationUser& user);

    std::vector<Engine::Ref<Engine::Component>> saveables;
    Engine::Ref<Engine::Component> subscribedAccount_;
    // Account signed in when the last WillLogIn came: the same one at LogIn is a token refresh.
    std::optional<Engine::Guid> userBeforeLogIn_;
    // The local file was set aside and restarted from defaults: uploading it would wipe the
    // account's copy, so uploads wait until the account's copy has been taken.
    bool holdUploads_ = false;
};

}  // namespace Orvalis::User
