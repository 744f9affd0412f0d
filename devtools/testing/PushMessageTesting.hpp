#pragma once
// Stands in for the push service: hands the app a device token, and a push message the user
// opened with any data keys typed on the screen, through the engine's push-messaging client.
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"

namespace Engine {
class InputField;
}

namespace Orvalis::Testing {

class PushMessageTesting : public Engine::Component {
public:
    static constexpr const char* TOKEN_BUTTON = "Deliver Push Token";
    static constexpr const char* MESSAGE_BUTTON = "Deliver Push Message";

    // Set on the scene: the token field, and the data rows (a key field and a value field each).
    Engine::Ref<Engine::InputField> tokenInputField;
    std::vector<std::pair<Engine::Ref<Engine::InputField>, Engine::Ref<Engine::InputField>>> dataFields;

    void DeliverPushToken();
    // An opened notification with the rows whose key is not empty, in row order.
    void DeliverPushMessage();
};

}  // namespace Orvalis::Testing
