#pragma once
// How a registration ended; shown as the message kind of the same name. Read by number or name.
#include <array>
#include <cstdint>

#include "engine/json/EnumNames.hpp"

namespace Orvalis::ApplicationManagement {

enum class RegisterStatus : std::int32_t { Success = 0, Info = 1, Warning = 2, Error = 3 };

constexpr auto JsonEnumNames(RegisterStatus) {
    return std::array{Engine::EnumName{RegisterStatus::Success, "Success"}, Engine::EnumName{RegisterStatus::Info, "Info"},
                      Engine::EnumName{RegisterStatus::Warning, "Warning"},
                      Engine::EnumName{RegisterStatus::Error, "Error"}};
}

}  // namespace Orvalis::ApplicationManagement
