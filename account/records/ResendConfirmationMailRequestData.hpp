#pragma once
// The body of a request for the confirmation mail again.
#include <optional>
#include <string>
#include <tuple>

#include "engine/json/JsonRecord.hpp"

namespace Orvalis::ApplicationManagement {

struct ResendConfirmationMailRequestData {
    std::optional<std::string> Email;

    static constexpr auto JsonFields() {
        return std::tuple{Engine::Field("Email", &ResendConfirmationMailRequestData::Email)};
    }
};

}  // namespace Orvalis::ApplicationManagement
