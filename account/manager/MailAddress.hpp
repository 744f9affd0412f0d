#pragma once
// The bare address part of one e-mail address (an addr-spec: local-part "@" domain), parsed
// by the rules for mail addresses: the local part is a dot-atom or a quoted string, the domain
// a dot-atom or a bracketed literal. No display name, angle brackets, comments or folding
// white space are taken: what parses is exactly the address. Letters beyond ASCII are allowed
// in atoms when the text is well-formed UTF-8 (internationalised addresses).
#include <optional>
#include <string>
#include <string_view>

namespace Orvalis::ApplicationManagement {

class MailAddress {
public:
    // The address when the whole text is one addr-spec; nothing otherwise.
    static std::optional<std::string> Parse(std::string_view text);
};

}  // namespace Orvalis::ApplicationManagement
