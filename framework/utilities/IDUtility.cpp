/*
 * Makes random identifiers, compares identifiers without regard to case, and reduces text to a
 * search key of lower-case words without accents. A key is first tried by a byte-level pass for
 * common letters; text with any other character starts again on the ICU path. Both paths must
 * follow the same rules, or equal words would get different keys depending on the text around
 * them.
 */
#include "framework/utilities/IDUtility.hpp"

#include <unicode/locid.h>
#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <array>
#include <cstdint>
#include <optional>
#include <random>

namespace Orvalis::Utility::Identifiers {

namespace {

// One generator per thread needs no lock, and seeding from the random device happens once, on the
// thread's first use.
std::mt19937_64& Generator() {
    thread_local std::mt19937_64 generator = [] {
        std::random_device device;
        std::seed_seq seed{device(), device(), device(), device(), device(), device(), device(), device()};
        return std::mt19937_64(seed);
    }();
    return generator;
}

// Word characters as regular expressions know them: letters, non-spacing marks, decimal
// digits and connector punctuation (the underscore).
bool IsWordChar(UChar32 c) {
    std::int8_t type = u_charType(c);
    switch (type) {
        case U_UPPERCASE_LETTER:
        case U_LOWERCASE_LETTER:
        case U_TITLECASE_LETTER:
        case U_MODIFIER_LETTER:
        case U_OTHER_LETTER:
        case U_NON_SPACING_MARK:
        case U_DECIMAL_DIGIT_NUMBER:
        case U_CONNECTOR_PUNCTUATION:
            return true;
        default:
            return false;
    }
}

// The key of a text written in ASCII and the Croatian letters (with ä ö ü), without ICU: the
// store filter keys every store's texts on each marker pass. Nothing for any other text.
std::optional<std::string> PlainSearchable(std::string_view s) {
    // Traced on "Šibenik, 12": the two bytes of Š become s, the comma writes one space, the blank
    // after it is skipped, and the key is "sibenik 12". Runs at either end also leave a space, as
    // nothing is trimmed.
    std::string out;
    out.reserve(s.size());
    bool inRun = false;
    auto word = [&](char c) {
        out += c;
        inRun = false;
    };
    for (std::size_t i = 0; i < s.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        if (c < 0x80) {
            if (c >= 'A' && c <= 'Z') word(static_cast<char>(c - 'A' + 'a'));
            else if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_') word(static_cast<char>(c));
            else if (!inRun) {
                out += ' ';
                inRun = true;
            }
            continue;
        }
        // Accepts only a complete two-byte sequence; the bounds test comes first, so s[i + 1] is
        // never read past the end.
        if (i + 1 >= s.size() || (c & 0xE0) != 0xC0 || (static_cast<unsigned char>(s[i + 1]) & 0xC0) != 0x80) return std::nullopt;
        // Joins five bits of the lead byte with six of the next: Č is C4 8C, giving (4 << 6) |
        // 0x0C = 0x10C.
        const unsigned code = ((c & 0x1Fu) << 6) | (static_cast<unsigned char>(s[i + 1]) & 0x3Fu);
        char plain = 0;
        switch (code) {
            case 0x10C: case 0x10D: case 0x106: case 0x107: plain = 'c'; break;  // Č č Ć ć
            case 0x160: case 0x161: plain = 's'; break;                          // Š š
            case 0x17D: case 0x17E: plain = 'z'; break;                          // Ž ž
            case 0x110: case 0x111: plain = 'd'; break;                          // Đ đ
            case 0xC4: case 0xE4: plain = 'a'; break;                            // Ä ä
            case 0xD6: case 0xF6: plain = 'o'; break;                            // Ö ö
            case 0xDC: case 0xFC: plain = 'u'; break;                            // Ü ü
            // One unlisted letter abandons the partial key, so a result never mixes the two paths.
            default: return std::nullopt;
        }
        word(plain);
        // Steps over the second byte of the pair; the loop's own increment covers the first.
        ++i;
    }
    return out;
}

}  // namespace

std::string IDUtility::Generate() {
    std::array<std::uint8_t, 16> bytes{};
    auto& gen = Generator();
    for (std::size_t i = 0; i < bytes.size(); i += 8) {
        std::uint64_t v = gen();
        // Shifting takes the bytes lowest first, so the layout does not depend on the machine's
        // byte order.
        for (std::size_t j = 0; j < 8; ++j) bytes[i + j] = static_cast<std::uint8_t>(v >> (8 * j));
    }
    // The masks overwrite only the fixed bits: 0xAB becomes 0x4B here, and 0xFF becomes 0xBF
    // below, leaving 122 random bits.
    bytes[6] = static_cast<std::uint8_t>((bytes[6] & 0x0F) | 0x40);  // version 4
    bytes[8] = static_cast<std::uint8_t>((bytes[8] & 0x3F) | 0x80);  // RFC 4122 variant
    static constexpr char HEX[] = "0123456789abcdef";
    std::string out;
    out.reserve(36);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // Hyphens before these bytes group the digits 8-4-4-4-12: 32 digits and 4 hyphens fill the
        // 36 reserved characters.
        if (i == 4 || i == 6 || i == 8 || i == 10) out.push_back('-');
        out.push_back(HEX[bytes[i] >> 4]);
        out.push_back(HEX[bytes[i] & 0x0F]);
    }
    return out;
}

// Full case folding without locale rules: "ab-1F" equals "AB-1f", but accents still count, unlike
// in search keys.
bool IDUtility::Compare(std::string_view idA, std::string_view idB) {
    icu::UnicodeString a = icu::UnicodeString::fromUTF8(icu::StringPiece(idA.data(), static_cast<int32_t>(idA.size())));
    icu::UnicodeString b = icu::UnicodeString::fromUTF8(icu::StringPiece(idB.data(), static_cast<int32_t>(idB.size())));
    return a.caseCompare(b, U_FOLD_CASE_DEFAULT) == 0;
}

std::string IDUtility::ToSearchable(std::string_view s) {
    if (s.empty()) return std::string(s);
    if (std::optional<std::string> plain = PlainSearchable(s)) return std::move(*plain);
    icu::UnicodeString text = icu::UnicodeString::fromUTF8(icu::StringPiece(s.data(), static_cast<int32_t>(s.size())));

    // Runs of non-word characters collapse into one space.
    icu::UnicodeString collapsed;
    bool inRun = false;
    for (int32_t i = 0; i < text.length();) {
        UChar32 c = text.char32At(i);
        // Characters outside the basic plane take two UTF-16 units, so the index advances by the
        // character's own length.
        i += U16_LENGTH(c);
        if (IsWordChar(c)) {
            collapsed.append(c);
            inRun = false;
        } else if (!inRun) {
            collapsed.append(static_cast<UChar>(u' '));
            inRun = true;
        }
    }

    collapsed.toLower(icu::Locale::getRoot());

    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* nfd = icu::Normalizer2::getNFDInstance(status);
    const icu::Normalizer2* nfc = icu::Normalizer2::getNFCInstance(status);
    if (U_FAILURE(status)) return std::string(s);
    // Decomposition splits č into c and a combining caron, so that the loop below can drop the
    // mark and keep the letter.
    icu::UnicodeString decomposed = nfd->normalize(collapsed, status);
    if (U_FAILURE(status)) return std::string(s);

    icu::UnicodeString folded;
    for (int32_t i = 0; i < decomposed.length();) {
        UChar32 c = decomposed.char32At(i);
        i += U16_LENGTH(c);
        switch (c) {
            case 0x00E4: folded.append(static_cast<UChar>(u'a')); continue;
            case 0x00F6: folded.append(static_cast<UChar>(u'o')); continue;
            case 0x00FC: folded.append(static_cast<UChar>(u'u')); continue;
            // The stroke of đ is part of the letter and has no decomposition, so it needs its own
            // mapping.
            case 0x0111: folded.append(static_cast<UChar>(u'd')); continue;
            default: break;
        }
        if (u_charType(c) == U_NON_SPACING_MARK) continue;
        folded.append(c);
    }

    // Recomposes what decomposition split but the loop kept, such as Korean syllables.
    icu::UnicodeString composed = nfc->normalize(folded, status);
    if (U_FAILURE(status)) return std::string(s);
    std::string out;
    composed.toUTF8String(out);
    return out;
}

}  // namespace Orvalis::Utility::Identifiers
