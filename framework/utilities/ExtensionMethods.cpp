/*
 * Trims and shortens UTF-8 text by code point. The two scanners return byte offsets that fall
 * between characters, and the trim methods cut the view there and copy the result.
 */
#include "framework/utilities/ExtensionMethods.hpp"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <cstdint>

namespace {

// Byte offset of the first code point that is not white space, walking forwards.
std::size_t FirstNonSpace(std::string_view s) {
    std::int32_t i = 0;
    const auto length = static_cast<std::int32_t>(s.size());
    while (i < length) {
        std::int32_t start = i;
        UChar32 c;
        U8_NEXT(s.data(), i, length, c);
        // A negative c marks malformed UTF-8; it counts as text, so trimming stops there and keeps
        // those bytes.
        if (c < 0 || !u_isUWhiteSpace(c)) return static_cast<std::size_t>(start);
    }
    return s.size();
}

// Byte offset just past the last code point that is not white space.
std::size_t EndOfNonSpace(std::string_view s) {
    std::int32_t i = static_cast<std::int32_t>(s.size());
    while (i > 0) {
        std::int32_t end = i;
        UChar32 c;
        U8_PREV(s.data(), 0, i, c);
        if (c < 0 || !u_isUWhiteSpace(c)) return static_cast<std::size_t>(end);
    }
    return 0;
}

}  // namespace

// Counts code points but cuts at the byte offset i: "čaj" capped at 2 keeps 3 bytes, as č takes
// two. A shorter text comes back whole.
std::string ExtensionMethods::CapLength(std::string_view s, std::size_t maxLength) {
    std::int32_t i = 0;
    const auto length = static_cast<std::int32_t>(s.size());
    for (std::size_t count = 0; count < maxLength && i < length; ++count) {
        UChar32 c;
        U8_NEXT(s.data(), i, length, c);
        (void)c;
    }
    return std::string(s.substr(0, static_cast<std::size_t>(i)));
}

std::string ExtensionMethods::TryTrim(std::string_view s) {
    std::size_t start = FirstNonSpace(s);
    std::size_t end = EndOfNonSpace(s);
    // For text that is all white space, start is the size and end is 0, so the subtraction would
    // wrap without this test.
    return start >= end ? std::string() : std::string(s.substr(start, end - start));
}

std::string ExtensionMethods::TryTrimStart(std::string_view s) {
    return std::string(s.substr(FirstNonSpace(s)));
}

std::string ExtensionMethods::TryTrimEnd(std::string_view s) {
    return std::string(s.substr(0, EndOfNonSpace(s)));
}
