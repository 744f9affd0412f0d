#pragma once
// The custom user data of the push backend: eleven text values that describe the device's
// user (favourites, shopping-list tags, country, city, coordinates, user type). It notices
// when one changes, posts the changed ones with the push token and the coordinates, and posts
// the ids of opened push notifications. A value counts as posted only once the push backend
// answered 2xx; a failed post is tried again, the wait doubling from 3 s up to 5 minutes.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Routine.hpp"
#include "engine/net/WebRequest.hpp"
#include "shell/app/IShoppingListTagsListener.hpp"
#include "userdata/manager/CustomUserDataSource.hpp"
#include "userdata/manager/UserDataChange.hpp"

namespace Orvalis::UserData {

class UserDataManagerSingleton : public Engine::Component, public ApplicationManagement::IShoppingListTagsListener {
public:
    static inline Engine::Ref<UserDataManagerSingleton> Instance;

    // Accepts the push server's certificate only when its public key is the configured one
    // (SHA-256 of its SubjectPublicKeyInfo); the standard verification has run before.
    class AcceptAllCertificatesSignedWithASpecificKeyHandler {
    public:
        explicit AcceptAllCertificatesSignedWithASpecificKeyHandler(std::string publicKeySha256);
        bool ValidateCertificate(const Engine::CertInfo& certificateData) const;

    private:
        std::string publicKeySha256_;
    };

    // Set on the scene (the app takes them from its configuration when they are left empty).
    bool _logDebug = false;
    bool _debugAllowAllSSLCertificates = false;
    std::string _fcmBackendURL;
    std::string _userDataChangeRoute;
    std::string _userNotificationOpenRoute;
    std::string _certificatePublicKeySha256;
    bool _debugBuild = false;

    // The favourites lists wired in by the app; kept for the whole run.
    static void AddSource(CustomUserDataSource source);
    static void ClearSources();

    std::string GetCurrentCustomUserDataValue(const std::string& key) const;
    void SetCustomUserData(const std::string& dataKey, const std::string& dataValue);
    // Latitude first, as the location service knows it.
    void SetGeolocation(float geolocation_x, float geolocation_y);
    void NotificationOpened(const std::string& notificationIndex);
    // The shopping list's tag texts, lower-cased and joined by ";".
    void PromoShoppingListViewTagsChanged(const std::vector<std::string>& tags, const std::string& separator) override;
    void StartCustomUserDataSendProcess();
    std::optional<UserDataChange> GetChangedCustomUserData();

    // The join rule: "null" for an empty list; each entry (a text only when not empty)
    // followed by the separator unless it is the last of the list.
    static std::string IntListToString(const std::vector<int>& intList, const std::string& separator);
    static std::string StringListToString(const std::vector<std::string>& stringList, const std::string& separator);

    void InitializeDataChangeListeners(bool overrideSetFavorites);
    void DeinitializeDataChangeListeners();
    void InitializeCustomUserData();
    void SetUserType();

    // Diagnostics and tests.
    const std::map<std::string, std::string>& CustomUserData() const { return _customUserDataDictionary; }
    bool IsSending() const { return _customUserDataSendProcessCRT.IsRunning(); }
    const std::vector<std::string>& OpenedNotificationIds() const { return _openedNotificationIdList; }
    double RetryInterval() const { return retryInterval_; }

    // Component
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    // Pausing is the app losing focus; resuming, gaining it.
    void OnApplicationPause(bool paused) override;

private:
    Engine::Routine CustomUserDataSendProcess();
    Engine::Routine NotificationAnalyticsDataSendProcess();
    Engine::Routine SetUserTypeLater();
    Engine::Routine StartSendProcessLater();
    void SourceChanged(const std::string& key);
    Engine::WebRequest MakePost(const std::string& route, const std::string& body) const;
    void LogError(const std::string& what, const Engine::WebRequest& request) const;
    void ApplyConfiguration();

    struct Attached {
        std::string key;
        std::vector<Engine::Connection> connections;
    };

    std::map<std::string, std::string> _customUserDataDictionary;
    bool started_ = false;
    Engine::RoutineHandle _customUserDataSendProcessCRT;
    std::vector<std::string> _openedNotificationIdList;
    Engine::RoutineHandle _notificationAnalyticsDataSendProcessCRT;
    bool _listenersSetup = false;
    std::vector<Attached> attached_;
    float _userGeolocation[2] = {0, 0};
    double retryInterval_ = 0;  // 0 while the last post went through
};

}  // namespace Orvalis::UserData
