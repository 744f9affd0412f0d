#pragma once
// One shopping list: id ("default" for the built-in one, else a GUID text), name, time stamp
// (UTC: creation, then the last item change or share) and items.
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "engine/core/Event.hpp"
#include "engine/json/DateTime.hpp"
#include "engine/json/JsonRecord.hpp"
#include "modules/promotions/tags/Tag.hpp"

namespace Orvalis::User {

struct TagCollection {
    // Any list's name or time stamp was set through its setter.
    static inline Engine::Event<> OnChanged;

    std::optional<std::string> id;
    std::optional<std::string> name;
    Engine::DateTime dateTimeUTC = Engine::DateTime::MinValue();
    std::vector<Tag> tags;

    TagCollection() = default;
    // The id as given, the name trimmed, stamped now, no items.
    TagCollection(std::string id, std::string_view name);

    std::string Id() const { return id.value_or(""); }
    void SetId(std::string_view value);
    std::string Name() const { return name.value_or(""); }
    // Trims, then raises OnChanged.
    void SetName(std::string_view value);
    Engine::DateTime DateTimeUTC() const { return dateTimeUTC; }
    // Raises OnChanged.
    void SetDateTimeUTC(Engine::DateTime value);
    std::vector<Tag>& Tags() { return tags; }
    const std::vector<Tag>& Tags() const { return tags; }
    void SetTags(std::vector<Tag> value) { tags = std::move(value); }
    std::vector<std::string> GetTagTexts() const;

    bool operator==(const TagCollection& other) const {
        return id == other.id && name == other.name && dateTimeUTC == other.dateTimeUTC && tags == other.tags;
    }

    static constexpr auto JsonFields() {
        return std::tuple{Engine::Field("id", &TagCollection::id), Engine::Field("name", &TagCollection::name),
                          Engine::Field("dateTimeUTC", &TagCollection::dateTimeUTC),
                          Engine::Field("tags", &TagCollection::tags)};
    }
};

}  // namespace Orvalis::User
