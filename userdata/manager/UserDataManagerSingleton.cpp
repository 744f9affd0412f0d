/*
 * Keeps the current custom user data in a dictionary and posts the values that differ from those
 * last posted, which the local preferences remember. Favourites sources, shopping list tags and
 * other callers feed SetCustomUserData, which updates the dictionary and starts the send routine
 * unless it is running. The routine posts the changes, records them in the preferences only after
 * a success, waits, and starts another round while changes remain. InitializeCustomUserData has to
 * run first, since earlier values are ignored. Opened notifications are collected in a list and
 * posted by a routine of their own.
 */
#include "userdata/manager/UserDataManagerSingleton.hpp"

#include <unicode/unistr.h>

#include <algorithm>
#include <nlohmann/json.hpp>

#include "data/controller/BackendConfig.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Prefs.hpp"
#include "userdata/manager/Constants.hpp"
#include "userdata/push/FirebaseCloudMessagingManagerSingleton.hpp"

namespace Orvalis::UserData {

using FirebaseCloudMessaging::FirebaseCloudMessagingManagerSingleton;

namespace {

// A static inside a function is created on first use, so a source can be added during static
// initialization too. The list belongs to the process, not to one manager.
std::vector<CustomUserDataSource>& Sources() {
    static std::vector<CustomUserDataSource> sources;
    return sources;
}

// ICU lowercases by Unicode rules, so "Č" becomes "č"; a byte-by-byte conversion would miss
// letters outside ASCII.
std::string Lower(const std::string& text) {
    std::string out;
    icu::UnicodeString::fromUTF8(text).toLower().toUTF8String(out);
    return out;
}

std::string Flag(bool value) { return value ? "True" : "False"; }

// A local-preferences value as it was last posted; nothing when none was.
std::optional<std::string> Posted(const std::string& key) {
    // The key test tells a value that was never posted from one that was posted as empty text.
    if (!Engine::Prefs::HasKey(key)) return std::nullopt;
    return Engine::Prefs::GetString(key);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Certificate pin

UserDataManagerSingleton::AcceptAllCertificatesSignedWithASpecificKeyHandler::AcceptAllCertificatesSignedWithASpecificKeyHandler(
    std::string publicKeySha256)
    : publicKeySha256_(std::move(publicKeySha256)) {
    // ValidateCertificate compares the texts exactly, so the configured hash is lowercased once
    // here. The unsigned char parameter matters, because std::tolower is undefined for negative
    // values.
    std::transform(publicKeySha256_.begin(), publicKeySha256_.end(), publicKeySha256_.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
}

bool UserDataManagerSingleton::AcceptAllCertificatesSignedWithASpecificKeyHandler::ValidateCertificate(
    const Engine::CertInfo& certificateData) const {
    // No key configured: nothing can match it.
    return !publicKeySha256_.empty() && certificateData.publicKeySha256 == publicKeySha256_;
}

// ---------------------------------------------------------------------------------------------
// Sources and the join rule

void UserDataManagerSingleton::AddSource(CustomUserDataSource source) { Sources().push_back(std::move(source)); }

void UserDataManagerSingleton::ClearSources() { Sources().clear(); }

// The separator goes only between items: 3, 7 and 12 with ";" give "3;7;12". An empty list gives
// "null", the value most keys start with, so emptying a list that was posted earlier shows up as a
// change.
std::string UserDataManagerSingleton::IntListToString(const std::vector<int>& intList, const std::string& separator) {
    if (intList.empty()) return Constants::CUSTOM_USER_DATA_DEFAULT_VALUE;
    std::string out;
    for (std::size_t i = 0; i < intList.size(); ++i) {
        out += std::to_string(intList[i]);
        if (i + 1 < intList.size()) out += separator;
    }
    return out;
}

std::string UserDataManagerSingleton::StringListToString(const std::vector<std::string>& stringList,
                                                         const std::string& separator) {
    if (stringList.empty()) return Constants::CUSTOM_USER_DATA_DEFAULT_VALUE;
    std::string out;
    for (std::size_t i = 0; i < stringList.size(); ++i) {
        if (stringList[i].empty()) continue;
        out += stringList[i];
        if (i + 1 < stringList.size()) out += separator;
    }
    return out;
}

// ---------------------------------------------------------------------------------------------
// Lifecycle

void UserDataManagerSingleton::Awake() {
    // A second manager gives way here before it can replace Instance or the registered tags
    // listener.
    if (Instance && Instance.Get() != this) {
        Engine::Destroy(Object());
        return;
    }
    Instance = this;
    Engine::Service<IShoppingListTagsListener>::Provide(this);
}

void UserDataManagerSingleton::ApplyConfiguration() {
    const auto& config = Database::Controller::BackendConfig::Applied();
    // Values that are already set win, and the configuration fills only the empty ones. Without
    // both the backend address and the data route, the send routine posts nothing.
    if (_fcmBackendURL.empty() && config.pushBackendUrl) _fcmBackendURL = *config.pushBackendUrl;
    if (_userDataChangeRoute.empty() && config.pushUserDataRoute) _userDataChangeRoute = *config.pushUserDataRoute;
    if (_userNotificationOpenRoute.empty() && config.pushNotificationOpenRoute)
        _userNotificationOpenRoute = *config.pushNotificationOpenRoute;
    if (_certificatePublicKeySha256.empty() && config.pushCertificatePin)
        _certificatePublicKeySha256 = *config.pushCertificatePin;
}

void UserDataManagerSingleton::Start() {
    // Keeps a duplicate that Awake has turned away from loading data or attaching to the sources.
    if (Instance.Get() != this) return;
    ApplyConfiguration();
    // This must come before the listeners: attaching them reads each source at once, and
    // SetCustomUserData drops values until started_ is set.
    InitializeCustomUserData();
    StartRoutine(SetUserTypeLater(), "SetUserType");
    InitializeDataChangeListeners(true);
}

void UserDataManagerSingleton::OnDestroy() {
    DeinitializeDataChangeListeners();
    if (Instance.Get() == this) Instance = nullptr;
}

void UserDataManagerSingleton::OnApplicationPause(bool paused) {
    // A pause or resume that arrives before Start has loaded the dictionary is ignored; Start
    // attaches the listeners itself.
    if (!started_) return;
    // The sources are detached during a pause. Resuming attaches them again and rereads every
    // list, which picks up changes made in between.
    if (paused) DeinitializeDataChangeListeners();
    else InitializeDataChangeListeners(true);
}

void UserDataManagerSingleton::InitializeCustomUserData() {
    _customUserDataDictionary.clear();
    // Each key starts from its last posted value, or from its default if there is none. The
    // dictionary itself is not saved, so a change that was never posted does not survive a restart
    // here; rereading the sources brings back the favourites.
    for (const auto& [key, value] : Constants::CUSTOM_USER_DATA_DEFAULT_DATA_DICTIONARY())
        _customUserDataDictionary[key] = Posted(key).value_or(value);
    started_ = true;
}

Engine::Routine UserDataManagerSingleton::SetUserTypeLater() {
    co_await Engine::WaitSeconds(2);
    SetUserType();
}

void UserDataManagerSingleton::SetUserType() {
    SetCustomUserData(Constants::CUSTOM_USER_DATA_USERTYPE_KEY,
                      _debugBuild ? Constants::CUSTOM_USER_DATA_USERTYPE_DEBUG : Constants::CUSTOM_USER_DATA_DEFAULT_VALUE);
}

// ---------------------------------------------------------------------------------------------
// Listeners

void UserDataManagerSingleton::InitializeDataChangeListeners(bool overrideSetFavorites) {
    // Start and resume both come here, and the flag keeps a second call from attaching the same
    // sources again.
    if (_listenersSetup) return;
    _listenersSetup = true;
    for (const CustomUserDataSource& source : Sources()) {
        if (!source.exists || !source.exists()) continue;
        // The source keeps the callback beyond this loop, so it captures a Ref and its own copy of
        // the key, and tests the Ref before each use.
        Engine::Ref<UserDataManagerSingleton> self(this);
        std::string key = source.key;
        std::vector<Engine::Connection> connections = source.attach([self, key] {
            if (self) self->SourceChanged(key);
        });
        attached_.push_back({key, std::move(connections)});
        // Reading after attaching leaves no gap in which a change could be missed.
        if (overrideSetFavorites) SourceChanged(key);
    }
}

// Connections are matched to their source by key and detached only while its favourites manager
// exists. The records are cleared in either case, so the next attach starts from an empty list.
void UserDataManagerSingleton::DeinitializeDataChangeListeners() {
    for (const Attached& attached : attached_) {
        for (const CustomUserDataSource& source : Sources())
            if (source.key == attached.key && source.exists && source.exists() && source.detach)
                source.detach(attached.connections);
    }
    attached_.clear();
    _listenersSetup = false;
}

// The first usable source with this key supplies the value and ends the search; a further source
// under the same key would be passed over.
void UserDataManagerSingleton::SourceChanged(const std::string& key) {
    for (const CustomUserDataSource& source : Sources()) {
        if (source.key != key || !source.exists || !source.exists() || !source.read) continue;
        std::string value = source.read();
        if (value != GetCurrentCustomUserDataValue(key)) SetCustomUserData(key, value);
        return;
    }
}

void UserDataManagerSingleton::PromoShoppingListViewTagsChanged(const std::vector<std::string>& tags,
                                                                const std::string& separator) {
    std::vector<std::string> lower;
    lower.reserve(tags.size());
    for (const std::string& tag : tags) lower.push_back(Lower(tag));
    // An empty separator falls back to ";". The tags "Kruh" and "Ulje" become "kruh;ulje", and
    // because they are lowercased before the comparison, a difference in case alone starts no
    // post.
    std::string value = StringListToString(lower, separator.empty() ? ";" : separator);
    if (value != GetCurrentCustomUserDataValue(Constants::CUSTOM_USER_DATA_SHOPPING_LIST_TAGS_KEY))
        SetCustomUserData(Constants::CUSTOM_USER_DATA_SHOPPING_LIST_TAGS_KEY, value);
}

// ---------------------------------------------------------------------------------------------
// Values

std::string UserDataManagerSingleton::GetCurrentCustomUserDataValue(const std::string& key) const {
    // An unknown key gives empty text, which differs from the "null" of a known key without a
    // value.
    auto it = _customUserDataDictionary.find(key);
    return it == _customUserDataDictionary.end() ? "" : it->second;
}

void UserDataManagerSingleton::SetCustomUserData(const std::string& dataKey, const std::string& dataValue) {
    if (!started_) return;
    auto it = _customUserDataDictionary.find(dataKey);
    // Only keys from the default list are accepted; the dictionary never grows here.
    if (it == _customUserDataDictionary.end()) {
        if (_logDebug) Engine::Log::Warning("Custom User Data Dictionary doesn't contain key: " + dataKey, Object());
        return;
    }
    // The debug user type passes even when it is already set, so setting it asks for a send each
    // time. GetChangedCustomUserData makes the same exception.
    bool debugType = dataKey == Constants::CUSTOM_USER_DATA_USERTYPE_KEY && dataValue == Constants::CUSTOM_USER_DATA_USERTYPE_DEBUG;
    if (!debugType && it->second == dataValue) {
        if (_logDebug)
            Engine::Log::Warning("Custom User Data Dictionary key: " + dataKey + " value is already set to value: " + dataValue,
                                 Object());
        return;
    }
    it->second = dataValue;
    if (_logDebug) Engine::Log::Info("Custom User Data Dictionary updated! " + dataKey + "=" + dataValue, Object());
    // The new value is in the dictionary before the send is requested. If a round is already
    // running, this call does nothing and the check at the end of that round finds the change.
    StartCustomUserDataSendProcess();
}

void UserDataManagerSingleton::SetGeolocation(float geolocation_x, float geolocation_y) {
    _userGeolocation[0] = geolocation_x;
    _userGeolocation[1] = geolocation_y;
}

// A key has changed if it differs from its posted value or, when none was posted, from "null". On
// a first run a city still at "null" is therefore left out, while the default shopping list is
// included. If a city was posted and is now "null", that is sent too. Without a push manager or a
// device token the result is empty, and the changes stay pending because the preferences are not
// touched.
std::optional<UserDataChange> UserDataManagerSingleton::GetChangedCustomUserData() {
    std::map<std::string, std::string> changed;
    for (const auto& [key, value] : _customUserDataDictionary) {
        bool isChanged = false;
        if (key == Constants::CUSTOM_USER_DATA_USERTYPE_KEY && value == Constants::CUSTOM_USER_DATA_USERTYPE_DEBUG)
            isChanged = true;
        else if (auto posted = Posted(key)) isChanged = *posted != value;
        else isChanged = value != Constants::CUSTOM_USER_DATA_DEFAULT_VALUE;
        if (isChanged) changed[key] = value;
    }
    if (changed.empty()) {
        if (_logDebug) Engine::Log::Warning("No data change", Object());
        return std::nullopt;
    }
    if (_logDebug) Engine::Log::Info("Custom User Data Dictionary Changed!", Object());
    Engine::Prefs::Save();
    auto* push = FirebaseCloudMessagingManagerSingleton::Instance.Get();
    if (!push) {
        if (_logDebug) Engine::Log::Error("FirebaseCloudMessagingManagerSingleton not initialized!", Object());
        return std::nullopt;
    }
    if (push->FirebaseDeviceToken().empty()) {
        if (_logDebug) Engine::Log::Error("Couldn't fetch FirebaseDeviceToken!", Object());
        return std::nullopt;
    }
    return UserDataChange(push->FirebaseDeviceToken(), std::move(changed), _userGeolocation[0], _userGeolocation[1]);
}

// ---------------------------------------------------------------------------------------------
// Posting

void UserDataManagerSingleton::StartCustomUserDataSendProcess() {
    // Allows one round at a time, and none on an inactive object. A value set meanwhile stays in
    // the dictionary and goes out with a later round.
    if (_customUserDataSendProcessCRT.IsRunning() || !Object()->ActiveInHierarchy()) return;
    _customUserDataSendProcessCRT = StartRoutine(CustomUserDataSendProcess(), "CustomUserDataSendProcess");
}

// The send routine starts this as its last step. The short wait lets that routine end, because
// StartCustomUserDataSendProcess does nothing while it is still running.
Engine::Routine UserDataManagerSingleton::StartSendProcessLater() {
    co_await Engine::WaitSeconds(0.1);
    StartCustomUserDataSendProcess();
}

Engine::WebRequest UserDataManagerSingleton::MakePost(const std::string& route, const std::string& body) const {
    // Trailing slashes are dropped because one is added before the route, which is appended as it
    // stands and so needs no leading slash.
    std::string url = _fcmBackendURL;
    while (!url.empty() && url.back() == '/') url.pop_back();
    Engine::WebRequest request = Engine::WebRequest::Post(url + "/" + route, body, "application/json");
    request.SetTimeout(30);
    if (_debugAllowAllSSLCertificates) {
        AcceptAllCertificatesSignedWithASpecificKeyHandler handler(_certificatePublicKeySha256);
        // The callback holds its own copy of the handler, since the local one is gone by the time
        // the request is sent. It accepts a certificate only if its public key hash equals the
        // configured one.
        request.SetCertificateCheck([handler](const Engine::CertInfo& info) { return handler.ValidateCertificate(info); });
    }
    return request;
}

// The message ends with three True or False words for connection, protocol and data processing
// errors, in that order.
void UserDataManagerSingleton::LogError(const std::string& what, const Engine::WebRequest& request) const {
    Engine::WebRequestResult result = request.Result();
    Engine::Log::Error(what + request.Error() + " " + std::to_string(request.ResponseCode()) + " " +
                           Flag(result == Engine::WebRequestResult::ConnectionError) + " " +
                           Flag(result == Engine::WebRequestResult::ProtocolError) + " " +
                           Flag(result == Engine::WebRequestResult::DataProcessingError),
                       Object());
}

Engine::Routine UserDataManagerSingleton::CustomUserDataSendProcess() {
    double wait = Constants::CUSTOM_USER_DATA_SEND_INTERVAL;
    bool configured = !_fcmBackendURL.empty() && !_userDataChangeRoute.empty();
    // The change is a snapshot. Values set during the request do not enter it, and the later
    // bookkeeping works from this snapshot rather than from the dictionary.
    std::optional<UserDataChange> change = configured ? GetChangedCustomUserData() : std::nullopt;
    if (change) {
        if (_logDebug)
            Engine::Log::Warning("User geolocation: " + Constants::CoordinateText(change->UserGeolocation_Lat) + "|" +
                                     Constants::CoordinateText(change->UserGeolocation_Lon),
                                 Object());
        Engine::WebRequest request = MakePost(_userDataChangeRoute, change->ToJson());
        request.SetFinishBeforeQuit(true);
        co_await request.Send();
        bool posted = request.Result() == Engine::WebRequestResult::Success && request.ResponseCode() >= 200 &&
                      request.ResponseCode() < 300;
        if (posted) {
            // What was posted is what the backend now has; a value changed meanwhile is still
            // pending and goes out with the next post.
            for (const auto& [key, value] : change->UserCustomData) {
                auto previous = Posted(key);
                if ((previous && *previous != value) || (!previous && value != Constants::CUSTOM_USER_DATA_DEFAULT_VALUE))
                    Engine::Prefs::SetString(key, value);
            }
            Engine::Prefs::Save();
            retryInterval_ = 0;
            if (_logDebug) Engine::Log::Info("Data sent to server succesfully!", Object());
        } else {
            LogError("Error sending data to server: ", request);
            // Failures in a row wait 3, 6, 12, 24, 48, 96 and 192 seconds, then 300, as 384
            // exceeds the cap. A success resets the interval, so the next failure begins at 3
            // again.
            retryInterval_ = retryInterval_ <= 0 ? Constants::CUSTOM_USER_DATA_SEND_INTERVAL
                                                 : std::min(retryInterval_ * 2, Constants::CUSTOM_USER_DATA_MAX_RETRY_INTERVAL);
            wait = retryInterval_;
        }
    }
    // The routine counts as running throughout this wait, even after a success. Changes made in
    // these seconds therefore gather in the dictionary and leave together in the next post.
    co_await Engine::WaitRealSeconds(wait);
    if (_logDebug) Engine::Log::Info("User Data Send process complete!", Object());
    // Without an address or route nothing can be posted, and pending changes would otherwise
    // restart the routine over and over.
    if (!configured) co_return;
    // Finds both values set during the round and values whose post failed, since neither match the
    // preferences.
    if (auto next = GetChangedCustomUserData(); next && !next->UserCustomData.empty()) {
        if (_logDebug) Engine::Log::Info("New User Data Change after send! Requesting new Data Send!", Object());
        StartRoutine(StartSendProcessLater(), "RestartCustomUserDataSendProcess");
    }
}

void UserDataManagerSingleton::NotificationOpened(const std::string& notificationIndex) {
    std::string id = std::string(Constants::NOTIFICATION_ANALYTICS_NOTIFICATION_ID_PREFIX) + notificationIndex;
    // Index "42" becomes "NotificationId_42" and is listed once, however often that notification
    // is reported.
    if (std::find(_openedNotificationIdList.begin(), _openedNotificationIdList.end(), id) == _openedNotificationIdList.end())
        _openedNotificationIdList.push_back(id);
    if (_notificationAnalyticsDataSendProcessCRT.IsRunning() || _openedNotificationIdList.empty() ||
        !Object()->ActiveInHierarchy())
        return;
    _notificationAnalyticsDataSendProcessCRT =
        StartRoutine(NotificationAnalyticsDataSendProcess(), "NotificationAnalyticsDataSendProcess");
}

Engine::Routine UserDataManagerSingleton::NotificationAnalyticsDataSendProcess() {
    // The list is read only after this delay, so notifications opened in quick succession share
    // one post.
    co_await Engine::WaitRealSeconds(Constants::NOTIFICATION_ANALYTICS_DATA_SEND_DELAY);
    if (_openedNotificationIdList.empty() || _fcmBackendURL.empty() || _userNotificationOpenRoute.empty()) co_return;
    // The body is a JSON array of the prefixed ids, for example ["NotificationId_42"].
    nlohmann::json ids = _openedNotificationIdList;
    Engine::WebRequest request = MakePost(_userNotificationOpenRoute, ids.dump());
    co_await request.Send();
    if (request.Result() == Engine::WebRequestResult::Success && request.ResponseCode() >= 200 && request.ResponseCode() < 300) {
        if (_logDebug) Engine::Log::Info("Notification analytics data sent to server succesfully!", Object());
    } else {
        LogError("Error sending notification analytics data to server: ", request);
    }
}

}  // namespace Orvalis::UserData
