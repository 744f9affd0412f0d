#pragma once
// Draws QR, EAN-13, EAN-8 and CODE-128 codes, after our own acceptance rules:
//   EAN-13: 12 digits (the check digit is computed and added) or 13 digits whose last one is
//           the right check digit; EAN-8 likewise with 7 or 8 digits. A code whose check digit
//           is wrong is refused, so it never shows as a barcode of some other number.
//   CODE-128: 1 to 80 characters, each an ASCII letter, a digit, a space, "@" or one of
//           "- _ ! # | + / *".
//   QR: any non-empty text that fits a QR code (UTF-8).
//   None: never drawn.
// Pure and thread-safe.
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/device/codes/CodeFormat.hpp"

namespace Engine {

class Texture2D;

class CodeWriter {
public:
    static constexpr int MAX_CODE128_LENGTH = 80;
    static constexpr int DEFAULT_MATRIX_SIZE = 512;
    static constexpr int DEFAULT_LINEAR_WIDTH = 760;
    static constexpr int DEFAULT_LINEAR_HEIGHT = 280;

    // What the code of `format` holds for `text` (an EAN with its check digit), or nothing
    // when the text does not suit the format.
    static std::optional<std::string> Accept(std::string_view text, CodeFormat format);
    // The check digit of an EAN's other digits (12 for EAN-13, 7 for EAN-8); -1 when `digits`
    // is not all digits.
    static int EanCheckDigit(std::string_view digits);

    // The code as black bars or modules on white with a quiet zone, at least `width` x
    // `height` pixels (0: the format's default); null when the text is refused.
    static std::shared_ptr<Texture2D> Draw(std::string_view text, CodeFormat format, int width = 0, int height = 0);
};

}  // namespace Engine
