/*
 * Generates a fixed set of retailers with their offers once, in the constructor, and answers
 * queries from it without changing it. An offer is held both as the JSON record that goes out and
 * as plain fields for the tests on it, so a new filterable property needs a place in both. A query
 * is parsed completely before any filtering, and the first malformed piece ends it with status 400
 * and a message. Filtering then works offer by offer, drops retailers left with none, sorts, and
 * cuts the page last.
 */
#include "app/demo_backend/OffersDemo.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>

#include "app/demo_backend/BannerDemo.hpp"
#include "app/demo_backend/OffersDemoCatalog.hpp"

namespace Orvalis::DemoBackend {

namespace {

using Json = OffersDemo::Json;
using Params = OffersDemo::Params;

// Assortment ids with their Croatian and English offer words.
struct Assortment {
    int id;
    const char* hr;
    const char* en;
};
// Offers pick a row by position, with (r * 3 + j) modulo the row count, so adding, removing or
// moving a row shifts the assortment of many generated offers. Queries match the id, which has
// gaps, and not the position.
constexpr Assortment ASSORTMENTS[] = {
    {0, "Tjedna košarica", "Weekly basket"}, {1, "Sve za dom", "All for the home"},
    {2, "Njega i ljepota", "Care and beauty"}, {5, "Sportska oprema", "Sports gear"},
    {7, "Tehnika", "Electronics"},           {8, "Dječji kutak", "Kids' corner"},
    {9, "Hrana za ljubimce", "Pet food"},    {12, "Vitamini", "Vitamins"},
    {20, "Nova kolekcija", "New collection"}, {30, "Naočale", "Glasses"},
    {99, "Poklon bon", "Gift voucher"},
};

// The values jump from 1 to 3, so the generator indexes this table by j % 3 and cannot use the
// remainder itself.
constexpr int IMAGE_POSITIONS[] = {0, 1, 3};

// Shop names for the offers of shopping centres, taken by (r + j) modulo the list size, so
// consecutive offers of one centre show different shops.
const char* const BRANDS[] = {"Nordik", "Kapljica", "Brzi", "Sunčica", "Orbita", "Kamen"};

// Changes A to Z and leaves other bytes alone, so a UTF-8 letter such as Č keeps its case. Search
// text and names must both pass through here before they are compared.
std::string Lower(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

// An absent key gives nullopt, which is not the same as a key sent with empty text. The map is a
// multimap, and find on a repeated key does not promise which of its values comes back.
std::optional<std::string> Param(const Params& params, const char* key) {
    auto it = params.find(key);
    if (it == params.end()) return std::nullopt;
    return it->second;
}

// Succeeds only if the whole text is one number that fits an int: "12x", " 12", "+12" and empty
// text fail. The number is written to out before the end is checked, so after a failure such as
// "12x" out may already have changed.
bool ParseInt(const std::string& text, int& out) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

// from_chars ignores the locale, so the decimal sign is a point and "45,8" fails at its comma.
bool ParseDouble(const std::string& text, double& out) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

// "True"/"False" (any case); an error text for anything else.
bool ReadFlag(const Params& params, const char* key, std::optional<bool>& out, std::string& error) {
    auto value = Param(params, key);
    // An absent flag is no error: out stays empty, which the filters read as "no preference".
    if (!value) return true;
    std::string v = Lower(*value);
    if (v == "true") out = true;
    else if (v == "false") out = false;
    else error = std::string(key) + " must be True or False, not \"" + *value + "\"";
    // The result rests on the shared error text, so error must be empty on entry, or a well-formed
    // flag would report failure. Callers chain the reads with || and stop at the first failure,
    // which keeps to that.
    return error.empty();
}

// Reads "1,2,5" into a list. Empty text and a leading, doubled or trailing comma are refused,
// since each leaves an empty part that is not an integer. out is set only once the whole list has
// parsed.
bool ReadIds(const Params& params, const char* key, std::optional<std::vector<int>>& out, std::string& error) {
    auto value = Param(params, key);
    if (!value) return true;
    std::vector<int> ids;
    std::size_t start = 0;
    // The bound includes size() so that the part after a trailing comma is still looked at: for
    // "101," start becomes 4, the part is empty and the list is refused.
    while (start <= value->size()) {
        std::size_t comma = value->find(',', start);
        std::string part = value->substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        int id = 0;
        if (!ParseInt(part, id)) {
            error = std::string(key) + " must be integers joined with commas, not \"" + *value + "\"";
            return false;
        }
        ids.push_back(id);
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    out = std::move(ids);
    return true;
}

// Great-circle distance by the haversine formula, degrees in and kilometres out, with 6371 km as
// the Earth's radius. One degree of latitude comes to about 111.2 km.
double DistanceKm(double lat1, double lng1, double lat2, double lng2) {
    constexpr double RAD = M_PI / 180;
    double dLat = (lat2 - lat1) * RAD, dLng = (lng2 - lng1) * RAD;
    double a = std::sin(dLat / 2) * std::sin(dLat / 2) +
               std::cos(lat1 * RAD) * std::cos(lat2 * RAD) * std::sin(dLng / 2) * std::sin(dLng / 2);
    return 6371.0 * 2 * std::atan2(std::sqrt(a), std::sqrt(1 - a));
}

// Six digits and the closing zero take seven of the eight bytes; the mask keeps a larger value
// from needing more. Leading zeros stay, so 0x00897B becomes "00897B".
std::string Hex(unsigned colour) {
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "%06X", colour & 0xFFFFFF);
    return buffer;
}

}  // namespace

// Nothing here is random: the values follow from the retailer's index r and the offer's number j,
// so every start gives the same offers. Reordering the retailer table therefore changes which
// offers a retailer gets.
OffersDemo::OffersDemo() {
    // Counts on across retailers and does not restart, so consecutive offers show consecutive
    // pictures; the path function wraps the number round.
    int pictureIndex = 0;
    for (std::size_t r = 0; r < OFFERS_DEMO_RETAILERS.size(); ++r) {
        const OffersDemoRetailer& source = OFFERS_DEMO_RETAILERS[r];
        Retailer retailer;
        retailer.id = source.id;
        retailer.name = source.name;
        retailer.latitude = source.latitude;
        retailer.longitude = source.longitude;
        // A braced list of pairs that begin with a string becomes a JSON object, and ordered_json
        // keeps the fields in the order written here.
        retailer.record = {{"Id", source.id},
                           {"Name", source.name},
                           {"ClientId", 500 + source.id},
                           {"LogoImagePath", OffersDemoLogoPath(source.id)},
                           {"BackgroundColorHex", Hex(source.colour)},
                           {"OfficialWebsiteUrl", "https://example.invalid/" + std::to_string(source.id)}};
        // Gives one to six offers, repeating every six retailers: r = 0 gives 1 + 3 = 4, r = 2
        // gives 1 + 17 % 6 = 6, and r = 3 gives 1 + 24 % 6 = 1.
        int count = 1 + static_cast<int>((r * 7 + 3) % 6);
        for (int j = 0; j < count; ++j) {
            // Adding r shifts the pattern of kinds from one retailer to the next. For r = 2, k
            // runs from 2 to 7: coupons at 2 and 6, season at 3, a top offer at 4 and an early end
            // at 7.
            int k = static_cast<int>(r) + j;
            Offer offer;
            const Assortment& assortment = ASSORTMENTS[(r * 3 + j) % std::size(ASSORTMENTS)];
            offer.category = assortment.id;
            // The first two retailers lead the top offers with several each.
            offer.top = k % 4 == 0 || (r < 2 && j < 3);
            offer.shoppingCenter = source.mall;
            // Offers of a shopping centre are not counted as store offers, so asking for both
            // kinds at once finds nothing.
            offer.store = !source.mall && j % 2 == 0;
            offer.onlineStore = j % 3 == 1;
            offer.coupon = k % 4 == 2;
            offer.season = k % 5 == 3;
            // Marks the first offer of the retailers at index 3, 10, 17 and 24.
            offer.sponsored = r % 7 == 3 && j == 0;
            offer.expiresSoon = k % 6 == 1;
            offer.sale = 10 + static_cast<int>((r * 13 + j * 7) % 7) * 10;
            // At most six offers per retailer keep the last two digits free of clashes: retailer
            // 101 gets 10101, 10102 and so on.
            int id = source.id * 100 + j + 1;
            std::string header = "-" + std::to_string(offer.sale) + "%";
            Json record = {{"Id", id},
                           {"Name", std::string(assortment.hr) + " – " + source.name},
                           // Sized parts as the backend's editors write them: the rows show the
                           // app's own sizes, the offer window the text as it comes.
                           {"Description", std::string("Popust na ponudu <size=52>\"") + assortment.hr + "\"</size> (" +
                                               assortment.en +
                                               "). <size=34>Vrijedi uz predočenje aplikacije na blagajni.</size>"},
                           {"DescriptionHeader", header},
                           {"SalePercentage", offer.sale},
                           {"IsTopOffer", offer.top},
                           {"IsShoppingCenter", offer.shoppingCenter},
                           {"IsStore", offer.store},
                           {"IsOnlineStore", offer.onlineStore},
                           {"IsCoupon", offer.coupon},
                           {"IsSeason", offer.season},
                           {"IsSponsored", offer.sponsored},
                           {"Category", offer.category},
                           {"ExpiresSoon", offer.expiresSoon},
                           {"PromoStartDate", "2026-12-" + std::string(j % 2 ? "01" : "14") + "T00:00:00"},
                           {"PromoEndDate", offer.expiresSoon ? "2026-12-31T00:00:00" : "2027-02-28T00:00:00"},
                           {"RetailerId", source.id},
                           // Top, Bottom and TopAndBottom in turn.
                           {"ImagePosition", IMAGE_POSITIONS[j % std::size(IMAGE_POSITIONS)]},
                           {"ImagePath", OffersDemoPicturePath(pictureIndex++)}};
            // This must follow the building of the record, because it replaces the ImagePosition
            // chosen there; 3 puts the clip both above and below the text.
            if (source.id == OFFERS_DEMO_VIDEO_RETAILER && j == 0) {
                record["VideoPath"] = BannerDemo::CLIP_PATH;
                record["ImagePosition"] = 3;
            }
            // The third and sixth offers of a retailer carry no WebPageUrl at all, so readers of
            // the record must cope with the missing key.
            if (j % 3 != 2) record["WebPageUrl"] = "https://example.invalid/offers/" + std::to_string(id);
            // In a centre the shop's name replaces the assortment in Name, and text search looks
            // at Name, so the assortment words stay visible in Description but are not searched.
            if (source.mall) {
                const char* brand = BRANDS[(r + j) % std::size(BRANDS)];
                record["Name"] = std::string(brand) + " u centru " + source.name;
                // Modulo 21 keeps to the retailers around Zagreb, which come first in the table,
                // and j + 1 moves past the centre's own entry so that it does not show its own
                // logo as a brand.
                record["BrandImagePath"] = OffersDemoLogoPath(OFFERS_DEMO_RETAILERS[(r + j + 1) % 21].id);
            }
            offer.record = std::move(record);
            retailer.offers.push_back(std::move(offer));
        }
        retailers_.push_back(std::move(retailer));
    }
}

// Builds the start-up record on each call: the demo's own banners first, then those BannerDemo
// supplies for "offers", in one list.
Json OffersDemo::Initialization() const {
    Json banners = Json::array();
    for (int i = 0; i < OFFERS_DEMO_BANNERS; ++i) {
        banners.push_back({{"Id", 9001 + i},
                           {"ClientId", 601 + i},
                           {"Name", i == 0 ? "Zimski popusti" : "Tjedan ponuda"},
                           {"Title", i == 0 ? "Zimski popusti" : "Tjedan ponuda"},
                           {"Description", i == 0 ? "Najbolje zimske ponude na jednom mjestu."
                                                  : "Svaki dan nove ponude trgovaca iz susjedstva."},
                           {"PromoStartDate", "2026-12-01T00:00:00"},
                           {"PromoEndDate", "2027-01-31T00:00:00"},
                           {"BannerImagePath", OffersDemoBannerPath(i)},
                           {"PromoImage1Path", OffersDemoBannerPath(i)},
                           {"PromoImagesCount", 1}});
    }
    for (auto& banner : BannerDemo::SpecialPromotions("offers")) banners.push_back(banner);
    return {{"SpecialPromotions", banners},
            {"OffersDisplaySettings",
             {{"IsTopOffer", true},
              {"IsShoppingCenter", true},
              {"IsStore", true},
              {"IsOnlineStore", true},
              {"IsCoupon", true},
              {"IsSeason", true},
              {"SeasonNameHr", "Zimska sezona"},
              {"SeasonNameEn", "Winter season"},
              {"SeasonImagePath", OFFERS_DEMO_SEASON_PATH}}}};
}

// Returns the matching offers grouped by retailer. A filter that is absent lets everything
// through, and the filters that are present must all hold for the same offer.
OffersDemo::Answer OffersDemo::Get(const Params& params) const {
    std::string error;
    std::optional<std::vector<int>> ids, categories;
    std::optional<bool> top, center, store, online, coupon, season, sort, expiresSoon, radius;
    if (!ReadIds(params, "ids", ids, error) || !ReadIds(params, "categories", categories, error) ||
        !ReadFlag(params, "isTopOffer", top, error) || !ReadFlag(params, "isShoppingCenter", center, error) ||
        !ReadFlag(params, "isStore", store, error) || !ReadFlag(params, "isOnlineStore", online, error) ||
        !ReadFlag(params, "isCoupon", coupon, error) || !ReadFlag(params, "isSeason", season, error) ||
        !ReadFlag(params, "sortBySalePercentage", sort, error) ||
        !ReadFlag(params, "showOnlyExpiresSoon", expiresSoon, error) ||
        !ReadFlag(params, "userRadiusFilter", radius, error))
        return {400, {}, error};
    // Stays 1 when no page is asked for, so the unpaged answer also starts at the first group.
    int page = 1;
    // The favourites and search views ask without a page and take every match at once.
    const bool paged = Param(params, "pageNumber").has_value();
    if (auto text = Param(params, "pageNumber"); text && (!ParseInt(*text, page) || page < 1))
        return {400, {}, "pageNumber must be a whole number from 1, not \"" + *text + "\""};
    std::optional<std::pair<double, double>> position;
    // The position is read only when the radius flag is True. If the flag is set and no position
    // comes, position stays empty and no retailer is left out for distance.
    if (radius.value_or(false)) {
        auto text = Param(params, "userGeolocation");
        if (text) {
            auto comma = text->find(',');
            double lat = 0, lng = 0;
            // The text is split at its first comma. With decimal commas, "45,8,15,9" leaves
            // "8,15,9" as the longitude, which does not parse and is refused.
            if (comma == std::string::npos || !ParseDouble(text->substr(0, comma), lat) ||
                !ParseDouble(text->substr(comma + 1), lng))
                return {400, {}, "userGeolocation must be latitude,longitude with points, not \"" + *text + "\""};
            position = std::pair{lat, lng};
        }
    }
    std::string search = Lower(Param(params, "searchText").value_or(""));

    // An unset wish accepts either value, while False is a wish of its own: isCoupon=False keeps
    // only the offers that are not coupons.
    auto kindMatches = [](const std::optional<bool>& wanted, bool has) { return !wanted || *wanted == has; };
    // One retailer with the offers that passed. The pointers stay valid because the const methods
    // leave retailers_ as the constructor filled it.
    struct Found {
        const Retailer* retailer;
        std::vector<const Offer*> offers;
        int maxSale = 0;
    };
    std::vector<Found> found;
    for (const Retailer& retailer : retailers_) {
        if (ids && !ids->empty() && std::find(ids->begin(), ids->end(), retailer.id) == ids->end()) continue;
        // The comparison is strict, so a retailer at exactly RADIUS_KM still counts as near.
        if (position && DistanceKm(position->first, position->second, retailer.latitude, retailer.longitude) > RADIUS_KM)
            continue;
        // A hit in the retailer's name lets all its offers pass the text test; otherwise each
        // offer must match by its own name.
        bool retailerMatches = search.empty() || Lower(retailer.name).find(search) != std::string::npos;
        Found entry{&retailer, {}, 0};
        for (const Offer& offer : retailer.offers) {
            if (!kindMatches(top, offer.top) || !kindMatches(center, offer.shoppingCenter) ||
                !kindMatches(store, offer.store) || !kindMatches(online, offer.onlineStore) ||
                !kindMatches(coupon, offer.coupon) || !kindMatches(season, offer.season))
                continue;
            if (categories && !categories->empty() &&
                std::find(categories->begin(), categories->end(), offer.category) == categories->end())
                continue;
            if (expiresSoon.value_or(false) && !offer.expiresSoon) continue;
            if (!retailerMatches && Lower(offer.record["Name"].get<std::string>()).find(search) == std::string::npos)
                continue;
            entry.offers.push_back(&offer);
            entry.maxSale = std::max(entry.maxSale, offer.sale);
        }
        // Dropping empty retailers before the paging keeps the pages full: a page counts groups
        // that have something to show.
        if (!entry.offers.empty()) found.push_back(std::move(entry));
    }
    // Sorting has to come before the page is cut, or each page would be ordered only within
    // itself. The stable sort leaves retailers with equal sales in table order.
    if (sort.value_or(false))
        std::stable_sort(found.begin(), found.end(), [](const Found& a, const Found& b) { return a.maxSale > b.maxSale; });

    Json groups = Json::array();
    // The cast comes before the multiplication, so a very large page number does not overflow int.
    // Page 3 covers the groups from 20 up to, but not including, 30.
    std::size_t first = static_cast<std::size_t>(page - 1) * PAGE_SIZE;
    const std::size_t end = paged ? first + PAGE_SIZE : found.size();
    for (std::size_t i = first; i < found.size() && i < end; ++i) {
        const Found& entry = found[i];
        Json offers = Json::array();
        // These marks and the largest sale describe the offers that passed the filters, so the
        // same retailer can show different ones for different queries.
        bool hasTop = false, expiring = false, sponsored = false;
        for (const Offer* offer : entry.offers) {
            offers.push_back(offer->record);
            hasTop = hasTop || offer->top;
            expiring = expiring || offer->expiresSoon;
            sponsored = sponsored || offer->sponsored;
        }
        groups.push_back({{"Retailer", entry.retailer->record},
                          {"Offers", offers},
                          {"HasTopOffer", hasTop},
                          {"MaxSalePercentageDescriptionHeader", "do -" + std::to_string(entry.maxSale) + "%"},
                          {"MaxSalePercentage", entry.maxSale},
                          {"HasSoonExpiringOffer", expiring},
                          {"IsSponsored", sponsored}});
    }
    return {200, {{"Groups", groups}}, ""};
}

// Lists the retailers that have at least one offer meeting all the conditions together; a top
// offer and a separate online offer do not add up to a match. The body is a plain array without
// pages.
OffersDemo::Answer OffersDemo::GetRetailers(const Params& params) const {
    std::string error;
    std::optional<std::vector<int>> assortments;
    std::optional<bool> top, center, store, online;
    if (!ReadIds(params, "assortmentIds", assortments, error) || !ReadFlag(params, "isTopOffer", top, error) ||
        !ReadFlag(params, "isShoppingCenter", center, error) || !ReadFlag(params, "isStore", store, error) ||
        !ReadFlag(params, "isOnlineStore", online, error))
        return {400, {}, error};
    auto kindMatches = [](const std::optional<bool>& wanted, bool has) { return !wanted || *wanted == has; };
    Json list = Json::array();
    for (const Retailer& retailer : retailers_) {
        bool any = std::any_of(retailer.offers.begin(), retailer.offers.end(), [&](const Offer& offer) {
            return kindMatches(top, offer.top) && kindMatches(center, offer.shoppingCenter) &&
                   kindMatches(store, offer.store) && kindMatches(online, offer.onlineStore) &&
                   (!assortments || assortments->empty() ||
                    std::find(assortments->begin(), assortments->end(), offer.category) != assortments->end());
        });
        if (any) list.push_back(retailer.record);
    }
    return {200, list, ""};
}

std::vector<std::string> OffersDemo::PicturePaths() const {
    std::vector<std::string> paths{OFFERS_DEMO_SEASON_PATH};
    for (int i = 0; i < OFFERS_DEMO_BANNERS; ++i) paths.push_back(OffersDemoBannerPath(i));
    for (const Retailer& retailer : retailers_) {
        paths.push_back(retailer.record["LogoImagePath"].get<std::string>());
        for (const Offer& offer : retailer.offers) {
            paths.push_back(offer.record["ImagePath"].get<std::string>());
            if (offer.record.contains("BrandImagePath")) paths.push_back(offer.record["BrandImagePath"].get<std::string>());
        }
    }
    // Paths repeat, since pictures are reused and brand logos are retailers' logos. unique drops
    // only neighbouring equals, so the sort must come first.
    std::sort(paths.begin(), paths.end());
    paths.erase(std::unique(paths.begin(), paths.end()), paths.end());
    return paths;
}

}  // namespace Orvalis::DemoBackend
