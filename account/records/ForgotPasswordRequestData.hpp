#pragma once
// The body of a password-reset mail request.
#include <optional>
#include <string>
#include <tuple>

#include "engine/json/JsonRecord.hpp"

namespace Orvalis::ApplicationManagement {

struct ForgotPasswordRequestData {
    std::optional<std::string> Email;

    static constexpr auto JsonFields() { return std::tuple{Engine::Field("Email", &ForgotPasswordRequestData::Email)}; }
};

}  // namespace Orvalis::ApplicationManagement
