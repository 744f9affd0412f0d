/*
 * Serves an invented set of retailers, store types, stores, places and holidays from the constant
 * tables below. The constructor turns the tables into JSON records once, scattering stores around
 * three cities by fixed arithmetic, so that the same tables and day give the same stores. Get,
 * Search and GetByHandles read their parameters, collect pointers to matching store records and
 * copy those into the answer; Get and Search also sort them by distance when a position is given.
 * Pictures are drawn on the first media request and kept under a mutex. The day fixed at
 * construction decides which holidays still count as coming.
 */
#include "app/demo_backend/WorkingHoursDemo.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <sstream>

#include "app/demo_backend/OffersDemoCatalog.hpp"
#include "app/demo_backend/PromotionsDemo.hpp"
#include "engine/image/Texture2D.hpp"

namespace Orvalis::DemoBackend {

namespace {

using Json = WorkingHoursDemo::Json;
using Params = WorkingHoursDemo::Params;

// Pin pictures are stored by id alone for retailers and store types together, so a retailer must
// not share an id with a store type.
struct DemoRetailer {
    int id;  // also the offers demo's logo of the same id
    const char* name;
    const char* slug;
    unsigned colour;
    const char* type;  // RetailerType
};

// The position in this table matters: the constructor numbers the stores in this order and uses
// the index to vary streets, districts and hours. Moving a row changes the generated stores.
constexpr DemoRetailer RETAILERS[] = {
    {101, "Kvart Market", "kvart-market", 0xE53935, "RetailerChain"},
    {103, "Zvonko Sport", "zvonko-sport", 0x43A047, "RetailerChain"},
    {104, "Mala Ljekarna", "mala-ljekarna", 0x00897B, "Pharmacy"},
    {106, "Bosiljak Dom", "bosiljak-dom", 0x6D4C41, "Home"},
    {114, "Kutak Drogerija", "kutak", 0xC2185B, "RetailerChain"},
    {118, "Mrvica Pekara", "mrvica", 0xF4511E, "Bakery"},
};

// Without ownLogo the record's LogoImagePath stays empty and Media draws no logo for the type; a
// pin is drawn either way.
struct DemoStoreType {
    int id;
    int retailerId;
    const char* name;
    bool ownLogo;
    unsigned colour;
};

// Every retailer needs at least one row here, because the constructor picks a store's type by the
// remainder of dividing by the number of its types.
constexpr DemoStoreType STORE_TYPES[] = {
    {1011, 101, "Supermarket", false, 0xE53935}, {1012, 101, "Kvart Express", true, 0xFF7043},
    {1013, 101, "Kvart Hiper", true, 0xB71C1C},  {1031, 103, "Trgovina", false, 0x43A047},
    {1032, 103, "Outlet", true, 0x1B5E20},       {1041, 104, "Ljekarna", false, 0x00897B},
    {1042, 104, "Dežurna ljekarna", true, 0x004D40}, {1061, 106, "Salon namještaja", false, 0x6D4C41},
    {1141, 114, "Drogerija", false, 0xC2185B},   {1181, 118, "Pekara", false, 0xF4511E},
    {1182, 118, "Kiosk", true, 0xFFA726},
};

// The first digit of zip also chooses the phone area code. Streets and districts are picked modulo
// 6, so both lists must stay full.
struct DemoCity {
    const char* name;
    const char* zip;
    double latitude, longitude;
    double spread;  // degrees of latitude either way; longitude gets 1.4 times as much
    const char* streets[6];
    const char* districts[6];
};

// The constructor picks cities by index: of each five stores in a row the first three go to row 0,
// the fourth to row 1 and the fifth to row 2.
constexpr DemoCity CITIES[] = {
    {"Zagreb", "10000", 45.8131, 15.9772, 0.045,
     {"Ilica", "Savska cesta", "Vukovarska ulica", "Maksimirska cesta", "Ulica grada Vukovara", "Avenija Dubrovnik"},
     {"Centar", "Trešnjevka", "Maksimir", "Dubrava", "Novi Zagreb", "Špansko"}},
    {"Split", "21000", 43.5081, 16.4402, 0.018,
     {"Poljička cesta", "Ulica Domovinskog rata", "Put Supavla", "Vukovarska ulica", "Zrinsko-Frankopanska", "Obala"},
     {"Centar", "Split 3", "Žnjan", "Mertojak", "Bačvice", "Kman"}},
    {"Rijeka", "51000", 45.3271, 14.4422, 0.015,
     {"Korzo", "Zvonimirova ulica", "Krešimirova ulica", "Ulica Vukovarska", "Trsatska cesta", "Istarska ulica"},
     {"Centar", "Trsat", "Zamet", "Kantrida", "Sušak", "Krnjevo"}},
};

struct DemoPlace {
    const char* name;
    double latitude, longitude;
};

constexpr DemoPlace PLACES[] = {
    {"Trg bana Jelačića, Zagreb", 45.8130, 15.9775}, {"Maksimir, Zagreb", 45.8220, 16.0180},
    {"Jarun, Zagreb", 45.7830, 15.9200},             {"Novi Zagreb", 45.7760, 15.9800},
    {"Dubrava, Zagreb", 45.8330, 16.0600},           {"Riva, Split", 43.5075, 16.4390},
    {"Marjan, Split", 43.5100, 16.4200},             {"Žnjan, Split", 43.5040, 16.4850},
    {"Korzo, Rijeka", 45.3270, 14.4410},             {"Trsat, Rijeka", 45.3330, 14.4550},
};

struct DemoHoliday {
    int month, day;
    const char* hr;
    const char* en;
};

// The fixed-date holidays; Easter, its Monday and Corpus Christi move with Easter Sunday.
constexpr DemoHoliday FIXED_HOLIDAYS[] = {
    {1, 1, "Nova godina", "New Year's Day"},
    {1, 6, "Bogojavljenje ili Sveta tri kralja", "Epiphany"},
    {5, 1, "Praznik rada", "Labour Day"},
    {5, 30, "Dan državnosti", "Statehood Day"},
    {6, 22, "Dan antifašističke borbe", "Anti-Fascist Struggle Day"},
    {8, 5, "Dan pobjede i domovinske zahvalnosti i Dan hrvatskih branitelja",
     "Victory and Homeland Thanksgiving Day and the Day of Croatian Defenders"},
    {8, 15, "Velika Gospa", "Assumption Day"},
    {11, 1, "Svi sveti", "All Saints' Day"},
    {11, 18, "Dan sjećanja na žrtve Domovinskog rata i Dan sjećanja na žrtvu Vukovara i Škabrnje",
     "Remembrance Day"},
    {12, 25, "Božić", "Christmas Day"},
    {12, 26, "Sveti Stjepan", "St Stephen's Day"},
};

struct Easter {
    int year, month, day;
};
// These rows also set which years have holidays at all: AllHolidays repeats the fixed dates once
// for each row, so a further year needs its Easter Sunday here.
constexpr Easter EASTERS[] = {{2026, 4, 5}, {2027, 3, 28}};

struct Hours {
    const char* weekday;  // Monday to Friday
    const char* saturday;
    const char* sunday;
};

// Store n of the retailer at index r takes row (n + r) % 6, so neighbouring stores differ and the
// split shifts, closed days and round-the-clock hours all get their turn.
constexpr Hours HOURS[] = {
    {"07:00-21:00", "07:00-20:00", "Closed"},
    {"08:00-12:00, 16:00-20:00", "08:00-13:00", ""},
    {"00:00-24:00", "00:00-24:00", "00:00-24:00"},
    {"08:00-20:00", "08:00-20:00", "08:00-13:00"},
    {"09:00-17:00", "Closed", "Closed"},
    {"06:30-22:00", "06:30-22:00", "07:00-13:00"},
};

// A text of ten characters is taken as it is, without checking its form. It is later compared as
// text with holiday dates, so it must be year first and zero-padded, like "2026-12-26"; any other
// length means the local date of the machine.
std::string TodayText(const std::string& today) {
    if (today.size() == 10) return today;
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday);
    return buffer;
}

// Midnight of the day `days` after year-month-day, as the records write it.
std::string DateText(int year, int month, int day, int days = 0) {
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    // The day may run past the end of the month, since mktime carries it over. Easter 2026-04-05
    // plus 60 days is April 65, which becomes 2026-06-04.
    tm.tm_mday = day + days;
    tm.tm_hour = 12;  // clear of daylight-saving edges
    std::mktime(&tm);
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02dT00:00:00", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday);
    return buffer;
}

// Six upper-case digits without a leading sign: 0x00897B gives "00897B". The mask keeps the text
// within the buffer.
std::string Hex(unsigned colour) {
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "%06X", colour & 0xFFFFFF);
    return buffer;
}

// Six decimals, so 45.8131 becomes "45.813100". Ordered reads this text back to measure distances.
std::string Coordinate(double value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.6f", value);
    return buffer;
}

// A fixed scatter in [-0.5, 0.5) from two small numbers.
double Scatter(int a, int b) {
    // Unsigned arithmetic wraps around by definition, so the result is the same on each start. The
    // two arguments are mixed differently, and swapping them gives another value; the constructor
    // uses this for latitude and longitude.
    unsigned h = static_cast<unsigned>(a) * 2654435761u ^ static_cast<unsigned>(b) * 40503u;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    return (h % 10000) / 10000.0 - 0.5;
}

// Only for store types with a logo of their own; retailer logos use the offers demo's paths.
std::string LogoPath(int typeId) { return std::string(WorkingHoursDemo::MEDIA_PREFIX) + "logos/" + std::to_string(typeId) + ".png"; }
std::string PinPath(int id) { return std::string(WorkingHoursDemo::MEDIA_PREFIX) + "pins/" + std::to_string(id) + ".png"; }

// Keeps a missing parameter apart from an empty one: without pageNumber there is no paging, but an
// empty pageNumber is refused.
std::optional<std::string> Param(const Params& params, const char* key) {
    auto it = params.find(key);
    if (it == params.end()) return std::nullopt;
    return it->second;
}

// Blanks around the number are allowed, anything else is not: "12a", an empty text and a number
// too big for an int give false. The value in out counts only when the result is true.
bool ReadInt(std::string_view text, int& out) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size() && !text.empty();
}

bool ReadIds(const Params& params, const char* key, std::vector<int>& out, std::string& error) {
    auto value = Param(params, key);
    // A missing or empty parameter succeeds with no ids, which Get takes as no filter.
    if (!value || value->empty()) return true;
    std::stringstream pieces(*value);
    for (std::string piece; std::getline(pieces, piece, ',');) {
        int id = 0;
        // An empty piece is refused, so "101,,103" fails. A comma at the very end passes, because
        // getline yields no piece after it.
        if (!ReadInt(piece, id)) {
            error = std::string(key) + " must be integers joined with commas, not \"" + *value + "\"";
            return false;
        }
        out.push_back(id);
    }
    return true;
}

bool ReadDouble(std::string text, double& out) {
    // For a text of blanks only, find_first_not_of gives npos and the erase empties it; the next
    // line then adds 1 to npos, which wraps to 0, and the text stays empty.
    text.erase(0, text.find_first_not_of(' '));
    text.erase(text.find_last_not_of(' ') + 1);
    if (text.empty()) return false;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    // from_chars reads "inf" and "nan" as numbers, so they have to be turned away separately.
    return ec == std::errc() && end == text.data() + text.size() && std::isfinite(out);
}

// The haversine formula on a sphere; f turns degrees into radians.
double DistanceMetres(double lat1, double lon1, double lat2, double lon2) {
    constexpr double f = 0.017453277777777776;
    const double a = std::pow(std::sin((lat2 - lat1) * f / 2), 2) +
                     std::cos(lat1 * f) * std::cos(lat2 * f) * std::pow(std::sin((lon2 - lon1) * f / 2), 2);
    // Rounding can lift the value slightly above 1 for points on opposite sides of the globe.
    // Without the cap asin would give NaN, and a sort comparing NaN has no valid order.
    return std::asin(std::sqrt(std::fmin(a, 1.0))) * 12742000;
}

// Every word of the search in at least one of the texts.
bool Matches(const std::vector<std::string>& words, const std::vector<std::string>& texts) {
    // Different words may be found in different texts, so "kvart split" finds a Kvart Market store
    // in Split. The words must already be search keys, while the texts are converted here. With no
    // words the answer is true, and callers that want nothing in that case must check first.
    for (const std::string& word : words) {
        bool found = false;
        for (const std::string& text : texts)
            if (PromotionsDemo::Searchable(text).find(word) != std::string::npos) found = true;
        if (!found) return false;
    }
    return true;
}

std::string Text(const Json& record, const char* key) { return record.value(key, std::string()); }

// "Žnjan, Split" gives "znjan" and "split". A text without searchable characters gives no words.
std::vector<std::string> Words(const std::string& text) {
    std::vector<std::string> words;
    std::istringstream split(PromotionsDemo::Searchable(text));
    for (std::string word; split >> word;) words.push_back(word);
    return words;
}

std::vector<unsigned char> Logo(unsigned colour) {
    constexpr int S = 128;
    Engine::Texture2D texture(S, S);
    const Engine::Color32 fill((colour >> 16) & 0xFF, (colour >> 8) & 0xFF, colour & 0xFF);
    for (int y = 0; y < S; ++y)
        for (int x = 0; x < S; ++x) {
            // Doubling the coordinate keeps the centre between two pixels in whole numbers. At x =
            // 0 the distance is 127 / 2 - 44 = 19: the middle of an edge stays filled with 19,
            // while a corner has hypot(19, 19), about 27, and turns transparent.
            const bool corner = std::hypot(std::max(0, std::abs(2 * x - S + 1) / 2 - 44),
                                           std::max(0, std::abs(2 * y - S + 1) / 2 - 44)) > 20;
            // Two bands along the diagonals, one wider than the other; the corner test comes
            // first, so they end at the rounded outline.
            const bool stripe = std::abs(x - y) < 14 || std::abs(x + y - S) < 6;
            texture.SetPixel32(x, y, corner ? Engine::Color32(0, 0, 0, 0) : stripe ? Engine::Color32(255, 255, 255) : fill);
        }
    texture.Apply();
    return texture.EncodeToPNG();
}

std::vector<unsigned char> Pin(unsigned colour) {
    constexpr int W = 48, H = 64;
    Engine::Texture2D texture(W, H);
    const Engine::Color32 fill((colour >> 16) & 0xFF, (colour >> 8) & 0xFF, colour & 0xFF);
    // A round head with a white dot over a point at the bottom centre; y counts from the
    // top here, and textures count their rows from the bottom.
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            const double head = std::hypot(x - 23.5, y - 22.0);
            // The half-width shrinks with every row, from about 18 pixels at y = 31 to 0.55 at y =
            // 63, where just the two middle columns are left as the tip.
            const bool point = y > 30 && std::abs(x - 23.5) < (H - y) * 0.55;
            Engine::Color32 pixel(0, 0, 0, 0);
            if (head < 22 || point) pixel = fill;
            // The dot has to come after the fill, since its pixels lie inside the head as well.
            if (head < 8) pixel = Engine::Color32(255, 255, 255);
            texture.SetPixel32(x, H - 1 - y, pixel);
        }
    texture.Apply();
    return texture.EncodeToPNG();
}

}  // namespace

std::vector<Json> WorkingHoursDemo::AllHolidays() {
    struct Dated {
        std::string date;
        const char* hr;
        const char* en;
    };
    std::vector<Dated> dated;
    for (const Easter& easter : EASTERS) {
        for (const DemoHoliday& h : FIXED_HOLIDAYS) dated.push_back({DateText(easter.year, h.month, h.day), h.hr, h.en});
        dated.push_back({DateText(easter.year, easter.month, easter.day), "Uskrs", "Easter Sunday"});
        dated.push_back({DateText(easter.year, easter.month, easter.day, 1), "Uskrsni ponedjeljak", "Easter Monday"});
        dated.push_back({DateText(easter.year, easter.month, easter.day, 60), "Tijelovo", "Corpus Christi"});
    }
    // The dates are zero-padded with the year first, so sorting them as text sorts them by time.
    std::stable_sort(dated.begin(), dated.end(), [](const Dated& a, const Dated& b) { return a.date < b.date; });
    std::vector<Json> holidays;
    // Ids are given after sorting and before any caller drops past days, so a holiday keeps its id
    // whatever today is. With 14 holidays a year, New Year's Day 2026 is 1 and that of 2027 is 15.
    int id = 1;
    for (const Dated& d : dated) holidays.push_back({{"Id", id++}, {"NameHr", d.hr}, {"NameEn", d.en}, {"Date", d.date}});
    return holidays;
}

WorkingHoursDemo::WorkingHoursDemo(std::string today) : today_(TodayText(today)) {
    for (const DemoRetailer& r : RETAILERS)
        retailers_.push_back({{"Id", r.id},
                              {"Name", r.name},
                              {"LogoImagePath", OffersDemoLogoPath(r.id)},
                              {"MapPinImagePath", PinPath(r.id)},
                              {"BackgroundColorHex", Hex(r.colour)},
                              {"OfficialWebsiteUrl", std::string("https://") + r.slug + ".example.org"},
                              {"Type", r.type}});
    for (const DemoStoreType& t : STORE_TYPES)
        storeTypes_.push_back({{"Id", t.id},
                               {"Name", t.name},
                               {"LogoImagePath", t.ownLogo ? LogoPath(t.id) : ""},
                               {"MapPinImagePath", PinPath(t.id)},
                               {"RetailerId", t.retailerId}});
    for (const DemoPlace& p : PLACES)
        places_.push_back({{"Name", p.name}, {"Latitude", p.latitude}, {"Longitude", p.longitude}});

    // The first three holidays from today on carry holiday hours in some stores.
    std::vector<std::string> coming;
    for (const Json& holiday : AllHolidays()) {
        // The list is sorted, so the first three that pass are the nearest ones, with today
        // included. Only the date part is compared, because today_ has no time: for "2026-12-26"
        // they are December 26, January 1 and January 6.
        const std::string date = holiday["Date"].get<std::string>();
        if (date.substr(0, 10) >= today_ && coming.size() < 3) coming.push_back(date);
    }
    // Ids run on across the retailers, which leaves stores_ sorted by retailer and then id.
    // Ordered relies on that when no position is given.
    int storeId = 5001;
    for (std::size_t r = 0; r < std::size(RETAILERS); ++r) {
        const DemoRetailer& retailer = RETAILERS[r];
        std::vector<const DemoStoreType*> types;
        for (const DemoStoreType& t : STORE_TYPES)
            if (t.retailerId == retailer.id) types.push_back(&t);
        for (int n = 0; n < STORES_PER_RETAILER; ++n) {
            const DemoCity& city = CITIES[n % 5 < 3 ? 0 : n % 5 == 3 ? 1 : 2];
            // For the first store of Zvonko Sport (r = 1, n = 0) this is 3, "Maksimirska cesta".
            // The same numbers give house number 3, district "Trešnjevka", hours row 1 and the
            // handle "zvonko-sport-001".
            const int street = (n * 7 + static_cast<int>(r) * 3) % 6;
            // Scatter reaches half a unit either way, so the factor 2 gives the full spread: up to
            // 0.045 degrees around Zagreb. Longitude gets 2.8 because its degrees are shorter than
            // those of latitude this far north.
            const double latitude = city.latitude + 2 * city.spread * Scatter(retailer.id, n);
            const double longitude = city.longitude + 2.8 * city.spread * Scatter(n, retailer.id);
            const Hours& hours = HOURS[(n + static_cast<int>(r)) % std::size(HOURS)];
            char handle[64], phone[32];
            std::snprintf(handle, sizeof handle, "%s-%03d", retailer.slug, n + 1);
            // The area code follows the city's zip, and the last four digits come from the store
            // id: the very first store gets "+385 1 555 5001".
            std::snprintf(phone, sizeof phone, "+385 %s 555 %04d", city.zip[0] == '1' ? "1" : city.zip[0] == '2' ? "21" : "51",
                          storeId % 10000);
            Json store = {{"Id", storeId},
                          {"Handle", handle},
                          {"Name", std::string(retailer.name) + " " + city.districts[(n + static_cast<int>(r)) % 6]},
                          {"Address", std::string(city.streets[street]) + " " + std::to_string(3 + (n * 11) % 140)},
                          {"ZipCode", city.zip},
                          {"City", city.name},
                          {"CountryCode", "HR"},
                          {"Geolocation", Coordinate(latitude) + ", " + Coordinate(longitude)},
                          {"OpenHoursMonday", hours.weekday},
                          {"OpenHoursTuesday", hours.weekday},
                          {"OpenHoursWednesday", hours.weekday},
                          {"OpenHoursThursday", hours.weekday},
                          {"OpenHoursFriday", hours.weekday},
                          {"OpenHoursSaturday", hours.saturday},
                          {"OpenHoursSunday", hours.sunday},
                          {"WebPageUrl", std::string("https://") + retailer.slug + ".example.org/trgovine/" + handle},
                          {"RetailerId", retailer.id},
                          {"RetailerStoreTypeId", types[static_cast<std::size_t>(n) % types.size()]->id},
                          {"Phone", phone}};
            const char* holidayHours[] = {"08:00-13:00", "Closed", "09:00-12:00, 17:00-19:00"};
            for (std::size_t slot = 0; slot < coming.size(); ++slot) {
                // The first holiday goes to every third store, the second to every fourth and the
                // third to every fifth. Store n = 0 has all of them; n = 4 would have Holiday2 but
                // no Holiday1, so a reader must not stop at the first missing key.
                if (n % static_cast<int>(3 + slot) != 0) continue;
                const std::string key = "Holiday" + std::to_string(slot + 1);
                store[key + "Date"] = coming[slot];
                store[key + "OpenHours"] = holidayHours[slot];
            }
            stores_.push_back(std::move(store));
            ++storeId;
        }
    }
}

Json WorkingHoursDemo::Initialization() const {
    Json banners = Json::array();
    for (int i = 0; i < 2; ++i)
        banners.push_back({{"Id", 9301 + i},
                           {"ClientId", 900 + i},
                           {"Name", i == 0 ? "Radno vrijeme za blagdane" : "Nedjeljom otvoreno"},
                           {"Title", i == 0 ? "Radno vrijeme za blagdane" : "Nedjeljom otvoreno"},
                           {"Description", "Provjerite koje su trgovine otvorene nedjeljom i blagdanom."},
                           {"PromoStartDate", "2026-12-01T00:00:00"},
                           {"PromoEndDate", "2027-12-31T00:00:00"},
                           {"BannerImagePath", OffersDemoBannerPath(i)},
                           {"PromoImage1Path", OffersDemoBannerPath(i)},
                           {"PromoImagesCount", 1}});
    Json holidays = Json::array();
    // AllHolidays returns a fresh list that lives until the loop ends, so its records can be moved
    // out instead of copied.
    for (Json& holiday : AllHolidays())
        if (holiday["Date"].get<std::string>().substr(0, 10) >= today_) holidays.push_back(std::move(holiday));
    return {{"SpecialPromotions", banners}, {"Holidays", holidays}};
}

// Nothing is returned both for a missing position and for a malformed one. Only error tells them
// apart, so callers pass it in empty and check it before using the result.
std::optional<WorkingHoursDemo::Position> WorkingHoursDemo::ReadPosition(const Params& params, std::string& error) {
    auto text = Param(params, "userGeolocation");
    if (!text || text->find_first_not_of(' ') == std::string::npos) return std::nullopt;
    const std::size_t comma = text->find(',');
    Position position{};
    // Exactly one comma is allowed, which turns away decimal commas such as "45,81, 15,98". The
    // missing comma is tested first because the substr calls depend on it.
    if (comma == std::string::npos || text->find(',', comma + 1) != std::string::npos ||
        !ReadDouble(text->substr(0, comma), position.latitude) || !ReadDouble(text->substr(comma + 1), position.longitude) ||
        std::abs(position.latitude) > 90 || std::abs(position.longitude) > 180) {
        error = "userGeolocation must be \"latitude, longitude\" in degrees with a decimal point, not \"" + *text + "\"";
        return std::nullopt;
    }
    return position;
}

std::vector<const Json*> WorkingHoursDemo::Ordered(std::vector<const Json*> stores,
                                                   const std::optional<Position>& from) const {
    if (!from) return stores;  // already by retailer and id
    // Distances come from the Geolocation text of the record, the same one the answer carries. The
    // results of ReadDouble need no check here, since the constructor wrote the text with
    // Coordinate; the blank after the comma is trimmed.
    auto distance = [&from](const Json* store) {
        const std::string text = (*store)["Geolocation"].get<std::string>();
        const std::size_t comma = text.find(',');
        double latitude = 0, longitude = 0;
        ReadDouble(text.substr(0, comma), latitude);
        ReadDouble(text.substr(comma + 1), longitude);
        return DistanceMetres(from->latitude, from->longitude, latitude, longitude);
    };
    // Stores at equal distance keep their earlier order, so paging does not shuffle them between
    // requests.
    std::stable_sort(stores.begin(), stores.end(),
                     [&distance](const Json* a, const Json* b) { return distance(a) < distance(b); });
    return stores;
}

Json WorkingHoursDemo::Groups(const std::vector<const Json*>& stores, bool includeStores,
                              const std::vector<int>& retailerIds) const {
    // Groups in the order of their first store; without stores, every retailer asked for.
    std::vector<int> order;
    for (const Json* store : stores) {
        const int id = (*store)["RetailerId"].get<int>();
        if (std::find(order.begin(), order.end(), id) == order.end()) order.push_back(id);
    }
    for (const Json& retailer : retailers_) {
        // With stores included, only retailers that have a store in the list get a group.
        // Otherwise the retailers asked for follow after those with matches, and an empty
        // retailerIds means all of them.
        if (includeStores) break;
        const int id = retailer["Id"].get<int>();
        const bool asked = retailerIds.empty() || std::find(retailerIds.begin(), retailerIds.end(), id) != retailerIds.end();
        if (asked && std::find(order.begin(), order.end(), id) == order.end()) order.push_back(id);
    }
    Json groups = Json::array();
    for (int id : order) {
        Json group = {{"Retailer", Json::object()}, {"StoreTypes", Json::array()}, {"Stores", Json::array()}};
        for (const Json& retailer : retailers_)
            if (retailer["Id"] == id) group["Retailer"] = retailer;
        // All store types of the retailer are listed, not just those of the stores passed in.
        for (const Json& type : storeTypes_)
            if (type["RetailerId"] == id) group["StoreTypes"].push_back(type);
        // Stores keep the order they came in, so sorting by distance also holds within each group.
        // Without includeStores the array stays empty.
        if (includeStores)
            for (const Json* store : stores)
                if ((*store)["RetailerId"] == id) group["Stores"].push_back(*store);
        groups.push_back(std::move(group));
    }
    return groups;
}

WorkingHoursDemo::Answer WorkingHoursDemo::Get(const Params& params) const {
    std::string error;
    std::vector<int> ids, types;
    std::optional<int> page;
    // "ids" holds retailer ids, but "retailerTypes" is compared with store type ids. All
    // parameters are checked before any store is looked at, and the first bad one ends the request
    // with 400.
    if (!ReadIds(params, "ids", ids, error) || !ReadIds(params, "retailerTypes", types, error)) return {400, {}, error};
    if (auto text = Param(params, "pageNumber")) {
        int number = 0;
        if (!ReadInt(*text, number) || number < 1) return {400, {}, "pageNumber must be a whole number from 1, not \"" + *text + "\""};
        page = number;
    }
    bool includeStores = false;
    if (auto text = Param(params, "includeStores")) {
        // Searchable lowers the case, so "True" and "true" are both accepted.
        std::string lower = PromotionsDemo::Searchable(*text);
        if (lower != "true" && lower != "false") return {400, {}, "includeStores must be True or False, not \"" + *text + "\""};
        includeStores = lower == "true";
    }
    const std::optional<Position> from = ReadPosition(params, error);
    if (!error.empty()) return {400, {}, error};
    const std::vector<std::string> words = Words(Param(params, "searchText").value_or(""));

    std::vector<const Json*> matching;
    for (const Json& store : stores_) {
        const int retailer = store["RetailerId"].get<int>();
        if (!ids.empty() && std::find(ids.begin(), ids.end(), retailer) == ids.end()) continue;
        const int type = store["RetailerStoreTypeId"].get<int>();
        if (!types.empty() && std::find(types.begin(), types.end(), type) == types.end()) continue;
        std::string retailerName;
        for (const DemoRetailer& r : RETAILERS)
            if (r.id == retailer) retailerName = r.name;
        // The store type's name is not among these texts, unlike in Search.
        if (!Matches(words, {retailerName, Text(store, "Name"), Text(store, "City"), Text(store, "Address")})) continue;
        matching.push_back(&store);
    }
    matching = Ordered(std::move(matching), from);
    if (page) {
        // Pages count stores, not groups, so one retailer's stores may be spread over several
        // pages. The cut comes after sorting, and min keeps a start past the end at the end, which
        // leaves no stores.
        const std::size_t first = static_cast<std::size_t>(*page - 1) * PAGE_SIZE;
        matching.erase(matching.begin(), matching.begin() + static_cast<std::ptrdiff_t>(std::min(first, matching.size())));
        if (matching.size() > PAGE_SIZE) matching.resize(PAGE_SIZE);
    }
    Json places = Json::array();
    // Without this check an empty search would list every place, because Matches accepts anything
    // when there are no words.
    if (!words.empty())
        for (const Json& place : places_)
            if (Matches(words, {Text(place, "Name")})) places.push_back(place);
    return {200, {{"Groups", Groups(matching, includeStores, ids)}, {"Places", places}}, ""};
}

WorkingHoursDemo::Answer WorkingHoursDemo::Search(const Params& params) const {
    std::string error;
    const std::optional<Position> from = ReadPosition(params, error);
    if (!error.empty()) return {400, {}, error};
    const std::vector<std::string> words = Words(Param(params, "searchText").value_or(""));
    Json result = {{"Stores", Json::array()}, {"Places", Json::array()}, {"RetailerStoreTypes", Json::array()},
                   {"Retailers", Json::array()}};
    // An empty search answers with four empty arrays; going on would match all stores and places.
    if (words.empty()) return {200, result, ""};
    std::vector<const Json*> matching;
    for (const Json& store : stores_) {
        std::string retailerName, typeName;
        for (const DemoRetailer& r : RETAILERS)
            if (r.id == store["RetailerId"]) retailerName = r.name;
        for (const DemoStoreType& t : STORE_TYPES)
            if (t.id == store["RetailerStoreTypeId"]) typeName = t.name;
        if (Matches(words, {retailerName, typeName, Text(store, "Name"), Text(store, "City"), Text(store, "Address")}))
            matching.push_back(&store);
    }
    // Filled from the matching stores, so a retailer or type appears only if one of its stores was
    // found. Nearness orders the stores alone: the loops below list retailers and types in table
    // order.
    std::vector<int> retailers, types;
    for (const Json* store : Ordered(std::move(matching), from)) {
        result["Stores"].push_back(*store);
        const int retailer = (*store)["RetailerId"].get<int>(), type = (*store)["RetailerStoreTypeId"].get<int>();
        if (std::find(retailers.begin(), retailers.end(), retailer) == retailers.end()) retailers.push_back(retailer);
        if (std::find(types.begin(), types.end(), type) == types.end()) types.push_back(type);
    }
    for (const Json& retailer : retailers_)
        if (std::find(retailers.begin(), retailers.end(), retailer["Id"].get<int>()) != retailers.end())
            result["Retailers"].push_back(retailer);
    for (const Json& type : storeTypes_)
        if (std::find(types.begin(), types.end(), type["Id"].get<int>()) != types.end())
            result["RetailerStoreTypes"].push_back(type);
    for (const Json& place : places_)
        if (Matches(words, {Text(place, "Name")})) result["Places"].push_back(place);
    return {200, result, ""};
}

WorkingHoursDemo::Answer WorkingHoursDemo::GetByHandles(const Params& params) const {
    std::vector<std::string> handles;
    std::stringstream pieces(Param(params, "handles").value_or(""));
    for (std::string piece; std::getline(pieces, piece, ',');)
        if (!piece.empty()) handles.push_back(piece);
    std::vector<const Json*> found;
    // Walking the stores instead of the handles gives table order and lists a store once even if
    // its handle was sent twice. Unknown handles are passed over without an error.
    for (const Json& store : stores_)
        if (std::find(handles.begin(), handles.end(), store["Handle"].get<std::string>()) != handles.end())
            found.push_back(&store);
    // Only the retailers of the stores found.
    Json groups = Groups(found, true, {});
    Json kept = Json::array();
    for (Json& group : groups)
        if (!group["Stores"].empty()) kept.push_back(std::move(group));
    return {200, {{"Groups", kept}}, ""};
}

const std::vector<unsigned char>* WorkingHoursDemo::Media(const std::string& path) const {
    // Other paths leave before the lock, so they neither wait for the drawing nor start it.
    if (path.rfind(MEDIA_PREFIX, 0) != 0) return nullptr;
    std::lock_guard lock(mediaMutex_);
    // The empty map marks that nothing is drawn yet. The first request draws all pictures while
    // holding the lock, and requests arriving meanwhile wait instead of drawing them again.
    if (media_.empty()) {
        for (const DemoRetailer& r : RETAILERS) media_[PinPath(r.id)] = Pin(r.colour);
        for (const DemoStoreType& t : STORE_TYPES) {
            media_[PinPath(t.id)] = Pin(t.colour);
            if (t.ownLogo) media_[LogoPath(t.id)] = Logo(t.colour);
        }
    }
    auto it = media_.find(path);
    // The pointer leads into the map and is used after the lock is gone. That holds because
    // entries of a std::map stay where they are and this method adds none after the first filling;
    // code that clears or replaces entries would break it. A picture without bytes counts as
    // missing.
    return it == media_.end() || it->second.empty() ? nullptr : &it->second;
}

}  // namespace Orvalis::DemoBackend
