#pragma once
// The body of a registration: the e-mail address doubles as the user name.
#include <optional>
#include <string>
#include <tuple>

#include "engine/json/JsonRecord.hpp"

namespace Orvalis::ApplicationManagement {

struct RegisterRequestData {
    std::optional<std::string> UserName;
    std::optional<std::string> Password;

    static constexpr auto JsonFields() {
        return std::tuple{Engine::Field("UserName", &RegisterRequestData::UserName),
                          Engine::Field("Password", &RegisterRequestData::Password)};
    }
};

}  // namespace Orvalis::ApplicationManagement
