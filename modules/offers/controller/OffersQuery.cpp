/*
 * Builds the argument strings of the two offer requests. Every piece brings its own leading
 * ampersand, so any of them can be left out without mending the rest. An unset filter adds
 * nothing; for example, isStore false with pageNumber 2 gives "&isStore=False&pageNumber=2".
 */
#include "modules/offers/controller/OffersQuery.hpp"

#include <charconv>
#include <string_view>

#include "engine/net/UrlEncoding.hpp"

namespace Orvalis::UI::Views::Offers {

namespace {

std::string Bool(bool value) { return value ? "True" : "False"; }

// Gives "3,7" for 3 and 7, with no comma at either end. An empty list gives an empty text, which
// the callers rule out beforehand.
std::string Joined(const std::vector<int>& ids) {
    std::string out;
    for (std::size_t i = 0; i < ids.size(); ++i) {
        if (i) out += ',';
        out += std::to_string(ids[i]);
    }
    return out;
}

// The shortest text that reads back as the same float, with a point whatever the locale.
std::string Invariant(float value) {
    char buffer[32];
    // to_chars writes no terminating zero, so the text is cut at the returned end.
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return ec == std::errc() ? std::string(buffer, end) : "0";
}

// Three states: unset adds nothing, while false and true are both sent.
void AppendFlag(std::string& out, const char* key, std::optional<bool> value) {
    if (value) out += std::string("&") + key + "=" + Bool(*value);
}

}  // namespace

std::string OffersQuery::ToArguments() const {
    std::string out;
    // An empty list counts as no filter, just like an unset one.
    if (ids && !ids->empty()) out += "&ids=" + Joined(*ids);
    AppendFlag(out, "isTopOffer", isTopOffer);
    AppendFlag(out, "isShoppingCenter", isShoppingCenter);
    AppendFlag(out, "isStore", isStore);
    AppendFlag(out, "isOnlineStore", isOnlineStore);
    AppendFlag(out, "isCoupon", isCoupon);
    AppendFlag(out, "isSeason", isSeason);
    if (categories && !categories->empty()) out += "&categories=" + Joined(*categories);
    // The only free text among the pieces, hence the only one that is escaped.
    if (searchText) out += "&searchText=" + Engine::UrlEncoding::EscapeQueryValue(*searchText);
    if (pageNumber) out += "&pageNumber=" + std::to_string(*pageNumber);
    // Unlike the kind flags, false is not sent here and equals unset.
    if (sortBySalePercentage.value_or(false)) out += "&sortBySalePercentage=True";
    if (showOnlyExpiresSoon.value_or(false)) out += "&showOnlyExpiresSoon=True";
    // Needs both the switch and a position. Latitude goes first: x 15.5 and y 45.25 give
    // "45.25,15.5".
    if (userRadiusFilter.value_or(false) && userGeolocation)
        out += "&userRadiusFilter=True&userGeolocation=" + Invariant(userGeolocation->y) + "," +
               Invariant(userGeolocation->x);
    return out;
}

std::string OffersQuery::RetailersArguments(const std::optional<std::vector<int>>& assortmentIds,
                                            std::optional<bool> isTopOffer, std::optional<bool> isShoppingCenter,
                                            std::optional<bool> isStore, std::optional<bool> isOnlineStore) {
    std::string out;
    // The same ids that ToArguments sends as "categories" go under another key here.
    if (assortmentIds && !assortmentIds->empty()) out += "&assortmentIds=" + Joined(*assortmentIds);
    AppendFlag(out, "isTopOffer", isTopOffer);
    AppendFlag(out, "isShoppingCenter", isShoppingCenter);
    AppendFlag(out, "isStore", isStore);
    AppendFlag(out, "isOnlineStore", isOnlineStore);
    return out;
}

}  // namespace Orvalis::UI::Views::Offers
