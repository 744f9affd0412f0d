/*
 * Gives the three text sizes their numbers and JSON names; a new size needs an entry in the array
 * as well.
 */
#pragma once
// The text size the user chose.
#include <array>
#include <cstdint>

#include "engine/json/EnumNames.hpp"

namespace Orvalis::User {

enum class FontSizeGroup : std::int32_t { Small = 0, Medium = 1, Large = 2 };

constexpr auto JsonEnumNames(FontSizeGroup) {
    using T = FontSizeGroup;
    return std::array{Engine::EnumName<T>{T::Small, "Small"}, Engine::EnumName<T>{T::Medium, "Medium"},
                      Engine::EnumName<T>{T::Large, "Large"}};
}

}  // namespace Orvalis::User
