#include "account/manager/MailAddress.hpp"

#include <cstdint>

namespace Orvalis::ApplicationManagement {

namespace {

bool IsAtext(unsigned char c) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) return true;
    switch (c) {
        case '!': case '#': case '$': case '%': case '&': case '\'': case '*': case '+': case '-': case '/':
        case '=': case '?': case '^': case '_': case '`': case '{': case '|': case '}': case '~':
            return true;
        default:
            return c >= 0x80;  // UTF-8 bytes; the whole text is checked for well-formedness first
    }
}

// Printable ASCII other than '"' and '\\' (qtext), or UTF-8.
bool IsQtext(unsigned char c) { return c == 33 || (c >= 35 && c <= 91) || (c >= 93 && c <= 126) || c >= 0x80; }
// Printable ASCII other than '[', ']' and '\\' (dtext), or UTF-8.
bool IsDtext(unsigned char c) { return (c >= 33 && c <= 90) || (c >= 94 && c <= 126) || c >= 0x80; }

bool IsWellFormedUtf8(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        auto c = static_cast<unsigned char>(text[i]);
        std::size_t length = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        if (length == 0 || i + length > text.size()) return false;
        std::uint32_t code = length == 1 ? c : c & (0x7F >> length);
        for (std::size_t k = 1; k < length; ++k) {
            auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) return false;
            code = (code << 6) | (next & 0x3F);
        }
        // Overlong forms, surrogates and values past the last code point.
        static constexpr std::uint32_t LEAST[] = {0, 0, 0x80, 0x800, 0x10000};
        if (code < LEAST[length] || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF) return false;
        i += length;
    }
    return true;
}

// dot-atom-text: atoms of atext joined by single dots, none empty.
bool IsDotAtom(std::string_view text) {
    if (text.empty() || text.front() == '.' || text.back() == '.') return false;
    char previous = 0;
    for (char c : text) {
        if (c == '.') {
            if (previous == '.') return false;
        } else if (!IsAtext(static_cast<unsigned char>(c))) {
            return false;
        }
        previous = c;
    }
    return true;
}

// quoted-string without surrounding white space: '"' *(qtext / quoted-pair / WSP) '"'.
bool IsQuotedString(std::string_view text) {
    if (text.size() < 2 || text.front() != '"' || text.back() != '"') return false;
    for (std::size_t i = 1; i + 1 < text.size(); ++i) {
        auto c = static_cast<unsigned char>(text[i]);
        if (c == '\\') {
            if (i + 2 >= text.size()) return false;  // a backslash escaping the closing quote
            auto escaped = static_cast<unsigned char>(text[++i]);
            if (!(escaped == ' ' || escaped == '\t' || (escaped >= 33 && escaped <= 126) || escaped >= 0x80)) return false;
        } else if (!(IsQtext(c) || c == ' ' || c == '\t')) {
            return false;
        }
    }
    return true;
}

// domain-literal without surrounding white space: '[' *dtext ']'.
bool IsDomainLiteral(std::string_view text) {
    if (text.size() < 2 || text.front() != '[' || text.back() != ']') return false;
    for (std::size_t i = 1; i + 1 < text.size(); ++i)
        if (!IsDtext(static_cast<unsigned char>(text[i]))) return false;
    return true;
}

}  // namespace

std::optional<std::string> MailAddress::Parse(std::string_view text) {
    if (text.empty() || !IsWellFormedUtf8(text)) return std::nullopt;
    // The local part may be a quoted string holding '@': the domain starts after the last one.
    std::size_t at = text.rfind('@');
    if (at == std::string_view::npos || at == 0 || at + 1 == text.size()) return std::nullopt;
    std::string_view local = text.substr(0, at);
    std::string_view domain = text.substr(at + 1);
    if (!(IsDotAtom(local) || IsQuotedString(local))) return std::nullopt;
    if (!(IsDotAtom(domain) || IsDomainLiteral(domain))) return std::nullopt;
    return std::string(text);
}

}  // namespace Orvalis::ApplicationManagement
