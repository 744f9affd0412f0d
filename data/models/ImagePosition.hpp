#pragma once
// Where a record's illustration stands relative to its text (value 2 is not used).
#include <array>
#include <cstdint>

#include "engine/json/EnumNames.hpp"

namespace Orvalis {

enum class ImagePosition : std::int32_t { Top = 0, Bottom = 1, TopAndBottom = 3 };

constexpr auto JsonEnumNames(ImagePosition) {
    using T = ImagePosition;
    return std::array{Engine::EnumName<T>{T::Top, "Top"}, Engine::EnumName<T>{T::Bottom, "Bottom"},
                      Engine::EnumName<T>{T::TopAndBottom, "TopAndBottom"}};
}

}  // namespace Orvalis
