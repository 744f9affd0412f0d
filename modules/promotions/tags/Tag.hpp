#pragma once
// One item of a shopping list: a text that doubles as a search tag, and a quantity.
#include <optional>
#include <string>
#include <string_view>
#include <tuple>

#include "engine/json/JsonRecord.hpp"

namespace Orvalis::User {

struct Tag {
    std::optional<std::string> text;
    int quantity = 0;

    Tag() = default;
    // The text without outer white space; a quantity below 2 becomes 1.
    Tag(std::string_view text, int quantity);

    std::string Text() const { return text.value_or(""); }
    void SetText(std::string_view value);
    int Quantity() const { return quantity; }
    void SetQuantity(int value) { quantity = value < 2 ? 1 : value; }
    // A text that is not blank and a quantity above 0.
    bool IsValid() const;

    bool operator==(const Tag&) const = default;

    static constexpr auto JsonFields() {
        return std::tuple{Engine::Field("text", &Tag::text), Engine::Field("quantity", &Tag::quantity)};
    }
};

}  // namespace Orvalis::User
