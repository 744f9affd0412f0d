#pragma once
// The answer of a registration. IsSuccess is the transport's verdict, set after reading,
// whatever the body says.
#include <memory>
#include <optional>
#include <string>
#include <tuple>

#include "account/records/RegisterStatus.hpp"
#include "data/models/ApplicationUser.hpp"
#include "engine/json/JsonRecord.hpp"

namespace Orvalis::ApplicationManagement {

struct RegisterResponseData {
    bool IsSuccess = false;
    RegisterStatus Status = RegisterStatus::Success;
    std::optional<std::string> Message;
    std::shared_ptr<Database::Models::ApplicationUser> User;

    static constexpr auto JsonFields() {
        return std::tuple{Engine::Field("IsSuccess", &RegisterResponseData::IsSuccess),
                          Engine::Field("Status", &RegisterResponseData::Status),
                          Engine::Field("Message", &RegisterResponseData::Message),
                          Engine::Field("User", &RegisterResponseData::User)};
    }
};

}  // namespace Orvalis::ApplicationManagement
