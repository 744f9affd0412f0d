#pragma once
// Connects the app to the push-messaging client: the notification permission, the device's
// push token, and the data keys of opened push messages (keys without an action here are
// logged).
#include <memory>
#include <string>

#include "engine/core/Component.hpp"
#include "engine/core/Event.hpp"
#include "engine/core/Ref.hpp"
#include "shell/app/ShellServices.hpp"

namespace Engine {
class PermissionRequest;
struct PushMessage;
}  // namespace Engine

namespace Orvalis::FirebaseCloudMessaging {

class FirebaseCloudMessagingManagerSingleton : public Engine::Component,
                                               public ApplicationManagement::IPushMessagingManager {
public:
    static inline Engine::Ref<FirebaseCloudMessagingManagerSingleton> Instance;

    static constexpr const char* NOTIFICATION_PERMISSION_PASS_KEY =
        "PPKey_PermissionOnboarding_Pass_NotificationPermission";
    static constexpr const char* DEVICE_TOKEN_KEY = "UserDeviceFirebaseToken";
    static constexpr const char* USER_PAYLOAD_NOTIFICATION_ONBOARDING_KEY = "NotificationOnboarding";

    const std::string& FirebaseDeviceToken() const { return _firebaseDeviceToken; }
    bool IsSetUp() const { return _setup; }

    // Starts cloud messaging only when the notification-permission step was passed earlier.
    void PostFCMInitialize() override;
    // Once per run: token registration, the cached token, the permission request, the events.
    void InitializeCloudMessaging() override;
    void FCMPayload(const std::string& key, const std::string& value);

    // Component
    void Awake() override;
    void OnDestroy() override;

private:
    void OnTokenReceived(const std::string& token);
    void OnMessageReceived(const Engine::PushMessage& message);

    std::string _firebaseDeviceToken;
    bool _setup = false;
    std::shared_ptr<Engine::PermissionRequest> notificationPermission_;
    Engine::Connection tokenConnection_ = 0;
    Engine::Connection messageConnection_ = 0;
};

}  // namespace Orvalis::FirebaseCloudMessaging
