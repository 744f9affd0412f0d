/*
 * Couples a message's id with its read and deleted marks as a plain value that can be compared,
 * and maps each member to a JSON key.
 */
#pragma once
// The user's state of one inbox message.
#include <tuple>

#include "engine/json/JsonRecord.hpp"

namespace Orvalis::User {

struct MessageState {
    int MessageId = 0;
    bool IsRead = false;
    bool IsDeleted = false;

    MessageState() = default;
    MessageState(int id, bool isRead, bool isDeleted) : MessageId(id), IsRead(isRead), IsDeleted(isDeleted) {}

    bool operator==(const MessageState&) const = default;

    // The quoted names are the keys in the JSON form, so changing one changes the stored record.
    static constexpr auto JsonFields() {
        return std::tuple{Engine::Field("MessageId", &MessageState::MessageId),
                          Engine::Field("IsRead", &MessageState::IsRead),
                          Engine::Field("IsDeleted", &MessageState::IsDeleted)};
    }
};

}  // namespace Orvalis::User
