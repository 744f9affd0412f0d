#pragma once
// The text form of the settings file: JSON written with tabs, whose dictionaries may carry
// bare keys (numbers, bracketed pairs) instead of quoted ones.
//
// Reading is tolerant: any JSON value may stand as a member key (a quoted key reads as its
// text, any other as its text as written, so 12 -> "12" and [1.5, 2] -> "[1.5, 2]"), a comma
// before a closing bracket is allowed, and numbers keep their text so decimals stay exact.
// Writing takes a tree encoded with JsonEncodeOptions::rawKeys (member names already in
// their JSON form) and writes the names as they are.
#include <string>
#include <string_view>
#include <vector>

#include "engine/json/JsonCodec.hpp"
#include "engine/json/JsonResult.hpp"

namespace Engine {

class SettingsText {
public:
    struct Member {
        std::string key;
        std::string valueText;  // the member's value exactly as it stands in the file
    };

    // The members of a top-level object with the text of each value; an error with line and
    // column for anything that is not one.
    static JsonResult<std::vector<Member>> SplitTopLevel(std::string_view text);
    // One value (object, array, scalar) into a tree with member names converted as above.
    static JsonResult<JsonValue> Parse(std::string_view text);
    // `value` written at the given depth of tab indentation (the first line is not indented).
    static std::string Write(const JsonValue& value, int depth);
};

}  // namespace Engine
