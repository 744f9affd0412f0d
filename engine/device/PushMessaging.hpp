#pragma once
// The push-messaging client of the platform. Once token registration is on, the device's token
// arrives through TokenReceived in the next frame; messages arrive through MessageReceived
// (held back until someone listens, as the platform holds a message that opened the app).
// Nothing reaches a real push service: tests and developer screens deliver tokens and messages.
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Event.hpp"
#include "engine/core/Task.hpp"

namespace Engine {

struct PushMessage {
    std::string messageId;
    bool notification = false;        // it carries a notification for the system tray
    std::string title;
    std::string body;
    bool notificationOpened = false;  // the user opened the app by tapping it
    std::vector<std::pair<std::string, std::string>> data;  // in the order the message gives them
};

class PushMessaging {
public:
    static Event<const std::string&>& TokenReceived();
    static Event<const PushMessage&>& MessageReceived();

    static void SetTokenRegistrationOnInitEnabled(bool enabled);
    static bool TokenRegistrationOnInitEnabled();
    // The token, once registration has produced one; fails when the service is unavailable.
    static Task<std::string> GetTokenAsync();

    // The platform's side, for tests and developer screens: a new token / a message arrives,
    // raised on the main thread at the start of the next frame.
    static void DeliverToken(std::string token);
    static void DeliverMessage(PushMessage message);
    // Tests: an unavailable service hands out no token.
    static void SetAvailable(bool available);
    // The token this device is given ("device-" + the device's unique id).
    static std::string DeviceToken();
};

}  // namespace Engine
