#include "modules/promotions/tags/Tag.hpp"

#include "framework/utilities/ExtensionMethods.hpp"

namespace Orvalis::User {

Tag::Tag(std::string_view text, int quantity) : text(ExtensionMethods::TryTrim(text)), quantity(quantity < 2 ? 1 : quantity) {}

}  // namespace Orvalis::User
