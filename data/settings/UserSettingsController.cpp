#include "data/settings/UserSettingsController.hpp"

#include <cstdint>
#include <exception>

#include "data/account/IAccountService.hpp"
#include "data/models/ApplicationUser.hpp"
#include "engine/core/AtomicFile.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Prefs.hpp"
#include "engine/settings/SettingsText.hpp"

namespace Orvalis::User {

using ApplicationManagement::ApplicationUserEvent;
using ApplicationManagement::AppDataResponseData;
using ApplicationManagement::IAccountService;
using Database::Models::ApplicationUser;

namespace {

bool IsBlank(std::string_view text) { return text.find_first_not_of(" \t\r\n\v\f") == std::string_view::npos; }

ApplicationUser* SignedInUser() {
    IAccountService* account = Engine::Service<IAccountService>::Get();
    return account ? account->User() : nullptr;
}

// Stands for an account id that could not be read: it matches no account.
constexpr const char* UNREADABLE_ACCOUNT_ID = "?";

// A fingerprint of a settings text (FNV-1a, 64 bits), so that a local preference can tell
// whether the file is still the one the account last received.
std::string Fingerprint(std::string_view text) {
    std::uint64_t hash = 14695981039346656037ULL;
    for (unsigned char c : text) {
        hash ^= c;
        hash *= 1099511628211ULL;
    }
    static const char* digits = "0123456789abcdef";
    std::string out(16, '0');
    for (int i = 15; i >= 0; --i, hash >>= 4) out[static_cast<std::size_t>(i)] = digits[hash & 15];
    return out;
}

}  // namespace

void UserSettingsController::Awake() {
    Instance = this;
    Engine::SettingsStore::Default().SetFileName(userPrefsFileName);
    for (const auto& component : Object()->Components())
        if (dynamic_cast<IUserSaveable*>(component.get())) saveables.emplace_back(component.get());
    for (IUserSaveable* saveable : Saveables()) saveable->Initialize();
}

std::vector<IUserSaveable*> UserSettingsController::Saveables() const {
    std::vector<IUserSaveable*> out;
    for (const auto& component : saveables)
        if (auto* saveable = dynamic_cast<IUserSaveable*>(component.Get())) out.push_back(saveable);
    return out;
}

void UserSettingsController::Start() {
    if (IAccountService* account = Engine::Service<IAccountService>::Get()) {
        account->ApplicationUserChangedEvent().Subscribe(this, &UserSettingsController::Instance_OnApplicationUserChanged);
        subscribedAccount_ = dynamic_cast<Engine::Component*>(account);
    }
    LoadSettings();
    // Changes the last run could not get to the account (the quit upload did not finish, the
    // app was killed) go up now when the user is already known; otherwise the sign-in of the
    // file's own account at this start uploads them.
    if (ApplicationUser* user = SignedInUser(); user && ChangedSinceLastUpload()) {
        Engine::Log::Info("A: LoadSettings: uploading changes not yet with the account", Object());
        Upload(*user);
    }
}

bool UserSettingsController::ChangedSinceLastUpload() {
    if (StoredAccountId().empty()) return false;
    std::optional<std::string> text = Engine::SettingsStore::Default().LoadRawString();
    return text && Engine::Prefs::GetString(UPLOADED_FINGERPRINT_PREF) != Fingerprint(*text);
}

void UserSettingsController::OnDestroy() {
    if (subscribedAccount_)
        if (IAccountService* account = Engine::Service<IAccountService>::Get())
            account->ApplicationUserChangedEvent().Unsubscribe(this,
                                                               &UserSettingsController::Instance_OnApplicationUserChanged);
    if (Instance == this) Instance = nullptr;
}

void UserSettingsController::OnApplicationPause(bool paused) {
    if (paused) SaveSettings();
}

void UserSettingsController::OnApplicationQuit() { SaveSettings(); }

void UserSettingsController::SaveSettings() {
    if (!SaveFile()) return;
    if (ApplicationUser* user = SignedInUser()) Upload(*user);
}

bool UserSettingsController::SaveFile() {
    Engine::Log::Info("A: SaveSettings");
    Engine::SettingsStore& store = Engine::SettingsStore::Default();
    ApplicationUser* user = SignedInUser();

    // One write for the whole pass; a failure in the middle leaves the old file.
    store.BeginBatch();
    if (auto error = store.Save<std::string>(VERSION_KEY, appVersion))
        Engine::Log::Error("A: SaveSettings: " + *error, Object());
    for (IUserSaveable* saveable : Saveables()) {
        try {
            saveable->OnSaveUserSettings();
        } catch (...) {
            Engine::Log::Error("A: SaveSettings: a saveable failed", Object());
        }
    }
    if (user && !holdUploads_) store.Save<std::string>(ACCOUNT_ID_KEY, user->Id.ToString());
    if (auto error = store.EndBatch()) {
        Engine::Log::Error("A: SaveSettings: " + *error, Object());
        return false;
    }
    return true;
}

void UserSettingsController::HandOverForSignOut(ApplicationUser* user) {
    bool saved = SaveFile();
    if (!user) return;
    // The account manager uploads this text before it signs out. A file that could not be
    // written, or one restarted from defaults, is not to replace the account's copy.
    user->SavedAppData = saved && !holdUploads_ ? Engine::SettingsStore::Default().LoadRawString() : std::nullopt;
}

void UserSettingsController::Upload(ApplicationUser& user) {
    if (holdUploads_) {
        Engine::Log::Warning("A: SaveSettings: the settings on this device were reset; the account's copy is kept",
                             Object());
        return;
    }
    IAccountService* account = Engine::Service<IAccountService>::Get();
    if (!account) return;
    std::optional<std::string> text = Engine::SettingsStore::Default().LoadRawString();
    user.SavedAppData = text;
    std::string fingerprint = text ? Fingerprint(*text) : std::string();
    account->SaveAppData(std::move(text), [fingerprint](AppDataResponseData response) {
        if (response.IsSuccess) {
            // The file as it went up is the account's now; a later change differs from it.
            if (!fingerprint.empty()) Engine::Prefs::SetString(UPLOADED_FINGERPRINT_PREF, fingerprint);
            Engine::Log::Info("A: SaveSettings: Account upload success!");
        } else
            Engine::Log::Error("A: SaveSettings: Account upload error: " + response.Message);
    });
}

void UserSettingsController::LoadSettings() {
    Engine::Log::Info("A: LoadSettings");
    Engine::SettingsStore& store = Engine::SettingsStore::Default();
    SetAsideUnreadableFile();
    if (!store.FileExists()) {
        if (auto error = store.Save<std::string>(VERSION_KEY, appVersion))
            Engine::Log::Error("A: LoadSettings: " + *error, Object());
    }
    for (IUserSaveable* saveable : Saveables()) {
        try {
            saveable->OnLoadUserSettings();
        } catch (...) {
            Engine::Log::Error("A: LoadSettings: a saveable failed", Object());
        }
    }
}

void UserSettingsController::SetAsideUnreadableFile() {
    Engine::SettingsStore& store = Engine::SettingsStore::Default();
    if (!store.FileExists()) return;
    std::optional<std::string> text = store.LoadRawString();
    std::string reason = "it cannot be read";
    if (text) {
        auto members = Engine::SettingsText::SplitTopLevel(*text);
        if (members) return;
        reason = members.Error();
    }
    std::filesystem::path aside = Engine::AtomicFile::KeepAside(store.FilePath());
    store.Invalidate();
    holdUploads_ = true;
    if (aside.empty()) {
        Engine::Log::Error("A: LoadSettings: the settings file is damaged (" + reason + ") and could not be moved aside",
                           Object());
        return;
    }
    Engine::Log::Warning("A: LoadSettings: the settings file is damaged (" + reason + "); kept as " + aside.string() +
                             " and started anew",
                         Object());
}

void UserSettingsController::StartFreshFile(std::string_view tag) {
    Engine::SettingsStore& store = Engine::SettingsStore::Default();
    if (store.FileExists()) {
        std::filesystem::path aside = Engine::AtomicFile::KeepAside(store.FilePath(), tag);
        store.Invalidate();
        if (aside.empty()) {
            // Nothing may be written over a file that could not be set aside.
            Engine::Log::Error("A: LoadSettings: the settings of another account could not be moved aside", Object());
            holdUploads_ = true;
            return;
        }
        Engine::Log::Info("A: LoadSettings: the settings of another account were kept as " + aside.string());
    }
    if (auto error = store.Save<std::string>(VERSION_KEY, appVersion))
        Engine::Log::Error("A: LoadSettings: " + *error, Object());
}

std::string UserSettingsController::StoredAccountId() {
    auto id = Engine::SettingsStore::Default().Load<std::string>(ACCOUNT_ID_KEY, std::string());
    return id ? std::move(id).Value() : std::string(UNREADABLE_ACCOUNT_ID);
}

void UserSettingsController::RememberAccount(const ApplicationUser& user) {
    if (auto error = Engine::SettingsStore::Default().Save<std::string>(ACCOUNT_ID_KEY, user.Id.ToString()))
        Engine::Log::Error("A: LoadSettings: " + *error, Object());
}

bool UserSettingsController::IsSettingsText(std::string_view text, std::string* error) {
    auto members = Engine::SettingsText::SplitTopLevel(text);
    if (!members) {
        if (error) *error = members.Error();
        return false;
    }
    for (const auto& member : *members) {
        auto value = Engine::SettingsText::Parse(member.valueText);
        if (!value || !value->is_object() || !value->contains("value")) {
            if (error) *error = "the key \"" + member.key + "\" " + (value ? "has no value" : "is damaged: " + value.Error());
            return false;
        }
    }
    return true;
}

void UserSettingsController::Instance_OnApplicationUserChanged(ApplicationUser* user, ApplicationUserEvent userEvent) {
    switch (userEvent) {
        case ApplicationUserEvent::WillLogIn:
            userBeforeLogIn_ = user ? std::optional<Engine::Guid>(user->Id) : std::nullopt;
            // Before a token refresh the old token is spent: the upload follows at its LogIn.
            SaveFile();
            break;
        case ApplicationUserEvent::WillLogOut:
            HandOverForSignOut(user);
            break;
        case ApplicationUserEvent::LogIn:
            OnLogIn(user);
            break;
        case ApplicationUserEvent::LogOut:
            LoadSettings();
            break;
        case ApplicationUserEvent::Updated:
        case ApplicationUserEvent::None:
        case ApplicationUserEvent::Deleted:
            // What the saveables hold in memory goes into the file before it is read again.
            SaveSettings();
            LoadSettings();
            break;
    }
}

void UserSettingsController::OnLogIn(ApplicationUser* user) {
    // A sign-in of the account the file was last synchronised with (the silent sign-in at
    // start names nobody in WillLogIn) is that account's own newer state: like a refresh.
    bool refresh = user && ((userBeforeLogIn_ && *userBeforeLogIn_ == user->Id) || StoredAccountId() == user->Id.ToString());
    userBeforeLogIn_.reset();
    if (!user) {
        LoadSettings();
        return;
    }
    if (refresh && !holdUploads_) {
        // The refresh answer carries the account's copy from before this device's last upload:
        // the device's file is the newer one, so it goes up instead.
        SaveSettings();
        return;
    }

    Engine::SettingsStore& store = Engine::SettingsStore::Default();
    // Decide on the file as it can be read: a damaged one is set aside first.
    SetAsideUnreadableFile();
    const std::string copy = user->SavedAppData.value_or("");
    bool copyDamaged = false;
    if (!IsBlank(copy)) {
        if (IsSettingsText(copy)) {
            if (auto error = store.SaveRaw(copy)) {
                Engine::Log::Error("A: LoadSettings: the account's settings could not be written: " + *error, Object());
            } else {
                holdUploads_ = false;
                RememberAccount(*user);
                LoadSettings();
                return;
            }
        } else {
            // The reason quotes parts of the file, and the account's copy is the user's data:
            // the log only says that it could not be read.
            Engine::Log::Error("A: LoadSettings: the account's settings cannot be read; the settings on this device are kept",
                               Object());
        }
        copyDamaged = true;
    }

    // No copy to take: the device's file goes with this account, unless another account's
    // data is in it; data made while nobody was signed in has no owner and goes along.
    // A blank copy holds nothing to protect; a damaged one is kept until a readable one comes.
    if (!copyDamaged) holdUploads_ = false;
    std::string owner = StoredAccountId();
    if (!owner.empty() && owner != user->Id.ToString()) StartFreshFile("backup");
    if (!holdUploads_) RememberAccount(*user);
    LoadSettings();
}

}  // namespace Orvalis::User
