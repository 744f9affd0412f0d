#include "modules/promotions/tags/TagCollection.hpp"

#include "framework/utilities/ExtensionMethods.hpp"

namespace Orvalis::User {

TagCollection::TagCollection(std::string id, std::string_view name)
    : id(std::move(id)), name(ExtensionMethods::TryTrim(name)), dateTimeUTC(Engine::DateTime::UtcNow()) {}

}  // namespace Orvalis::User
