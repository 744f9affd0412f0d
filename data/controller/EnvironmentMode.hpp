#pragma once
// Which backend the client talks to. Development has no addresses of its own and reads as
// Production once the client is created.
#include <cstdint>
#include <optional>
#include <string_view>

namespace Orvalis::Database::Controller {

enum class EnvironmentMode : std::int32_t { Production = 0, Staging = 1, Development = 2 };

inline const char* EnvironmentModeName(EnvironmentMode mode) {
    switch (mode) {
        case EnvironmentMode::Production: return "Production";
        case EnvironmentMode::Staging: return "Staging";
        case EnvironmentMode::Development: return "Development";
    }
    return "Production";
}

inline std::optional<EnvironmentMode> EnvironmentModeFromName(std::string_view name) {
    if (name == "Production") return EnvironmentMode::Production;
    if (name == "Staging") return EnvironmentMode::Staging;
    if (name == "Development") return EnvironmentMode::Development;
    return std::nullopt;
}

}  // namespace Orvalis::Database::Controller
