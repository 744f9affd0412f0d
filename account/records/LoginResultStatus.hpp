#pragma once
// How a sign-in ended, as the account API says it; read by number or by name.
#include <array>
#include <cstdint>

#include "engine/json/EnumNames.hpp"

namespace Orvalis::ApplicationManagement {

enum class LoginResultStatus : std::int32_t { Success = 0, EmailNotConfirmed = 1, WrongEmailOrPassword = 2, UserDontExist = 3 };

constexpr auto JsonEnumNames(LoginResultStatus) {
    return std::array{Engine::EnumName{LoginResultStatus::Success, "Success"},
                      Engine::EnumName{LoginResultStatus::EmailNotConfirmed, "EmailNotConfirmed"},
                      Engine::EnumName{LoginResultStatus::WrongEmailOrPassword, "WrongEmailOrPassword"},
                      Engine::EnumName{LoginResultStatus::UserDontExist, "UserDontExist"}};
}

}  // namespace Orvalis::ApplicationManagement
