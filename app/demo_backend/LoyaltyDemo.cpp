/*
 * Serves a fixed set of fictional loyalty providers as JSON records. The constructor builds the
 * records from two tables, adds card and app fields according to each provider's flags, and sorts
 * them once by name. Get then reads the query, filters the records in that order, moves sponsored
 * ones to the front when a type is asked for, and cuts out a page. The record list is not changed
 * after construction, so Get can work with pointers into it. A malformed parameter gives status
 * 400 with a message instead of being ignored.
 */
#include "app/demo_backend/LoyaltyDemo.hpp"

#include <algorithm>
#include <charconv>

#include "app/demo_backend/OffersDemoCatalog.hpp"

namespace Orvalis::DemoBackend {

namespace {

using Json = LoyaltyDemo::Json;

// One row of the main table. The flags decide which optional fields the constructor writes, and
// the row's position matters too: it sets the ClientId, logo and card picture, so moving a row
// changes those values while its id stays.
struct DemoProvider {
    int id;
    const char* name;
    int category;
    bool card, digital, app;
    bool cardSponsored, appSponsored;
    const char* slug;
};

// Every category of the app appears at least once: 0, 1, 2, 5, 8, 9, 12, 13, 14, 15, 16, 20, 30, 99.
constexpr DemoProvider PROVIDERS[] = {
    {301, "Kvart Market", 0, true, true, true, true, false, "kvart-market"},
    {302, "Sunčica Dom", 1, true, false, false, false, false, "suncica-dom"},
    {303, "Lavanda Kozmetika", 2, true, true, true, false, false, "lavanda"},
    {304, "Zvonko Sport", 5, true, false, true, false, false, "zvonko-sport"},
    {305, "Pčelica Kids", 8, false, true, false, false, false, "pcelica-kids"},
    {306, "Repić Ljubimci", 9, true, false, false, false, false, "repic"},
    {307, "Mala Ljekarna", 12, true, true, false, false, false, "mala-ljekarna"},
    {308, "Kavana Tri Lipe", 13, false, true, true, false, false, "tri-lipe"},
    {309, "Mrvica Pekara", 14, true, false, true, false, false, "mrvica"},
    {310, "Brza Pumpa", 15, true, true, true, false, true, "brza-pumpa"},
    {311, "Auto Kotač", 16, true, false, false, false, false, "auto-kotac"},
    {312, "Mjesec Moda", 20, true, true, false, false, false, "mjesec-moda"},
    {313, "Vidik Optika", 30, true, false, false, false, false, "vidik"},
    {314, "Knjižara Slovo", 99, true, false, true, false, false, "slovo"},
    {315, "Zrno Bio", 0, false, true, true, false, true, "zrno-bio"},
    {316, "Bosiljak Dom", 1, false, false, true, false, false, "bosiljak"},
    {317, "Oaza Wellness", 12, true, false, false, false, false, "oaza"},
    {318, "Ribar Outdoor", 5, true, true, false, false, false, "ribar"},
    {319, "Čarobna Bombonijera", 14, true, false, false, false, false, "carobna"},
    {320, "Kutak Drogerija", 2, true, true, true, true, false, "kutak"},
};

// Further providers, so that every list fills several pages; names A to Z.
constexpr const char* MORE_NAMES[] = {
    "Adria Pet",      "Alfa Sport",        "Amfora Dom",       "Bijela Pekara",   "Bor Vrt",
    "Cvjetni Kutak",  "Delta Gorivo",      "Dubrava Moda",     "Eko Tržnica",     "Fino Kava",
    "Gaj Zdravlje",   "Hrast Namještaj",   "Iskra Elektro",    "Jadran Ribarnica", "Kocka Igračke",
    "Lipa Ljekarna",  "Luka Kozmetika",    "Maslina Deli",     "Orah Bio",        "Paprika Market",
    "Rosa Parfumerija", "Sidro Nautika",   "Tratinčica Cvjećarna", "Uljara Stari Mlin", "Vjetar Bicikli",
    "Zlatna Ribica",  "Žitnica Pekara",
};
// The second table cycles through these by position, so entry 13 starts again at category 0.
// Category 30 is not among them and comes only from provider 313.
constexpr int MORE_CATEGORIES[] = {0, 1, 2, 5, 8, 9, 12, 13, 14, 15, 16, 20, 99};

// An absent key gives nullopt and a key with an empty value gives "", a difference that
// ReadOptional relies on. Of a repeated key, one value is used.
std::optional<std::string> Param(const LoyaltyDemo::Params& params, const char* key) {
    auto it = params.find(key);
    if (it == params.end()) return std::nullopt;
    return it->second;
}

// The whole text must be a number: "12a" stops early and fails, as do "", " 5", "+5" and values
// too large for int. `out` may still have been written on failure, so callers pass a temporary.
bool ReadInt(const std::string& text, int& out) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size() && !text.empty();
}

bool ReadIds(const LoyaltyDemo::Params& params, const char* key, std::vector<int>& out, std::string& error) {
    auto value = Param(params, key);
    // Missing and empty both mean no restriction, so `out` stays empty and Get skips that filter.
    if (!value || value->empty()) return true;
    std::size_t start = 0;
    // `<=` lets the loop see the empty part after a trailing comma: for "3," start reaches 2, the
    // size, and the empty part is refused as an error rather than dropped.
    while (start <= value->size()) {
        std::size_t comma = value->find(',', start);
        std::string part = value->substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        int id = 0;
        if (!ReadInt(part, id)) {
            error = std::string(key) + " must be integers joined with commas, not \"" + *value + "\"";
            return false;
        }
        out.push_back(id);
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return true;
}

bool ReadOptional(const LoyaltyDemo::Params& params, const char* key, int low, int high, std::optional<int>& out,
                  std::string& error) {
    auto text = Param(params, key);
    // Only a missing key leaves `out` unset. A key with an empty value goes on to ReadInt and is
    // an error, unlike in ReadIds. Both bounds are allowed values.
    if (!text) return true;
    int value = 0;
    if (!ReadInt(*text, value) || value < low || value > high) {
        error = std::string(key) + " must be a whole number from " + std::to_string(low) + " to " +
                std::to_string(high) + ", not \"" + *text + "\"";
        return false;
    }
    out = value;
    return true;
}

// Lower case for ASCII and the Croatian capitals, so that "čar" finds "Čarobna".
std::string Lower(std::string text) {
    static const std::pair<const char*, const char*> LETTERS[] = {
        {"Č", "č"}, {"Ć", "ć"}, {"Š", "š"}, {"Ž", "ž"}, {"Đ", "đ"}};
    // Each of these letters takes two bytes in UTF-8 in either case, so replacing 2 bytes keeps
    // the length and `at` stays valid.
    for (const auto& [upper, lower] : LETTERS)
        for (std::size_t at = text.find(upper); at != std::string::npos; at = text.find(upper, at)) text.replace(at, 2, lower);
    // The bytes of non-ASCII letters lie outside A to Z, so this pass leaves them whole.
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

}  // namespace

LoyaltyDemo::LoyaltyDemo() {
    // Runs on through both loops: 0 to 19 for the main table, then from 20 for the further names,
    // so that ClientId values do not repeat.
    int index = 0;
    for (const DemoProvider& p : PROVIDERS) {
        const std::string site = std::string("https://") + p.slug + ".example.org";
        const std::string logo = OffersDemoLogoPath(101 + index);
        // The keys set here exist in every record of both loops. Get reads its filter keys with
        // operator[] on const records, which must not be given a missing key. ordered_json also
        // keeps this order in the output.
        Json record = {{"Id", p.id},
                       {"Name", p.name},
                       {"Category", p.category},
                       {"IsEnabled", true},
                       {"ClientId", 800 + index},
                       {"LogoImagePath", logo},
                       {"OfficialWebsiteUrl", site},
                       {"HasLoyaltyCard", p.card},
                       {"IsCardSponsored", p.cardSponsored},
                       {"HasDigitalCard", p.digital},
                       {"IsAppSponsored", p.appSponsored}};
        if (p.card) {
            record["CardDescription"] = std::string("Skupljajte bodove karticom ") + p.name + " pri svakoj kupnji.";
            record["CardDescriptionImagePath"] = OffersDemoPicturePath(index);
            record["CardDescriptionImageCount"] = 1;
        }
        if (p.digital) {
            record["DigitalCardImagePath"] = logo;
            record["DigitalCardDescription"] = std::string("Digitalna kartica ") + p.name + " uvijek je uz vas.";
            record["DigitalCardWebsiteUrl"] = site + "/digitalna";
        }
        // There is no flag for the app in the record; Get recognises an app provider by the
        // presence of AndroidAppDownloadUrl, so that key must be written only here and in the
        // matching branch below.
        if (p.app) {
            record["AppLogoImagePath"] = logo;
            record["AppDescription"] = std::string("Aplikacija ") + p.name + ": ponude i bodovi na jednom mjestu.";
            record["AndroidAppDownloadUrl"] = site + "/android";
            record["iOSAppDownloadUrl"] = site + "/ios";
        }
        providers_.push_back(std::move(record));
        ++index;
    }
    static constexpr int POSITIONS[] = {0, 1, 3};
    for (std::size_t i = 0; i < std::size(MORE_NAMES); ++i, ++index) {
        const std::string name = MORE_NAMES[i];
        const std::string site = "https://more-" + std::to_string(i) + ".example.org";
        // Twenty logos are shared by all: index 20 wraps to 101, the logo of the first provider,
        // and index 46 gives 107.
        const std::string logo = OffersDemoLogoPath(101 + index % 20);
        // Different cycles mix the kinds: entry 0 has a digital card and an app, entry 1 only the
        // app, entry 3 only the digital card. All of them have a physical card.
        const bool digital = i % 3 == 0;
        const bool app = i % 4 != 3;
        Json record = {{"Id", 321 + static_cast<int>(i)},
                       {"Name", name},
                       {"Category", MORE_CATEGORIES[i % std::size(MORE_CATEGORIES)]},
                       {"IsEnabled", true},
                       {"ClientId", 800 + index},
                       {"LogoImagePath", logo},
                       {"OfficialWebsiteUrl", site},
                       {"HasLoyaltyCard", true},
                       {"IsCardSponsored", false},
                       {"HasDigitalCard", digital},
                       {"IsAppSponsored", false},
                       {"CardDescription", "Kartica " + name + ": popusti i bodovi za vjerne kupce."},
                       {"CardDescriptionImagePath", OffersDemoPicturePath(index % 20)},
                       {"CardDescriptionImageCount", 1},
                       {"CardDescriptionImagePosition", POSITIONS[i % 3]}};
        if (digital) {
            record["DigitalCardImagePath"] = logo;
            record["DigitalCardDescription"] = "Digitalna kartica " + name + " u mobitelu.";
        }
        if (app) {
            record["AppLogoImagePath"] = logo;
            record["AppDescription"] = "Aplikacija " + name + " s ponudama tjedna.";
            record["AppDescriptionImagePath"] = OffersDemoPicturePath((index + 3) % 20);
            record["AppDescriptionImageCount"] = 1;
            // Shifted by one against the card picture, so the two positions in a record differ:
            // entry 0 has 0 for the card and 1 for the app.
            record["AppDescriptionImagePosition"] = POSITIONS[(i + 1) % 3];
            record["AndroidAppDownloadUrl"] = site + "/android";
            record["iOSAppDownloadUrl"] = site + "/ios";
        }
        providers_.push_back(std::move(record));
    }
    // The lists come in name order after the sponsored entries, as the letter headings expect.
    std::stable_sort(providers_.begin(), providers_.end(), [](const Json& a, const Json& b) {
        return a["Name"].get<std::string>() < b["Name"].get<std::string>();
    });
}

// Builds the start-up record anew on each call, with two banners. Their ClientIds, 800 and 801,
// are those of the first two rows of the main table.
Json LoyaltyDemo::Initialization() const {
    Json banners = Json::array();
    for (int i = 0; i < 2; ++i) {
        banners.push_back({{"Id", 9201 + i},
                           {"ClientId", 800 + i},
                           {"Name", i == 0 ? "Sve kartice na jednom mjestu" : "Dvostruki bodovi"},
                           {"Title", i == 0 ? "Sve kartice na jednom mjestu" : "Dvostruki bodovi"},
                           {"Description", "Spremite kartice vjernosti i pokažite ih na blagajni."},
                           {"PromoStartDate", "2026-12-01T00:00:00"},
                           {"PromoEndDate", "2027-01-31T00:00:00"},
                           {"BannerImagePath", OffersDemoBannerPath(i)},
                           {"PromoImage1Path", OffersDemoBannerPath(i)},
                           {"PromoImagesCount", 1}});
    }
    return {{"SpecialPromotions", banners}};
}

LoyaltyDemo::Answer LoyaltyDemo::Get(const Params& params) const {
    std::string error;
    std::vector<int> ids, categories;
    std::optional<int> type, cardType, page;
    // Checks stop at the first parameter that fails, so `error` describes one problem even when
    // several are wrong.
    if (!ReadIds(params, "ids", ids, error) || !ReadIds(params, "categories", categories, error) ||
        !ReadOptional(params, "type", CARD, APP, type, error) ||
        !ReadOptional(params, "cardType", 0, 1, cardType, error) ||
        !ReadOptional(params, "pageNumber", 1, 1000000, page, error))
        return {400, {}, error};
    const std::string search = Lower(Param(params, "searchText").value_or(""));

    std::vector<const Json*> matching;
    // Walking the providers rather than the asked ids keeps name order and returns a provider once
    // even if its id is repeated in the query.
    for (const Json& p : providers_) {
        const bool card = p["HasLoyaltyCard"].get<bool>();
        const bool digital = p["HasDigitalCard"].get<bool>();
        const bool app = p.contains("AndroidAppDownloadUrl");
        if (!ids.empty() && std::find(ids.begin(), ids.end(), p["Id"].get<int>()) == ids.end()) continue;
        // Comparing an empty optional with a number is false, so an absent type or cardType
        // filters nothing. Type CARD accepts a physical or a digital card; cardType then narrows
        // it to one of them.
        if (type == CARD && !card && !digital) continue;
        if (type == APP && !app) continue;
        if (cardType == 0 && !card) continue;
        if (cardType == 1 && !digital) continue;
        if (!categories.empty() &&
            std::find(categories.begin(), categories.end(), p["Category"].get<int>()) == categories.end())
            continue;
        // Both sides go through Lower and may match anywhere in the name: "MARKET" finds "Kvart
        // Market" and "Paprika Market".
        if (!search.empty() && Lower(p["Name"].get<std::string>()).find(search) == std::string::npos) continue;
        matching.push_back(&p);
    }
    if (type) {
        const char* sponsored = *type == APP ? "IsAppSponsored" : "IsCardSponsored";
        // Done before paging, so sponsored providers lead the first page instead of each page.
        // With type 0 the list opens with Kutak Drogerija and Kvart Market, then goes on from
        // Adria Pet by name.
        std::stable_partition(matching.begin(), matching.end(),
                              [sponsored](const Json* p) { return (*p)[sponsored].get<bool>(); });
    }
    Json providers = Json::array();
    // Page 3 starts at index 20. A page past the end gives an empty array with status 200, not an
    // error, and without a page number all matches are returned.
    const std::size_t first = page ? static_cast<std::size_t>(*page - 1) * PAGE_SIZE : 0;
    const std::size_t count = page ? static_cast<std::size_t>(PAGE_SIZE) : matching.size();
    for (std::size_t i = first; i < matching.size() && providers.size() < count; ++i) providers.push_back(*matching[i]);
    return {200, {{"LoyaltyProviders", providers}}, ""};
}

}  // namespace Orvalis::DemoBackend
