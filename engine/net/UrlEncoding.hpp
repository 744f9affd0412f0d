#pragma once
// Percent-encoding of query values: every byte but the unreserved characters (letters,
// digits, "-", ".", "_", "~") becomes "%XX" with upper-case hex digits, so a value can hold
// "&", "#", "=", blanks or any UTF-8 text without changing the query around it.
#include <string>
#include <string_view>

namespace Engine {

class UrlEncoding {
public:
    static std::string EscapeQueryValue(std::string_view value);
};

}  // namespace Engine
