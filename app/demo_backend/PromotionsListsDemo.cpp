/*
 * Answers product queries over one list of records and hands out the leaflets made from them. The
 * two queries only read the records, filter them and copy the hits into a JSON array. A leaflet
 * request looks its ids up in the same records, takes the next number under the mutex and has
 * LeafletMaker write into a folder named by that number. The answer carries web paths built from
 * the number, and LeafletFile turns such a path back into a file on disk. The destructor removes
 * the folder once a number has been taken.
 */
#include "app/demo_backend/PromotionsListsDemo.hpp"

#include <charconv>
#include <cstdio>
#include <set>

#include "app/demo_backend/LeafletMaker.hpp"

namespace Orvalis::DemoBackend {

namespace {

std::string Param(const PromotionsListsDemo::Params& params, const std::string& key) {
    auto it = params.find(key);
    return it == params.end() ? std::string() : it->second;
}

// Empty pieces are dropped, so "a,,b," gives "a" and "b", and an empty text gives no pieces at
// all.
std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find(separator, start);
        if (end == std::string::npos) end = text.size();
        if (end > start) parts.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

// PromoPrice wins whenever the record has that key; RegularPrice is read only without it. A value
// that is not a number gives an empty text, and 3.5 becomes "3,50 €".
std::string Price(const nlohmann::ordered_json& record) {
    const auto& price = record.contains("PromoPrice") ? record["PromoPrice"] : record.value("RegularPrice", nlohmann::ordered_json());
    if (!price.is_number()) return "";
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", price.get<double>());
    std::string out = text;
    for (char& c : out)
        if (c == '.') c = ',';
    return out + " \xE2\x82\xAC";
}

}  // namespace

PromotionsListsDemo::PromotionsListsDemo(std::vector<Json> products, std::map<int, std::string> retailerNames,
                                         Searchable searchable, PictureSource pictures, std::filesystem::path leafletsFolder)
    : products_(std::move(products)), retailerNames_(std::move(retailerNames)), searchable_(std::move(searchable)),
      pictures_(std::move(pictures)), folder_(std::move(leafletsFolder)) {}

PromotionsListsDemo::~PromotionsListsDemo() {
    std::error_code ec;
    // The whole folder goes, not just the numbered ones inside, so it must hold nothing else worth
    // keeping. The error code keeps a failed removal from throwing out of the destructor.
    if (made_ > 0) std::filesystem::remove_all(folder_, ec);
}

PromotionsListsDemo::Answer PromotionsListsDemo::ProductsByHandles(const Params& params) const {
    // Split lets no empty handle into the set, so a product without a Handle, read as "", cannot
    // match. A handle sent twice still gives its product once.
    std::set<std::string> handles;
    for (const std::string& handle : Split(Param(params, "handles"), ',')) handles.insert(handle);
    Json list = Json::array();
    for (const Json& product : products_)
        if (handles.count(product.value("Handle", ""))) list.push_back(product);
    return {200, std::move(list), {}};
}

PromotionsListsDemo::Answer PromotionsListsDemo::ProductsByUserTags(const Params& params) const {
    int page = 1;
    std::string pageText = Param(params, "pageNumber");
    if (!pageText.empty()) {
        auto [end, ec] = std::from_chars(pageText.data(), pageText.data() + pageText.size(), page);
        // The number must fill the whole text: "2x", " 2" and a value too big for an int are
        // refused, while a missing or empty pageNumber means page 1.
        if (ec != std::errc() || end != pageText.data() + pageText.size() || page < 1)
            return {400, {}, "pageNumber must be a whole number from 1"};
    }
    std::vector<std::string> tags;
    for (const std::string& tag : Split(Param(params, "userTags"), ';')) {
        std::string key = searchable_(tag);
        // A tag with nothing left in its key is dropped, because an empty key would be found in
        // every product name.
        if (key.find_first_not_of(' ') != std::string::npos) tags.push_back(key);
    }
    std::vector<const Json*> matches;
    for (const Json& product : products_) {
        std::string name = searchable_(product.value("Name", "") + " " + product.value("Brand", ""));
        for (const std::string& tag : tags)
            if (name.find(tag) != std::string::npos) {
                matches.push_back(&product);
                // One matching tag is enough; stopping here keeps a product that fits several tags
                // from being listed twice.
                break;
            }
    }
    Json list = Json::array();
    // Page 3 starts at index 40 and ends before 60. A start past the last match skips the loop and
    // gives an empty list.
    std::size_t first = static_cast<std::size_t>(page - 1) * PAGE_SIZE;
    for (std::size_t i = first; i < matches.size() && i < first + PAGE_SIZE; ++i) list.push_back(*matches[i]);
    return {200, std::move(list), {}};
}

PromotionsListsDemo::Answer PromotionsListsDemo::GeneratePromoPdf(const std::string& body) {
    // Parsing without exceptions turns broken JSON into a discarded value, which is not an object
    // and so gets the 400 below.
    Json request = Json::parse(body, nullptr, false);
    if (!request.is_object() || !request.contains("ProductIds") || !request["ProductIds"].is_array())
        return {400, {}, "the body needs ProductIds"};
    const bool english = request.value("Locale", "HR") == "EN";
    std::vector<int> ids;
    for (const Json& id : request["ProductIds"])
        if (id.is_number_integer()) ids.push_back(id.get<int>());
    // The record starts out as a failure, and the fields are filled in only once the leaflet
    // exists. Refusals from here on keep status 200 and explain themselves in Message.
    Json answer = {{"IsSuccess", false},        {"Message", ""},          {"UserId", request.value("UserId", Json())},
                   {"WebRootPathToFile", nullptr}, {"UserFriendlyFileName", ""}, {"FilePath", nullptr},
                   {"Page1Path", nullptr},       {"PageCount", nullptr}};
    // The limit counts the ids as sent, including repeated ones and ones that no product has.
    if (ids.empty() || static_cast<int>(ids.size()) > MOST_LEAFLET_PRODUCTS) {
        answer["Message"] = ids.empty() ? (english ? "The leaflet has no products." : "Letak nema proizvoda.")
                                        : (english ? "A leaflet holds at most 40 products."
                                                   : "Letak može imati najviše 40 proizvoda.");
        return {200, std::move(answer), {}};
    }
    std::vector<LeafletMaker::Item> items;
    // Going through the ids first keeps the leaflet in the order asked for. An unknown id adds
    // nothing, and a repeated id adds its product again.
    for (int id : ids)
        for (const Json& product : products_) {
            if (product.value("Id", 0) != id) continue;
            LeafletMaker::Item item;
            item.name = product.value("Name", "");
            auto retailer = retailerNames_.find(product.value("RetailerId", 0));
            item.retailer = retailer != retailerNames_.end() ? retailer->second : "";
            item.price = Price(product);
            if (product.contains("ImagePath") && product["ImagePath"].is_string())
                if (auto bytes = pictures_(product["ImagePath"].get<std::string>())) item.picture = std::move(*bytes);
            items.push_back(std::move(item));
            break;
        }
    int number;
    {
        // The lock covers only the counter, so leaflets can be made side by side, each in its own
        // folder. A failed attempt uses up its number too.
        std::lock_guard lock(mutex_);
        number = ++made_;
    }
    const std::string fileName = english ? "My-products.pdf" : "Moji-proizvodi.pdf";
    const std::filesystem::path folder = folder_ / std::to_string(number);
    std::string error;
    auto pages = LeafletMaker::Make(folder, fileName, english ? "My favourite products" : "Moji omiljeni proizvodi", items, error);
    if (!pages) {
        answer["Message"] = error;
        return {200, std::move(answer), {}};
    }
    const std::string web = std::string(LEAFLETS_PREFIX) + std::to_string(number) + "/";
    answer["IsSuccess"] = true;
    answer["WebRootPathToFile"] = web + fileName;
    answer["UserFriendlyFileName"] = fileName;
    answer["FilePath"] = web + fileName;
    answer["Page1Path"] = web + LeafletMaker::PagePictureName(1);
    answer["PageCount"] = *pages;
    return {200, std::move(answer), {}};
}

std::optional<std::filesystem::path> PromotionsListsDemo::LeafletFile(const std::string& path) const {
    if (!path.starts_with(LEAFLETS_PREFIX)) return std::nullopt;
    // "/leaflets/3/0001.jpg" leaves "3" and "0001.jpg", which become the folder and file below
    // folder_. A ".." as the file name would lead back out of the number folder, hence the test
    // for it.
    std::vector<std::string> parts = Split(path.substr(std::string(LEAFLETS_PREFIX).size()), '/');
    // "<number>/<file>": a number folder and a plain file name, nothing else.
    if (parts.size() != 2 || parts[0].find_first_not_of("0123456789") != std::string::npos ||
        parts[1].find_first_of("\\") != std::string::npos || parts[1] == "." || parts[1] == "..")
        return std::nullopt;
    std::filesystem::path file = folder_ / parts[0] / parts[1];
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) return std::nullopt;
    return file;
}

}  // namespace Orvalis::DemoBackend
