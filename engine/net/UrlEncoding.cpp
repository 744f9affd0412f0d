/*
 * Builds the escaped copy in one pass over the bytes, keeping no state between calls.
 */
#include "engine/net/UrlEncoding.hpp"

namespace Engine {

std::string UrlEncoding::EscapeQueryValue(std::string_view value) {
    static constexpr char HEX[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(value.size() * 3);
    // Unsigned, because a negative char from UTF-8 text would index HEX out of bounds.
    for (unsigned char c : value) {
        bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                          c == '.' || c == '_' || c == '~';
        if (unreserved) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            // High four bits first: a blank, 0x20, becomes "%20".
            out += HEX[c >> 4];
            out += HEX[c & 0xF];
        }
    }
    return out;
}

}  // namespace Engine
