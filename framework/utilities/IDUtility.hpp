#pragma once
// Record ids as GUID text and the search keys that every search compares.
#include <string>
#include <string_view>

namespace Orvalis::Utility::Identifiers {

class IDUtility {
public:
    // A new random GUID: 36 characters, lower-case hex digits grouped 8-4-4-4-12.
    static std::string Generate();

    // Equal ignoring letter case (code point by code point, no culture rules).
    static bool Compare(std::string_view idA, std::string_view idB);
    static bool Compare(int idA, int idB) { return idA == idB; }

    // The search key of a text: runs of non-word characters become one space, lower case,
    // diacritics dropped (č ć š ž to c c s z, đ to d, ä ö ü to a o u); other letters kept.
    static std::string ToSearchable(std::string_view s);
};

}  // namespace Orvalis::Utility::Identifiers
