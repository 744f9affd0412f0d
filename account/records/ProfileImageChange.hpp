#pragma once
// What a personal-details save does with the profile picture.
#include <array>
#include <cstdint>

#include "engine/json/EnumNames.hpp"

namespace Orvalis::ApplicationManagement {

enum class ProfileImageChange : std::int32_t { None = 0, Change = 1, Remove = 2 };

constexpr auto JsonEnumNames(ProfileImageChange) {
    return std::array{Engine::EnumName{ProfileImageChange::None, "None"},
                      Engine::EnumName{ProfileImageChange::Change, "Change"},
                      Engine::EnumName{ProfileImageChange::Remove, "Remove"}};
}

}  // namespace Orvalis::ApplicationManagement
