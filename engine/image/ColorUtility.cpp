/*
 * Reads a colour written as '#' and 3, 4, 6 or 8 hex digits, and leaves the caller's colour
 * untouched when it returns false.
 */
#include "engine/image/ColorUtility.hpp"

#include <cstdint>

namespace Engine {

namespace {
int Hex(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
}  // namespace

bool ColorUtility::TryParseHtmlString(std::string_view text, Color& color) {
    if (text.size() < 2 || text[0] != '#') return false;
    std::string_view digits = text.substr(1);
    int values[8];
    for (std::size_t i = 0; i < digits.size() && i < 8; ++i)
        if ((values[i] = Hex(digits[i])) < 0) return false;
    // Alpha starts opaque, since the forms with 3 and 6 digits do not set it.
    std::uint8_t channel[4] = {0, 0, 0, 255};
    switch (digits.size()) {
        case 3:
        case 4:
            // Times 17 doubles the digit: 'f' gives 15 * 17 = 255 and '8' gives 136, the same as
            // "88".
            for (std::size_t i = 0; i < digits.size(); ++i) channel[i] = static_cast<std::uint8_t>(values[i] * 17);
            break;
        case 6:
        case 8:
            for (std::size_t i = 0; i < digits.size() / 2; ++i)
                channel[i] = static_cast<std::uint8_t>(values[2 * i] * 16 + values[2 * i + 1]);
            break;
        default:
            return false;
    }
    color = Color32(channel[0], channel[1], channel[2], channel[3]).ToColor();
    return true;
}

}  // namespace Engine
