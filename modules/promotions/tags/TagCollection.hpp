#pragma once
// One shopping list: id ("default" for the built-in one), name, time stamp (UTC) and items.
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "engine/json/DateTime.hpp"
#include "engine/json/JsonRecord.hpp"
#include "modules/promotions/tags/Tag.hpp"

namespace Orvalis::User {

struct TagCollection {
    std::optional<std::string> id;
    std::optional<std::string> name;
    Engine::DateTime dateTimeUTC = Engine::DateTime::MinValue();
    std::vector<Tag> tags;

    TagCollection() = default;
    // The id as given, the name trimmed, stamped now, no items.
    TagCollection(std::string id, std::string_view name);

    bool operator==(const TagCollection&) const = default;

    static constexpr auto JsonFields() {
        return std::tuple{Engine::Field("id", &TagCollection::id), Engine::Field("name", &TagCollection::name),
                          Engine::Field("dateTimeUTC", &TagCollection::dateTimeUTC),
                          Engine::Field("tags", &TagCollection::tags)};
    }
};

}  // namespace Orvalis::User
