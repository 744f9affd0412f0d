#pragma once
// The body of an account deletion: the signed-in user's e-mail, the password as typed and the
// stored refresh token.
#include <optional>
#include <string>
#include <tuple>

#include "engine/json/JsonRecord.hpp"

namespace Orvalis::ApplicationManagement {

struct DeleteUserAccountRequestData {
    std::optional<std::string> Email;
    std::optional<std::string> Password;
    std::optional<std::string> RefreshToken;

    static constexpr auto JsonFields() {
        return std::tuple{Engine::Field("Email", &DeleteUserAccountRequestData::Email),
                          Engine::Field("Password", &DeleteUserAccountRequestData::Password),
                          Engine::Field("RefreshToken", &DeleteUserAccountRequestData::RefreshToken)};
    }
};

}  // namespace Orvalis::ApplicationManagement
