#pragma once
// The answer of a sign-in: its status and message, and on success the token pair and the user.
#include <memory>
#include <optional>
#include <string>
#include <tuple>

#include "account/records/JwtToken.hpp"
#include "account/records/LoginResultStatus.hpp"
#include "data/models/ApplicationUser.hpp"
#include "engine/json/JsonRecord.hpp"

namespace Orvalis::ApplicationManagement {

struct LoginResponseData {
    LoginResultStatus Status = LoginResultStatus::Success;
    std::optional<std::string> Message;
    std::optional<ApplicationManagement::JwtToken> JwtToken;
    std::shared_ptr<Database::Models::ApplicationUser> User;

    static constexpr auto JsonFields() {
        return std::tuple{Engine::Field("Status", &LoginResponseData::Status),
                          Engine::Field("Message", &LoginResponseData::Message),
                          Engine::Field("JwtToken", &LoginResponseData::JwtToken),
                          Engine::Field("User", &LoginResponseData::User)};
    }
};

}  // namespace Orvalis::ApplicationManagement
