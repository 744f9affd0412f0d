/*
 * Turns text typed into input fields into push-client deliveries. A token is passed on only if it
 * is not empty, while a message goes out even when no data row is filled in. Both end with a log
 * line.
 */
#include "devtools/testing/PushMessageTesting.hpp"

#include "engine/core/Log.hpp"
#include "engine/device/PushMessaging.hpp"
#include "engine/ui/widgets/InputField.hpp"

namespace Orvalis::Testing {

void PushMessageTesting::DeliverPushToken() {
    Engine::InputField* field = tokenInputField.Get();
    std::string token = field ? field->GetText() : std::string();
    if (token.empty()) {
        Engine::Log::Error("Push test: the token field is empty", Object());
        return;
    }
    Engine::PushMessaging::DeliverToken(token);
    Engine::Log::Info("Push test: token delivered", Object());
}

void PushMessageTesting::DeliverPushMessage() {
    Engine::PushMessage message;
    message.messageId = "developer-test";
    message.notification = true;
    message.notificationOpened = true;
    message.title = "Developer test";
    for (const auto& [keyField, valueField] : dataFields) {
        std::string key = keyField ? keyField->GetText() : std::string();
        // A row with no key is skipped whole, even if its value is filled in. Rows are appended
        // without a lookup, so a key typed twice is added twice.
        if (key.empty()) continue;
        message.data.emplace_back(std::move(key), valueField ? valueField->GetText() : std::string());
    }
    // Counted before the message is moved away, since its data cannot be relied on afterwards.
    std::size_t keys = message.data.size();
    Engine::PushMessaging::DeliverMessage(std::move(message));
    Engine::Log::Info("Push test: message delivered with " + std::to_string(keys) + " data keys", Object());
}

}  // namespace Orvalis::Testing
