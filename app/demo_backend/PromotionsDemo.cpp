/*
 * Builds a week of demo products once, in the constructor, from the catalogue tables, and then
 * answers queries, product pages and the start-up record. A product keeps its outgoing JSON record
 * beside the plain values that the filters and sorting use. Product names and the search text go
 * through the same simplification, which is what lets them be compared. Web page links are stored
 * as bare paths, and an origin has to be put in front of them in a separate step on the finished
 * answer.
 */
#include "app/demo_backend/PromotionsDemo.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <ctime>
#include <optional>

#include "app/demo_backend/BannerDemo.hpp"
#include "app/demo_backend/PromotionsDemoCatalog.hpp"

namespace Orvalis::DemoBackend {

namespace {

using Json = PromotionsDemo::Json;
using Params = PromotionsDemo::Params;

// Chosen by (i / 3) modulo the list size, so three products in a row share a brand.
const char* const BRANDS[] = {"Domaće", "Zlatna Klas", "Plavi Val", "Livada", "Sunce", "Bistra"};

std::optional<std::string> Param(const Params& params, const char* key) {
    auto it = params.find(key);
    if (it == params.end()) return std::nullopt;
    return it->second;
}

bool ParseInt(const std::string& text, int& out) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

// from_chars also accepts "inf" and "nan", which isfinite turns down. A NaN distance would compare
// false with the radius and let every shop through.
bool ParseDouble(const std::string& text, double& out) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size() && std::isfinite(out);
}

std::string Lower(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

// out is a plain bool, so an absent flag leaves the caller's starting value in place. error must
// be empty on entry, because the result is read from it.
bool ReadFlag(const Params& params, const char* key, bool& out, std::string& error) {
    auto value = Param(params, key);
    if (!value) return true;
    std::string v = Lower(*value);
    if (v == "true") out = true;
    else if (v == "false") out = false;
    else error = std::string(key) + " must be True or False, not \"" + *value + "\"";
    return error.empty();
}

// Leaves out unset when the key is absent, which means no filter. A key sent with empty text is
// refused, because its single part is not an integer.
bool ReadIds(const Params& params, const char* key, std::optional<std::vector<int>>& out, std::string& error) {
    auto value = Param(params, key);
    if (!value) return true;
    std::vector<int> ids;
    std::size_t start = 0;
    while (true) {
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

double DistanceKm(double lat1, double lng1, double lat2, double lng2) {
    constexpr double RAD = M_PI / 180;
    double dLat = (lat2 - lat1) * RAD, dLng = (lng2 - lng1) * RAD;
    double a = std::sin(dLat / 2) * std::sin(dLat / 2) +
               std::cos(lat1 * RAD) * std::cos(lat2 * RAD) * std::sin(dLng / 2) * std::sin(dLng / 2);
    return 6371.0 * 2 * std::atan2(std::sqrt(a), std::sqrt(1 - a));
}

std::string Hex(unsigned colour) {
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "%06X", colour & 0xFFFFFF);
    return buffer;
}

// "YYYY-MM-DD" of today (local), or of `today` moved by `days`.
std::tm Day(const std::string& today, int days) {
    std::tm tm{};
    // Ten characters are read by position as year, month and day; any other length, such as the
    // empty text Initialization passes, means the current local date.
    if (today.size() == 10) {
        tm.tm_year = std::atoi(today.substr(0, 4).c_str()) - 1900;
        tm.tm_mon = std::atoi(today.substr(5, 2).c_str()) - 1;
        tm.tm_mday = std::atoi(today.substr(8, 2).c_str());
    } else {
        std::time_t now = std::time(nullptr);
        localtime_r(&now, &tm);
        tm.tm_hour = tm.tm_min = tm.tm_sec = 0;
    }
    tm.tm_hour = 12;  // clear of daylight-saving edges
    // The day may leave the month here, and mktime puts that right: 30 December plus 4 is the
    // 34th, which becomes 3 January of the next year. Negative steps work in the same way.
    tm.tm_mday += days;
    // Called for its effect on tm and not for its result; without it DateText could print a 34th
    // of December.
    std::mktime(&tm);
    return tm;
}

// Undoes the offsets of std::tm, which counts years from 1900 and months from 0. The time is
// written as midnight, so the noon set in Day does not show.
std::string DateText(const std::tm& tm) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02dT00:00:00", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday);
    return buffer;
}

// Whole cents to text with two decimals: 1299 gives "12.99" and 205 gives "2.05". Expects an
// amount that is not negative.
std::string Price(int cents) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%d.%02d", cents / 100, cents % 100);
    return buffer;
}

}  // namespace

// Reduces text to lower-case ASCII letters and digits with single spaces between words, so "Voće i
// povrće" becomes "voce i povrce". The result has no space at either end.
std::string PromotionsDemo::Searchable(const std::string& text) {
    std::string out;
    bool space = false;
    // A separator is only remembered, and is written when the next character arrives. That folds a
    // run of separators into one space and drops those at the start and the end.
    auto put = [&](char c) {
        if (space && !out.empty()) out += ' ';
        space = false;
        out += c;
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) {
            put(static_cast<char>(c));
        } else if (c >= 'A' && c <= 'Z') {
            put(static_cast<char>(c - 'A' + 'a'));
        } else if (c >= 0x80 && i + 1 < text.size()) {
            // Joins the two bytes of a UTF-8 letter into its code: Č is C4 8C, so 4 shifted by six
            // bits is 0x100, and 0x0C added gives 0x10C. The test on i + 1 above keeps a lone last
            // byte from reading past the text.
            unsigned code = ((c & 0x1F) << 6) | (static_cast<unsigned char>(text[i + 1]) & 0x3F);
            char plain = 0;
            switch (code) {
                case 0x10C: case 0x10D: case 0x106: case 0x107: plain = 'c'; break;  // Č č Ć ć
                case 0x160: case 0x161: plain = 's'; break;
                case 0x17D: case 0x17E: plain = 'z'; break;
                case 0x110: case 0x111: plain = 'd'; break;
                default: break;
            }
            // Steps over the second byte, which would otherwise be taken for the start of another
            // letter.
            ++i;
            if (plain) put(plain);
            else space = true;
        } else {
            space = true;
        }
    }
    return out;
}

// The product dates are worked out from today once, here, whereas Initialization reads the clock
// at each call. As nothing is random, the same today gives the same products.
PromotionsDemo::PromotionsDemo(std::string today) {
    for (int i = 0; i < PROMOTIONS_DEMO_PRODUCTS; ++i) {
        const PromotionsDemoCategory& category = PROMOTIONS_DEMO_CATEGORIES[i % PROMOTIONS_DEMO_CATEGORIES.size()];
        const PromotionsDemoRetailer& retailer = PROMOTIONS_DEMO_RETAILERS[(i * 5 + i / 6) % PROMOTIONS_DEMO_RETAILERS.size()];
        // Changes after every six products and picks one of the five names in a category; the same
        // number picks the picture, so name and picture belong together.
        int variant = (i / 6) % 5;
        Product product;
        product.id = 1000 + i;
        product.retailer = retailer.id;
        product.category = category.id;
        // Over the coming week: most from today, some from the day after tomorrow or later.
        product.firstDay = (i % 4 == 0) ? 2 : (i % 7 == 3) ? 4 : 0;
        // Keeps the last day within the week and not before the first. For i = 3 the first day is
        // 4 and the formula gives 2, so the product runs on day 4 alone; for i = 4 it gives 7, cut
        // to 6.
        product.lastDay = std::min(6, std::max(product.firstDay, 1 + (i * 5) % 7));
        product.sponsored = i % 17 == 5;
        // Prices are in whole cents, from 99 to 1498, so the arithmetic stays in integers until
        // the record is written.
        int regular = 99 + (i * 137) % 1400;
        // Every fifth product has no sale; the others get 10 to 50 percent. For i = 2, regular is
        // 373 and sale 24, so promo is 373 * 76 / 100 = 283, with the fraction cut off.
        product.sale = (i % 5 == 1) ? 0 : 10 + (i * 7) % 41;
        int promo = regular * (100 - product.sale) / 100;
        std::string name = std::string(category.productsHr[variant]);
        std::string brand = BRANDS[(i / 3) % std::size(BRANDS)];
        // Every other sponsored product comes without brand and description.
        bool plain = product.sponsored && (i / 17) % 2 == 1;
        if (plain) brand.clear();
        // Joined by a space so that the name and the brand do not run together; without a brand,
        // Searchable drops the space again.
        product.searchable = Searchable(name + " " + brand);
        product.record = {{"Id", product.id},
                          {"Handle", "demo-" + std::to_string(product.id)},
                          {"Name", name},
                          {"Brand", brand},
                          {"ImagePath", PromotionsDemoProductPath(category.id, variant)},
                          {"WebPageUrl", WebPagePath(product.id)},
                          {"IsSponsored", product.sponsored},
                          {"IsSponsoredInSort", product.sponsored},
                          {"LayoutDesignType", product.sponsored ? 1 : 0},
                          {"PromoStartDate", DateText(Day(today, product.firstDay - (i % 3)))},
                          {"PromoEndDate", DateText(Day(today, product.lastDay))},
                          {"RetailerId", retailer.id},
                          {"ProductCategoryId", category.id}};
        // Some have a promotional price only (the tile explains it), some no sale.
        if (!plain) product.record["Description"] = brand + ", " + (variant % 2 ? "1 kom" : "500 g");
        // The price goes through its two-decimal text, so the JSON number is the double nearest to
        // that text and not the result of a division.
        if (i % 9 != 4) product.record["RegularPrice"] = Json::number_float_t(std::stod(Price(regular)));
        product.record["PromoPrice"] = Json::number_float_t(std::stod(Price(promo)));
        if (product.sale > 0) product.record["SalePercentage"] = product.sale;
        // Without a regular price there is nothing to compare with, so the percentage goes too,
        // and sale becomes 0 so that sorting treats the product as unreduced. It has to come after
        // promo is computed: for i = 4 the record keeps 4.01, which is 38 percent off 6.47.
        if (i % 9 == 4) product.sale = 0, product.record.erase("SalePercentage");
        products_.push_back(std::move(product));
    }
}

Json PromotionsDemo::Initialization() const {
    // One row for each banner: raising PROMOTIONS_DEMO_BANNERS without adding a row would leave
    // null pointers where the titles are read.
    const char* titles[PROMOTIONS_DEMO_BANNERS][2] = {
        {"Tjedne akcije", "Najbolje cijene ovog tjedna u trgovinama iz susjedstva."},
        {"Zimska čarolija", "Sve za blagdanski stol po sniženim cijenama."},
        {"Svježe svaki dan", "Voće i povrće s domaćih polja."},
    };
    Json banners = Json::array();
    // The dates are counted from the day of the call, so the banners stay current however long the
    // program runs.
    for (int i = 0; i < PROMOTIONS_DEMO_BANNERS; ++i)
        banners.push_back({{"Id", 7001 + i},
                           {"ClientId", 701 + i},
                           {"Name", titles[i][0]},
                           {"Title", titles[i][0]},
                           {"Description", titles[i][1]},
                           {"PromoStartDate", DateText(Day({}, -3))},
                           {"PromoEndDate", DateText(Day({}, 20))},
                           {"BannerImagePath", PromotionsDemoBannerPath(i)},
                           {"PromoImage1Path", PromotionsDemoBannerPath(i)},
                           {"PromoImagesCount", 1}});
    Json retailers = Json::array();
    for (const PromotionsDemoRetailer& r : PROMOTIONS_DEMO_RETAILERS)
        retailers.push_back({{"Id", r.id},
                             {"Name", r.name},
                             {"ClientId", 300 + r.id},
                             {"LogoImagePath", PromotionsDemoLogoPath(r.id)},
                             {"BackgroundColorHex", Hex(r.colour)},
                             {"OfficialWebsiteUrl", "https://example.invalid/trgovac/" + std::to_string(r.id)},
                             // The Split shop opens no product window, to show the difference.
                             {"EnableExtendedDetailsWindow", r.id != 205}});
    Json categories = Json::array();
    for (const PromotionsDemoCategory& c : PROMOTIONS_DEMO_CATEGORIES)
        categories.push_back({{"Id", c.id}, {"NameHr", c.nameHr}, {"NameEn", c.nameEn}});
    for (auto& banner : BannerDemo::SpecialPromotions("promotions")) banners.push_back(banner);
    return {{"SpecialPromotions", banners},
            {"Retailers", retailers},
            {"ProductCategories", categories},
            {"DisplaySettings", {{"ScrollableSpecialPromotionsFrequency", 6}}}};
}

// Checks all the parameters first, then filters, sorts and cuts one page. Without pageNumber it
// gives page 1 and not the whole list.
PromotionsDemo::Answer PromotionsDemo::Products(const Params& params) const {
    std::string error;
    std::optional<std::vector<int>> days, retailers, categories;
    bool sort = false, radius = false;
    int page = 1;
    if (!ReadIds(params, "days", days, error) || !ReadIds(params, "retailers", retailers, error) ||
        !ReadIds(params, "categories", categories, error) || !ReadFlag(params, "sortBySalePercentage", sort, error) ||
        !ReadFlag(params, "userRadiusFilter", radius, error))
        return {400, nullptr, error};
    if (auto value = Param(params, "pageNumber"); value && (!ParseInt(*value, page) || page < 1))
        return {400, nullptr, "pageNumber must be a whole number from 1, not \"" + *value + "\""};
    double latitude = 0, longitude = 0;
    if (radius) {
        auto position = Param(params, "userGeolocation");
        // A missing position is treated like one without a comma, so asking for the radius without
        // saying where is refused. The test for npos comes first below, which keeps position from
        // being read while it is empty.
        std::size_t comma = position ? position->find(',') : std::string::npos;
        if (comma == std::string::npos || !ParseDouble(position->substr(0, comma), latitude) ||
            !ParseDouble(position->substr(comma + 1), longitude) || std::abs(latitude) > 90 || std::abs(longitude) > 180)
            return {400, nullptr, "userGeolocation must be \"latitude,longitude\" with a point, not \"" +
                                      position.value_or("") + "\""};
    }
    // Text made up of punctuation alone becomes empty here and then filters nothing.
    std::string search = Searchable(Param(params, "search").value_or(""));

    auto within = [](const std::optional<std::vector<int>>& ids, int id) {
        return !ids || std::find(ids->begin(), ids->end(), id) != ids->end();
    };
    std::vector<const Product*> found;
    for (const Product& product : products_) {
        if (!within(retailers, product.retailer) || !within(categories, product.category)) continue;
        // Days are offsets from today, 0 being today, with both ends included. One wanted day
        // within the run is enough: days=0,3 keeps a product that runs from 2 to 6.
        if (days && std::none_of(days->begin(), days->end(), [&](int d) {
                return d >= product.firstDay && d <= product.lastDay;
            }))
            continue;
        if (!search.empty() && product.searchable.find(search) == std::string::npos) continue;
        if (radius) {
            // A product knows its shop only by id, so the position is looked up in the table; a
            // product whose shop is not found there is left out.
            const PromotionsDemoRetailer* store = nullptr;
            for (const auto& r : PROMOTIONS_DEMO_RETAILERS)
                if (r.id == product.retailer) store = &r;
            if (!store || DistanceKm(latitude, longitude, store->latitude, store->longitude) > RADIUS_KM) continue;
        }
        found.push_back(&product);
    }
    // By sale, the largest comes first and sponsored products get no preference; otherwise
    // sponsored ones lead. Both sorts are stable, so ties keep the order of generation and the
    // pages fit together from one call to the next.
    if (sort)
        std::stable_sort(found.begin(), found.end(), [](const Product* a, const Product* b) { return a->sale > b->sale; });
    else
        std::stable_sort(found.begin(), found.end(),
                         [](const Product* a, const Product* b) { return a->sponsored && !b->sponsored; });

    Json body = Json::array();
    std::size_t first = static_cast<std::size_t>(page - 1) * PAGE_SIZE;
    // A page past the end skips the loop and gives an empty array with status 200, not an error.
    for (std::size_t i = first; i < found.size() && i < first + PAGE_SIZE; ++i) body.push_back(found[i]->record);
    return {200, std::move(body), ""};
}

std::string PromotionsDemo::WebPagePath(int productId) { return std::string(WEB_PAGES) + std::to_string(productId); }

// Walks arrays and objects to any depth and changes the answer in place. Only a WebPageUrl that
// starts with WEB_PAGES gets the origin, so links that lead elsewhere stay as they are.
void PromotionsDemo::ResolveWebPages(Json& answer, const std::string& origin) {
    if (answer.is_array()) {
        for (auto& element : answer) ResolveWebPages(element, origin);
        return;
    }
    // Numbers, texts, booleans and null end the recursion here.
    if (!answer.is_object()) return;
    for (auto it = answer.begin(); it != answer.end(); ++it) {
        if (it.key() == "WebPageUrl" && it->is_string() && it->get<std::string>().starts_with(WEB_PAGES))
            *it = origin + it->get<std::string>();
        else
            ResolveWebPages(*it, origin);
    }
}

// Builds a small HTML page from the product's record, or returns nullopt for an id that no product
// has.
std::optional<std::string> PromotionsDemo::WebPage(int productId) const {
    for (const Product& product : products_) {
        if (product.id != productId) continue;
        // Goes character by character over the source, so the & of an entity just written is not
        // escaped a second time.
        auto escape = [](const std::string& text) {
            std::string out;
            for (char c : text) {
                if (c == '<') out += "&lt;";
                else if (c == '>') out += "&gt;";
                else if (c == '&') out += "&amp;";
                else if (c == '"') out += "&quot;";
                else out += c;
            }
            return out;
        };
        const Json& r = product.record;
        std::string name = escape(r.value("Name", ""));
        std::string html = "<!DOCTYPE html>\n<html lang=\"hr\"><head><meta charset=\"utf-8\"><title>" + name +
                           "</title></head>\n<body><h1>" + name + "</h1>\n";
        // Some sponsored products have an empty brand, and this keeps an empty paragraph off their
        // page.
        if (!r.value("Brand", "").empty()) html += "<p>" + escape(r.value("Brand", "")) + "</p>\n";
        // Rounds before the cast because a decimal price is rarely exact in a double: 4.35 * 100
        // comes out just below 435, and a plain cast would show 4.34.
        if (r.contains("PromoPrice")) html += "<p>Akcijska cijena: " + Price(static_cast<int>(std::lround(r["PromoPrice"].get<double>() * 100))) + " &euro;</p>\n";
        if (r.contains("RegularPrice")) html += "<p>Redovna cijena: " + Price(static_cast<int>(std::lround(r["RegularPrice"].get<double>() * 100))) + " &euro;</p>\n";
        return html + "</body></html>\n";
    }
    return std::nullopt;
}

// Copies of all the records in the order of generation, unfiltered and with WebPageUrl still a
// bare path.
std::vector<PromotionsDemo::Json> PromotionsDemo::ProductRecords() const {
    std::vector<Json> records;
    records.reserve(products_.size());
    for (const Product& product : products_) records.push_back(product.record);
    return records;
}

// Taken from the tables and not from the products, so a picture is listed even if no generated
// product shows it.
std::vector<std::string> PromotionsDemo::PicturePaths() const {
    std::vector<std::string> paths;
    for (const auto& r : PROMOTIONS_DEMO_RETAILERS) paths.push_back(PromotionsDemoLogoPath(r.id));
    // The five here must agree with the modulo 5 that picks the variant in the constructor, or
    // products could name pictures that this list lacks.
    for (const auto& c : PROMOTIONS_DEMO_CATEGORIES)
        for (int v = 0; v < 5; ++v) paths.push_back(PromotionsDemoProductPath(c.id, v));
    for (int i = 0; i < PROMOTIONS_DEMO_BANNERS; ++i) paths.push_back(PromotionsDemoBannerPath(i));
    return paths;
}

}  // namespace Orvalis::DemoBackend
