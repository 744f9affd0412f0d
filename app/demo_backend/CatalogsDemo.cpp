/*
 * Builds a fixed set of retailer groups with their catalogues once, in the constructor, then
 * answers list, count and page picture requests from it. Requests filter the prepared groups and
 * send the stored JSON records unchanged. Malformed parameters become a 400 answer with a message
 * rather than an exception. After construction only the cache of drawn pages changes, and its own
 * mutex guards it.
 */
#include "app/demo_backend/CatalogsDemo.hpp"

#include <algorithm>
#include <charconv>
#include <cstdio>

#include "app/demo_backend/OffersDemoCatalog.hpp"
#include "engine/core/Math.hpp"
#include "engine/image/Texture2D.hpp"

namespace Orvalis::DemoBackend {

namespace {

using Json = CatalogsDemo::Json;

// CountPerCategory reports these in this order. A category given to catalogues but left out here
// would not be counted.
constexpr int CATEGORIES[] = {0, 1, 2, 5, 7, 8, 9, 12, 20};
// Every category but Pets (9).
constexpr int FILLED_CATEGORIES[] = {0, 1, 2, 5, 7, 8, 12, 20};
// Compared with the ids of the offers table; the constructor marks the matching groups as
// sponsored.
constexpr int SPONSORED_IDS[] = {103, 111, 117};
const char* const KINDS[] = {"Tjedni katalog", "Mjesečna ponuda", "Akcija vikenda", "Sezonski letak"};

// Tells a missing parameter from an empty one. That matters for pageNumber: missing means page 1,
// while empty is an error.
std::optional<std::string> Param(const CatalogsDemo::Params& params, const char* key) {
    auto it = params.find(key);
    if (it == params.end()) return std::nullopt;
    return it->second;
}

// A missing or empty parameter succeeds and leaves `out` empty, which Get takes as "no filter". On
// failure `out` may already hold the ids before the bad part.
bool ReadIds(const CatalogsDemo::Params& params, const char* key, std::vector<int>& out, std::string& error) {
    auto value = Param(params, key);
    if (!value || value->empty()) return true;
    std::size_t start = 0;
    // Uses <= so that a trailing comma still yields a last, empty part: "103," is refused instead
    // of being read as 103.
    while (start <= value->size()) {
        std::size_t comma = value->find(',', start);
        std::string part = value->substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        int id = 0;
        auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), id);
        // from_chars skips no spaces and flags overflow, so "1, 2" and numbers too large for int
        // both fail here.
        if (ec != std::errc() || end != part.data() + part.size() || part.empty()) {
            error = std::string(key) + " must be integers joined with commas, not \"" + *value + "\"";
            return false;
        }
        out.push_back(id);
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return true;
}

// Changes ASCII letters only; the bytes of accented UTF-8 letters pass through, so "Č" and "č"
// stay different in searches and sorting.
std::string Lower(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

// Seven-segment digits: which of a, b, c, d, e, f, g light up.
constexpr unsigned char SEGMENTS[10] = {0x3F, 0x06, 0x5B, 0x4F, 0x66, 0x6D, 0x7D, 0x07, 0x7F, 0x6F};

// Clips to the texture, so rectangles may reach over its edges. Here y0 is the lowest row, counted
// from the bottom.
void FillRect(Engine::Texture2D& texture, int x0, int y0, int w, int h, Engine::Color colour) {
    for (int y = std::max(y0, 0); y < std::min(y0 + h, texture.Height()); ++y)
        for (int x = std::max(x0, 0); x < std::min(x0 + w, texture.Width()); ++x) texture.SetPixel(x, y, colour);
}

// One digit with its top-left corner at (x, y) in texture rows counted from the top.
void DrawDigit(Engine::Texture2D& texture, int digit, int x, int y, int w, int h, int t, Engine::Color ink) {
    // `digit` must be 0 to 9, as it indexes the table directly.
    const unsigned char s = SEGMENTS[digit];
    const int half = h / 2;
    // Converts rows from the top into rows from the bottom. On an 877-high page a bar at row 308,
    // 28 high, starts at 877 - 336 = 541.
    auto fill = [&](int rx, int ry, int rw, int rh) { FillRect(texture, rx, texture.Height() - (ry + rh), rw, rh, ink); };
    if (s & 0x01) fill(x, y, w, t);                       // a
    if (s & 0x02) fill(x + w - t, y, t, half);            // b
    if (s & 0x04) fill(x + w - t, y + half, t, half);     // c
    if (s & 0x08) fill(x, y + h - t, w, t);               // d
    if (s & 0x10) fill(x, y + half, t, half);             // e
    if (s & 0x20) fill(x, y, t, half);                    // f
    if (s & 0x40) fill(x, y + half - t / 2, w, t);        // g
}

}  // namespace

CatalogsDemo::CatalogsDemo() {
    // Every retailer of the offers table, three of them sponsored; Pets is left without a
    // catalogue so that the category grid shows a disabled button.
    int next = 5003;
    for (std::size_t r = 0; r < OFFERS_DEMO_RETAILERS.size(); ++r) {
        const OffersDemoRetailer& source = OFFERS_DEMO_RETAILERS[r];
        Group group;
        group.id = source.id;
        // Stored once here and used for the sorting, the group's flag and each catalogue's record.
        group.sponsored = std::find(std::begin(SPONSORED_IDS), std::end(SPONSORED_IDS), source.id) != std::end(SPONSORED_IDS);
        group.retailer = {{"Id", source.id}, {"ClientId", 700 + static_cast<int>(r)}, {"Name", source.name},
                          {"LogoImagePath", OffersDemoLogoPath(source.id)}};
        // Retailers get 1, 2, 3, 1, 2, 3... catalogues in table order.
        const int count = 1 + static_cast<int>(r % 3);
        for (int c = 0; c < count; ++c) {
            Catalogue catalogue;
            // The first catalogues of the first two retailers take the two special ids; the others
            // count up from 5003, so ids stay unique.
            catalogue.id = r == 0 && c == 0 ? LONG_CATALOGUE_ID : r == 1 && c == 0 ? GAP_CATALOGUE_ID : next++;
            // Steps of 3 through eight categories keep one retailer's catalogues in different
            // ones. For r = 5 the indexes are 5, 0 and 3, giving categories 8, 0 and 5.
            catalogue.category = FILLED_CATEGORIES[(r + static_cast<std::size_t>(c) * 3) % std::size(FILLED_CATEGORIES)];
            // Ordinary catalogues have 4 to 8 pages, since % binds before the addition.
            catalogue.pages = catalogue.id == LONG_CATALOGUE_ID   ? 24
                              : catalogue.id == GAP_CATALOGUE_ID ? 6
                                                                  : 4 + static_cast<int>(r + static_cast<std::size_t>(c)) % 5;
            catalogue.colour = source.colour;
            catalogue.name = KINDS[(r + static_cast<std::size_t>(c)) % 4];
            // This record is what clients receive, while filters and page checks read the fields
            // beside it; both must be changed together.
            catalogue.record = {{"Id", catalogue.id},
                                {"Name", catalogue.name},
                                {"Description", std::string(source.name) + ": " + catalogue.name},
                                {"Category", catalogue.category},
                                {"Page1Path", std::string(PAGES_PREFIX) + std::to_string(catalogue.id) + "/0001.jpg"},
                                {"PageCount", catalogue.pages},
                                {"PromoStartDate", "2026-12-21T00:00:00"},
                                {"PromoEndDate", "2027-01-10T00:00:00"},
                                {"RetailerId", source.id},
                                {"IsSponsored", group.sponsored},
                                {"PrimaryWeekly", c == 0}};
            group.catalogues.push_back(std::move(catalogue));
        }
        groups_.push_back(std::move(group));
    }
    // The sponsored first (in the table's order), then the others by name as the lists expect.
    std::stable_sort(groups_.begin(), groups_.end(), [](const Group& a, const Group& b) {
        // Two sponsored groups compare as equal, and the stable sort then leaves them in table
        // order.
        if (a.sponsored != b.sponsored) return a.sponsored;
        if (a.sponsored) return false;
        return Lower(a.retailer["Name"].get<std::string>()) < Lower(b.retailer["Name"].get<std::string>());
    });
}

Json CatalogsDemo::Initialization() const {
    Json banners = Json::array();
    for (int i = 0; i < 2; ++i) {
        // The same picture serves as the banner and as its only description picture, hence the
        // count of 1.
        banners.push_back({{"Id", 9101 + i},
                           {"ClientId", 701 + i},
                           {"Name", i == 0 ? "Novi katalozi" : "Blagdanski letci"},
                           {"Title", i == 0 ? "Novi katalozi" : "Blagdanski letci"},
                           {"Description", "Svi katalozi trgovaca na jednom mjestu."},
                           {"PromoStartDate", "2026-12-01T00:00:00"},
                           {"PromoEndDate", "2027-01-31T00:00:00"},
                           {"BannerImagePath", OffersDemoBannerPath(i)},
                           {"PromoImage1Path", OffersDemoBannerPath(i)},
                           {"PromoImagesCount", 1}});
    }
    return {{"SpecialPromotions", banners}};
}

// Filters first and pages afterwards, so page numbers count only groups that still have a
// catalogue. A group carries just its matching catalogues, not all of them.
CatalogsDemo::Answer CatalogsDemo::Get(const Params& params) const {
    std::string error;
    std::vector<int> ids, categories;
    if (!ReadIds(params, "ids", ids, error) || !ReadIds(params, "categories", categories, error))
        return {400, {}, error};
    std::string search = Lower(Param(params, "searchText").value_or(""));
    int page = 1;
    if (auto text = Param(params, "pageNumber")) {
        auto [end, ec] = std::from_chars(text->data(), text->data() + text->size(), page);
        // Trailing characters, overflow, zero and negative numbers are all refused.
        if (ec != std::errc() || end != text->data() + text->size() || page < 1)
            return {400, {}, "pageNumber must be a whole number from 1, not \"" + *text + "\""};
    }
    Json matching = Json::array();
    for (const Group& group : groups_) {
        if (!ids.empty() && std::find(ids.begin(), ids.end(), group.id) == ids.end()) continue;
        Json catalogs = Json::array();
        for (const Catalogue& c : group.catalogues) {
            if (!categories.empty() && std::find(categories.begin(), categories.end(), c.category) == categories.end())
                continue;
            // Retailer and catalogue name are searched as one text, so a retailer's name alone
            // matches all its catalogues.
            std::string haystack = Lower(group.retailer["Name"].get<std::string>() + " " + c.name);
            if (!search.empty() && haystack.find(search) == std::string::npos) continue;
            catalogs.push_back(c.record);
        }
        if (catalogs.empty()) continue;
        matching.push_back({{"Retailer", group.retailer}, {"Catalogs", catalogs}, {"IsSponsored", group.sponsored}});
    }
    Json groups = Json::array();
    // Page 3 starts at index 20. A page past the end gives an empty list with status 200, not an
    // error. The cast comes before the multiplication, so a huge page number does not overflow
    // int.
    for (std::size_t i = static_cast<std::size_t>(page - 1) * PAGE_SIZE; i < matching.size() && groups.size() < PAGE_SIZE; ++i)
        groups.push_back(matching[i]);
    return {200, {{"Groups", groups}}, ""};
}

CatalogsDemo::Answer CatalogsDemo::GetTest(const Params& params) const {
    std::string error;
    std::vector<int> retailers;
    if (!ReadIds(params, "retailerIds", retailers, error)) return {400, {}, error};
    // ReadIds accepts a missing or empty value, so it has to be refused here.
    if (retailers.empty()) return {400, {}, "retailerIds is required"};
    Json catalogs = Json::array();
    // The result follows the sorted groups, not the order of the ids asked for; unknown ids add
    // nothing.
    for (const Group& group : groups_) {
        if (std::find(retailers.begin(), retailers.end(), group.id) == retailers.end()) continue;
        for (const Catalogue& c : group.catalogues) catalogs.push_back(c.record);
    }
    return {200, catalogs, ""};
}

// Categories without catalogues are listed too, with a count of 0.
Json CatalogsDemo::CountPerCategory() const {
    Json groups = Json::array();
    for (int category : CATEGORIES) {
        int count = 0;
        for (const Group& g : groups_)
            for (const Catalogue& c : g.catalogues) count += c.category == category;
        groups.push_back({{"Category", category}, {"Count", count}});
    }
    return {{"Groups", groups}};
}

// The pointer leads into groups_, which does not change after construction, so it lasts as long as
// this object.
const CatalogsDemo::Catalogue* CatalogsDemo::Find(int id) const {
    for (const Group& g : groups_)
        for (const Catalogue& c : g.catalogues)
            if (c.id == id) return &c;
    return nullptr;
}

std::optional<std::string> CatalogsDemo::PagePicture(int id, int number) const {
    const Catalogue* catalogue = Find(id);
    if (!catalogue || number < 1 || number > catalogue->pages) return std::nullopt;
    // This page lies within the PageCount the record announces, yet has no picture.
    if (id == GAP_CATALOGUE_ID && number == 3) return std::nullopt;
    // Held while drawing as well, so two requests for the same page draw it once; requests for
    // other pages wait meanwhile.
    std::lock_guard lock(cacheMutex_);
    if (auto it = cache_.find({id, number}); it != cache_.end()) return it->second;
    Engine::Texture2D texture(PAGE_WIDTH, PAGE_HEIGHT);
    const Engine::Color paper{0.98f, 0.97f, 0.94f, 1};
    // The colour is packed as 0xRRGGBB: 0x3366CC becomes 0.2, 0.4 and 0.8.
    const Engine::Color band{((catalogue->colour >> 16) & 0xFF) / 255.0f, ((catalogue->colour >> 8) & 0xFF) / 255.0f,
                             (catalogue->colour & 0xFF) / 255.0f, 1};
    FillRect(texture, 0, 0, PAGE_WIDTH, PAGE_HEIGHT, paper);
    // Rows count from the bottom, so this is the 120-pixel band at the top, and the next call
    // draws the 60-pixel one at the bottom.
    FillRect(texture, 0, PAGE_HEIGHT - 120, PAGE_WIDTH, 120, band);
    FillRect(texture, 0, 0, PAGE_WIDTH, 60, band);
    const std::string digits = std::to_string(number);
    const int w = 140, h = 260, t = 28, gap = 30;
    // Gaps lie only between digits. Page 24 needs 2 * 140 + 30 = 310 pixels, so its digits start
    // at x = 155 and 325.
    const int total = static_cast<int>(digits.size()) * w + (static_cast<int>(digits.size()) - 1) * gap;
    int x = (PAGE_WIDTH - total) / 2;
    for (char d : digits) {
        DrawDigit(texture, d - '0', x, (PAGE_HEIGHT - h) / 2, w, h, t, band);
        x += w + gap;
    }
    texture.Apply();
    auto bytes = texture.EncodeToJPG(80);
    std::string jpeg(bytes.begin(), bytes.end());
    cache_[{id, number}] = jpeg;
    return jpeg;
}

}  // namespace Orvalis::DemoBackend
