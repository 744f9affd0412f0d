#pragma once
// The answer of a token refresh: the new token pair and the user with its app data.
#include <memory>
#include <tuple>

#include "account/records/JwtToken.hpp"
#include "data/models/ApplicationUser.hpp"
#include "engine/json/JsonRecord.hpp"

namespace Orvalis::ApplicationManagement {

struct RefreshJwtTokenResult {
    std::optional<ApplicationManagement::JwtToken> JwtToken;
    std::shared_ptr<Database::Models::ApplicationUser> User;

    static constexpr auto JsonFields() {
        return std::tuple{Engine::Field("JwtToken", &RefreshJwtTokenResult::JwtToken),
                          Engine::Field("User", &RefreshJwtTokenResult::User)};
    }
};

}  // namespace Orvalis::ApplicationManagement
