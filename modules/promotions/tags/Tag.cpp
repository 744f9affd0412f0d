/*
 * Trims tag texts and keeps constructed quantities at 1 or more, so 0 and -3 both become 1, and
 * tests validity.
 */
#include "modules/promotions/tags/Tag.hpp"

#include "framework/utilities/ExtensionMethods.hpp"

namespace Orvalis::User {

Tag::Tag(std::string_view text, int quantity) : text(ExtensionMethods::TryTrim(text)), quantity(quantity < 2 ? 1 : quantity) {}

void Tag::SetText(std::string_view value) { text = ExtensionMethods::TryTrim(value); }

bool Tag::IsValid() const { return text && !ExtensionMethods::TryTrim(*text).empty() && quantity > 0; }

}  // namespace Orvalis::User
