/*
 * Turns the arguments of a gallery request into a GalleryQuery of plain numbers. Parse collects
 * each argument's values regardless of the case of its name, converts the type and module type
 * through the name tables, and splits the excluded ids at their commas. The same text conversions
 * are public, so content records and requests agree on what a type means.
 */
#include "app/demo_backend/GalleryQuery.hpp"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace Orvalis::DemoBackend {

namespace {

// Texts of different length are unequal. The casts are needed because tolower is undefined for
// negative char values.
bool SameName(std::string_view a, std::string_view b) {
    return std::ranges::equal(a, b, [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

// The whole text must be one int: "3x", " 3", "+3" and numbers too large for int give nothing,
// while "-3" is accepted.
std::optional<int> ParseInt(std::string_view text) {
    int value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// The index in the table is the value, so reordering names changes what they mean. With the module
// names, "loyaltymodule" and "2" both give 2, while "6" is refused because the table has six
// entries.
template <std::size_t N>
std::optional<int> FromText(const std::array<std::string_view, N>& names, std::string_view text) {
    for (std::size_t i = 0; i < N; ++i) {
        if (SameName(names[i], text)) return static_cast<int>(i);
    }
    if (auto number = ParseInt(text); number && *number >= 0 && *number < static_cast<int>(N)) return number;
    return std::nullopt;
}

// Every value of the argument, matched by name ignoring case, in request order.
std::vector<std::string> Values(const std::multimap<std::string, std::string>& params, std::string_view name) {
    std::vector<std::string> values;
    // Every key is visited because the map's own lookup is case-sensitive and would miss "Type"
    // when asked for "type".
    for (const auto& [key, value] : params) {
        if (SameName(key, name)) values.push_back(value);
    }
    return values;
}

}  // namespace

std::optional<int> GalleryQuery::TypeFromText(std::string_view text) { return FromText(TYPE_NAMES, text); }

std::optional<int> GalleryQuery::ModuleTypeFromText(std::string_view text) {
    return FromText(MODULE_TYPE_NAMES, text);
}

std::optional<GalleryQuery> GalleryQuery::Parse(const std::multimap<std::string, std::string>& params,
                                                std::string& error) {
    GalleryQuery query;
    std::vector<std::string> types = Values(params, "type");
    if (types.empty()) {
        error = "the query needs a gallery type, e.g. type=InitialOnboarding";
        return std::nullopt;
    }
    // When the argument is repeated, only the first value collected counts; excludedIds below
    // instead adds up all its occurrences.
    auto type = TypeFromText(types.front());
    if (!type) {
        error = "unknown gallery type \"" + types.front() + "\"";
        return std::nullopt;
    }
    query.type = *type;

    if (std::vector<std::string> modules = Values(params, "moduleType"); !modules.empty()) {
        auto moduleType = ModuleTypeFromText(modules.front());
        if (!moduleType) {
            error = "unknown module type \"" + modules.front() + "\"";
            return std::nullopt;
        }
        query.moduleType = *moduleType;
    }

    for (const std::string& list : Values(params, "excludedIds")) {
        if (list.empty()) continue;
        std::string_view rest = list;
        while (true) {
            std::size_t comma = rest.find(',');
            // For "3,7" the first pass reads "3" and leaves "7"; the second finds no comma, so
            // substr takes the rest and the loop ends. A trailing comma leaves an empty piece,
            // which is refused.
            auto id = ParseInt(rest.substr(0, comma));
            if (!id) {
                error = "excludedIds takes ids separated by commas, not \"" + list + "\"";
                return std::nullopt;
            }
            query.excludedIds.push_back(*id);
            if (comma == std::string_view::npos) break;
            rest.remove_prefix(comma + 1);
        }
    }
    return query;
}

}  // namespace Orvalis::DemoBackend
