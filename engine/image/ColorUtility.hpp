#pragma once
// HTML colour texts: "#" and then 3, 4, 6 or 8 hexadecimal digits (RGB, RGBA, RRGGBB,
// RRGGBBAA; the short forms double each digit; alpha is opaque when absent).
#include <string_view>

#include "engine/core/Math.hpp"

namespace Engine {

class ColorUtility {
public:
    // False (and `color` unchanged) for any other text.
    static bool TryParseHtmlString(std::string_view text, Color& color);
};

}  // namespace Engine
