#pragma once
// The access and refresh token pair with the user's id, as the account API sends and takes it.
#include <optional>
#include <string>
#include <tuple>

#include "engine/json/JsonRecord.hpp"

namespace Orvalis::ApplicationManagement {

struct JwtToken {
    std::optional<std::string> AccessToken;
    std::optional<std::string> RefreshToken;
    std::optional<std::string> UserId;  // GUID text, null while nobody is signed in

    static constexpr auto JsonFields() {
        return std::tuple{Engine::Field("AccessToken", &JwtToken::AccessToken),
                          Engine::Field("RefreshToken", &JwtToken::RefreshToken),
                          Engine::Field("UserId", &JwtToken::UserId)};
    }
};

}  // namespace Orvalis::ApplicationManagement
