#pragma once
// The body of an app-data upload: the settings file's raw text.
#include <optional>
#include <string>
#include <tuple>

#include "engine/json/JsonRecord.hpp"

namespace Orvalis::ApplicationManagement {

struct AppDataRequestData {
    std::optional<std::string> Data;

    static constexpr auto JsonFields() { return std::tuple{Engine::Field("Data", &AppDataRequestData::Data)}; }
};

}  // namespace Orvalis::ApplicationManagement
