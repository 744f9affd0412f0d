/*
 * Builds and edits a shopping list, trimming its name and id and telling listeners of name and
 * time changes through one event shared by all lists.
 */
#include "modules/promotions/tags/TagCollection.hpp"

#include "framework/utilities/ExtensionMethods.hpp"

namespace Orvalis::User {

TagCollection::TagCollection(std::string id, std::string_view name)
    : id(std::move(id)), name(ExtensionMethods::TryTrim(name)), dateTimeUTC(Engine::DateTime::UtcNow()) {}

void TagCollection::SetId(std::string_view value) { id = ExtensionMethods::TryTrim(value); }

void TagCollection::SetName(std::string_view value) {
    name = ExtensionMethods::TryTrim(value);
    OnChanged.Raise();
}

void TagCollection::SetDateTimeUTC(Engine::DateTime value) {
    dateTimeUTC = value;
    OnChanged.Raise();
}

// An item without a text gives an empty string, so positions match those in tags.
std::vector<std::string> TagCollection::GetTagTexts() const {
    std::vector<std::string> texts;
    texts.reserve(tags.size());
    for (const Tag& tag : tags) texts.push_back(tag.Text());
    return texts;
}

}  // namespace Orvalis::User
