#pragma once
// The demo backend's answers for the user's own products: the favourites by their handles,
// the promotions matching a shopping list's items (compared as search keys, twenty a page),
// and the leaflet of favourite products (refused above 40 products), made as a PDF with its
// page pictures into a folder of its own and served from there.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace Orvalis::DemoBackend {

class PromotionsListsDemo {
public:
    using Json = nlohmann::ordered_json;
    using Params = std::multimap<std::string, std::string>;
    // The bytes of a picture the products name, or nothing.
    using PictureSource = std::function<std::optional<std::vector<std::uint8_t>>(const std::string& path)>;
    // The search key of a text (lower case, letters with their marks as plain letters).
    using Searchable = std::function<std::string(const std::string&)>;

    static constexpr int PAGE_SIZE = 20;
    static constexpr int MOST_LEAFLET_PRODUCTS = 40;
    static constexpr const char* LEAFLETS_PREFIX = "/leaflets/";

    struct Answer {
        int status = 200;
        Json body;
        std::string error;  // for status 400
    };

    // `products`: the records as the product routes serve them; `leafletsFolder`: where
    // leaflets are written (made when needed).
    PromotionsListsDemo(std::vector<Json> products, std::map<int, std::string> retailerNames, Searchable searchable,
                        PictureSource pictures, std::filesystem::path leafletsFolder);
    // The leaflets made go with the backend.
    ~PromotionsListsDemo();
    PromotionsListsDemo(const PromotionsListsDemo&) = delete;
    PromotionsListsDemo& operator=(const PromotionsListsDemo&) = delete;

    // "handles": comma-separated handles; the products that have them, in product order.
    Answer ProductsByHandles(const Params& params) const;
    // "userTags": items each ended by ";"; "pageNumber" from 1.
    Answer ProductsByUserTags(const Params& params) const;
    // The request body of "promotions/generatepromopdf"; the answer record.
    Answer GeneratePromoPdf(const std::string& body);
    // The file of a leaflet path ("/leaflets/3/0001.jpg"), or nothing.
    std::optional<std::filesystem::path> LeafletFile(const std::string& path) const;

private:
    std::vector<Json> products_;
    std::map<int, std::string> retailerNames_;
    Searchable searchable_;
    PictureSource pictures_;
    std::filesystem::path folder_;
    std::mutex mutex_;
    int made_ = 0;
};

}  // namespace Orvalis::DemoBackend
