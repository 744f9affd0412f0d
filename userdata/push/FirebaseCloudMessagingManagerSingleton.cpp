#include "userdata/push/FirebaseCloudMessagingManagerSingleton.hpp"

#include "engine/core/Log.hpp"
#include "engine/core/Prefs.hpp"
#include "engine/device/PermissionRequest.hpp"
#include "engine/device/PushMessaging.hpp"
#include "shell/onboarding/OnboardingManagerSingleton.hpp"

namespace Orvalis::FirebaseCloudMessaging {

using Engine::Log;

void FirebaseCloudMessagingManagerSingleton::Awake() {
    Instance = this;
    Engine::Service<ApplicationManagement::IPushMessagingManager>::Provide(this);
}

void FirebaseCloudMessagingManagerSingleton::OnDestroy() {
    if (tokenConnection_) Engine::PushMessaging::TokenReceived().Unsubscribe(tokenConnection_);
    if (messageConnection_) Engine::PushMessaging::MessageReceived().Unsubscribe(messageConnection_);
}

void FirebaseCloudMessagingManagerSingleton::PostFCMInitialize() {
    if (Engine::Prefs::HasKey(NOTIFICATION_PERMISSION_PASS_KEY)) InitializeCloudMessaging();
}

void FirebaseCloudMessagingManagerSingleton::InitializeCloudMessaging() {
    if (_setup) return;
    _setup = true;
    Engine::PushMessaging::SetTokenRegistrationOnInitEnabled(true);
    if (Engine::Prefs::HasKey(DEVICE_TOKEN_KEY)) _firebaseDeviceToken = Engine::Prefs::GetString(DEVICE_TOKEN_KEY);
    // The platform asks the user as soon as the request is made.
    notificationPermission_ = std::make_shared<Engine::PermissionRequest>(Engine::PermissionRequest::POST_NOTIFICATIONS);
    tokenConnection_ = Engine::PushMessaging::TokenReceived().Subscribe(
        this, [this](const std::string& token) { OnTokenReceived(token); });
    messageConnection_ = Engine::PushMessaging::MessageReceived().Subscribe(
        this, [this](const Engine::PushMessage& message) { OnMessageReceived(message); });
}

void FirebaseCloudMessagingManagerSingleton::OnTokenReceived(const std::string& token) {
    _firebaseDeviceToken = token;
    Engine::Prefs::SetString(DEVICE_TOKEN_KEY, token);
}

void FirebaseCloudMessagingManagerSingleton::OnMessageReceived(const Engine::PushMessage& message) {
    auto flag = [](bool value) { return std::string(value ? "True" : "False"); };
    Log::Info("Message From Notification Server Received", Object());
    Log::Info("Message is a notification: " + flag(message.notification), Object());
    Log::Info("Message is a notification that's been opened: " + flag(message.notificationOpened), Object());
    Log::Info("Message has data: " + flag(!message.data.empty()) + "/" + std::to_string(message.data.size()), Object());
    if (message.data.empty() || !message.notificationOpened) return;
    for (const auto& [key, value] : message.data) FCMPayload(key, value);
}

void FirebaseCloudMessagingManagerSingleton::FCMPayload(const std::string& key, const std::string& value) {
    Log::Info("Received notification payload key: " + key + " with value:" + value, Object());
    if (key == USER_PAYLOAD_NOTIFICATION_ONBOARDING_KEY)
        PermissionOnboarding::OnboardingManagerSingleton::Request(
            PermissionOnboarding::Enums::SlideGalleryType::NotificationOnboarding, std::nullopt);
}

}  // namespace Orvalis::FirebaseCloudMessaging
