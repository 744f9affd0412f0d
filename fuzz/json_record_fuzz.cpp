// The JSON record decoder over several record types: whatever decodes must encode to a text
// that decodes again and encodes to the very same text. The first input byte picks the type;
// the rest is the JSON text.
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "data/models/Holiday.hpp"
#include "data/models/Message.hpp"
#include "data/models/Retailer.hpp"
#include "engine/json/JsonRecord.hpp"
#include "fuzz/FuzzCheck.hpp"

using namespace Engine;

namespace {

// The smallest test record: an integer, a decimal, an optional decimal and a float, with a default
// other than zero for Quantity.
struct Line {
    int Quantity = 1;
    Decimal Price;
    std::optional<Decimal> Discount;
    float Weight = 0;
    // Pairs each JSON name with its member; a member added to the struct must be listed here too
    // to take part in the check.
    static constexpr auto JsonFields() {
        return std::tuple{Field("Quantity", &Line::Quantity), Field("Price", &Line::Price),
                          Field("Discount", &Line::Discount), Field("Weight", &Line::Weight)};
    }
};

// Combines the harder field shapes: optional values, nested lists, a map whose values may be
// absent, an optional list, and numbers of different width and sign.
struct Basket {
    Guid Id;
    std::optional<Guid> Owner;
    std::string Name;
    DateTime Created;
    std::optional<DateTime> Closed;
    std::vector<Line> Lines;
    std::vector<std::vector<Decimal>> Grid;
    std::map<std::string, std::optional<int>> Counters;
    std::optional<std::vector<std::string>> Tags;
    double Score = 0;
    long long Big = 0;
    unsigned Small = 0;
    bool Open = false;
    static constexpr auto JsonFields() {
        return std::tuple{Field("Id", &Basket::Id),         Field("Owner", &Basket::Owner),
                          Field("Name", &Basket::Name),     Field("Created", &Basket::Created),
                          Field("Closed", &Basket::Closed), Field("Lines", &Basket::Lines),
                          Field("Grid", &Basket::Grid),     Field("Counters", &Basket::Counters),
                          Field("Tags", &Basket::Tags),     Field("Score", &Basket::Score),
                          Field("Big", &Basket::Big),       Field("Small", &Basket::Small),
                          Field("Open", &Basket::Open)};
    }
};

// Puts records inside records, and adds a map with integer keys beside the string-keyed one in
// Basket.
struct Shelf {
    std::vector<Basket> Baskets;
    std::optional<Line> Featured;
    std::map<int, Line> ByNumber;
    static constexpr auto JsonFields() {
        return std::tuple{Field("Baskets", &Shelf::Baskets), Field("Featured", &Shelf::Featured),
                          Field("ByNumber", &Shelf::ByNumber)};
    }
};

template <class T>
void CheckStable(std::string_view text) {
    T first{};
    // Input that does not decode is no failure; the property concerns accepted text.
    if (!JsonRecord::DecodeInto(text, first)) return;
    // The input itself is not compared, since equal JSON can differ in spacing: { "Quantity" : 2 }
    // may well be encoded without the blanks. The first encoding is the reference for the second.
    const std::string once = JsonRecord::ToText(first);
    // A fresh value, so nothing from the first decode can hide a field lost in the encoded text.
    T second{};
    std::string error;
    if (!JsonRecord::DecodeInto(once, second, &error))
        FuzzCheck::Fail(("an encoded record does not decode again: " + error).c_str(), std::string(text), once);
    // Comparing texts avoids the need for an equality operator on each record type.
    FuzzCheck::Same("re-encoding is not stable", once, JsonRecord::ToText(second));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Without a first byte there is no type to pick.
    if (size == 0) return 0;
    // A view into the fuzzer's buffer, without a terminating zero; a one-byte input gives an empty
    // text.
    const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
    using namespace Orvalis::Database::Models;
    // Byte 65 gives 65 % 6 = 5, the list of Holiday. The divisor must match the number of cases,
    // and changing it makes saved inputs select other types.
    switch (data[0] % 6) {
        case 0: CheckStable<Basket>(text); break;
        case 1: CheckStable<Shelf>(text); break;
        case 2: CheckStable<std::vector<Line>>(text); break;
        case 3: CheckStable<Message>(text); break;
        case 4: CheckStable<Retailer>(text); break;
        case 5: CheckStable<std::vector<Holiday>>(text); break;
    }
    return 0;
}
