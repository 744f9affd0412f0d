/*
 * Checks a text against the rules of its format and paints the resulting code into a texture. Draw
 * first calls Accept, which returns the exact content to encode, then lets zxing-cpp make a bit
 * matrix and copies that into pixels. Refusals by our rules and exceptions from the library both
 * end as a null texture.
 */
#include "engine/device/codes/CodeWriter.hpp"

#include <ZXing/BitMatrix.h>
#include <ZXing/CharacterSet.h>
#include <ZXing/MultiFormatWriter.h>

#include <algorithm>
#include <exception>
#include <vector>

#include "engine/device/codes/ZXingFormat.hpp"
#include "engine/image/Texture2D.hpp"

namespace Engine {

namespace {

// Empty text counts as no digits, which is why EanCheckDigit gives -1 for it.
bool AllDigits(std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool Code128Character(char c) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) return true;
    return std::string_view(" @-_!#|+/*").find(c) != std::string_view::npos;
}

// `length` counts the check digit. For EAN-8, "1234567" becomes "12345670", "12345670" is kept as
// it is, and "12345671" is refused.
std::optional<std::string> AcceptEan(std::string_view text, std::size_t length) {
    if (!AllDigits(text)) return std::nullopt;
    if (text.size() == length - 1) return std::string(text) + static_cast<char>('0' + CodeWriter::EanCheckDigit(text));
    if (text.size() == length && CodeWriter::EanCheckDigit(text.substr(0, length - 1)) == text.back() - '0')
        return std::string(text);
    return std::nullopt;
}

// The cast matters where char is signed: bytes of 0x80 and above would be negative there and pass
// as ASCII.
bool Ascii(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

}  // namespace

// For "1234567" the sum from the right is 21 + 6 + 15 + 4 + 9 + 2 + 3 = 60.
int CodeWriter::EanCheckDigit(std::string_view digits) {
    if (!AllDigits(digits)) return -1;
    // Weights 3 and 1 alternate from the digit next to the check digit leftwards.
    int sum = 0;
    int weight = 3;
    for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
        sum += (*it - '0') * weight;
        // Swaps the weight between 3 and 1.
        weight = 4 - weight;
    }
    // The outer remainder turns 10 into 0 when the sum is a multiple of ten, as with 60.
    return (10 - sum % 10) % 10;
}

std::optional<std::string> CodeWriter::Accept(std::string_view text, CodeFormat format) {
    switch (format) {
    case CodeFormat::EAN13:
        return AcceptEan(text, 13);
    case CodeFormat::EAN8:
        return AcceptEan(text, 8);
    case CodeFormat::Code128:
        if (text.empty() || text.size() > MAX_CODE128_LENGTH) return std::nullopt;
        if (!std::all_of(text.begin(), text.end(), Code128Character)) return std::nullopt;
        return std::string(text);
    case CodeFormat::QRCode:
        // No length limit is tested here; a text too long for a QR code makes the encoder throw,
        // and Draw catches that.
        if (text.empty()) return std::nullopt;
        return std::string(text);
    // The other formats can be read but not drawn.
    default:
        return std::nullopt;
    }
}

std::shared_ptr<Texture2D> CodeWriter::Draw(std::string_view text, CodeFormat format, int width, int height) {
    std::optional<std::string> content = Accept(text, format);
    if (!content) return nullptr;
    bool matrix = format == CodeFormat::QRCode;
    if (width <= 0) width = matrix ? DEFAULT_MATRIX_SIZE : DEFAULT_LINEAR_WIDTH;
    if (height <= 0) height = matrix ? DEFAULT_MATRIX_SIZE : DEFAULT_LINEAR_HEIGHT;
    ZXing::BitMatrix bits;
    try {
        ZXing::MultiFormatWriter writer(detail::ToZXing(format));
        // ASCII text has the same bytes in both character sets; anything beyond it is encoded as
        // UTF-8.
        if (matrix) writer.setEncoding(Ascii(*content) ? ZXing::CharacterSet::ISO8859_1 : ZXing::CharacterSet::UTF8);
        bits = writer.encode(*content, width, height);
    } catch (const std::exception&) {
        // Text too long for a QR code, or a character the symbology cannot hold.
        return nullptr;
    }
    if (bits.width() <= 0 || bits.height() <= 0) return nullptr;
    // Sized by the matrix and not by the request, because the encoder may return a larger one.
    auto texture = std::make_shared<Texture2D>(bits.width(), bits.height());
    std::vector<Color32> pixels(static_cast<std::size_t>(bits.width()) * bits.height());
    const Color32 black(0, 0, 0, 255);
    const Color32 white(255, 255, 255, 255);
    for (int y = 0; y < bits.height(); ++y) {
        // Texture rows run bottom-up.
        Color32* row = pixels.data() + static_cast<std::size_t>(bits.height() - 1 - y) * bits.width();
        for (int x = 0; x < bits.width(); ++x) row[x] = bits.get(x, y) ? black : white;
    }
    texture->SetPixels32(pixels);
    texture->Apply();
    // The name holds the accepted content, so "1234567" as EAN-8 gives "EAN_8:12345670".
    texture->SetName(std::string(CodeFormatName(format)) + ":" + *content);
    return texture;
}

}  // namespace Engine
