#pragma once
// The form of a loyalty provider that a tile or a download concerns.
#include <array>
#include <cstdint>

#include "engine/json/EnumNames.hpp"

namespace Orvalis::Database::Models {

enum class LoyaltyGeneralType : std::int32_t { Undefined = -1, PhysicalCard = 0, DigitalCard = 1, App = 2 };

constexpr auto JsonEnumNames(LoyaltyGeneralType) {
    using T = LoyaltyGeneralType;
    return std::array{Engine::EnumName<T>{T::Undefined, "Undefined"}, Engine::EnumName<T>{T::PhysicalCard, "PhysicalCard"},
                      Engine::EnumName<T>{T::DigitalCard, "DigitalCard"}, Engine::EnumName<T>{T::App, "App"}};
}

}  // namespace Orvalis::Database::Models
