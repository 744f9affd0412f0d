#pragma once
// The body of a sign-in with e-mail and password, naming the device it comes from.
#include <optional>
#include <string>
#include <tuple>

#include "engine/json/JsonRecord.hpp"

namespace Orvalis::ApplicationManagement {

struct LoginRequestData {
    std::optional<std::string> Email;
    std::optional<std::string> Password;
    std::optional<std::string> DeviceId;

    static constexpr auto JsonFields() {
        return std::tuple{Engine::Field("Email", &LoginRequestData::Email),
                          Engine::Field("Password", &LoginRequestData::Password),
                          Engine::Field("DeviceId", &LoginRequestData::DeviceId)};
    }
};

}  // namespace Orvalis::ApplicationManagement
