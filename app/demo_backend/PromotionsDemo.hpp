#pragma once
// The demo backend's promotions: the start-up record (retailers with logos, categories, three
// banners) and pages of about 150 products, generated once around the day the backend started.
// The query pieces the app sends narrow the answer: the day positions (0 is today), retailer
// and category ids, the search text (compared as search keys), sorting by sale, and the radius
// (a store of the retailer within 15 km of the given position). Twenty products a page; past
// the last page, an empty one. Malformed pieces are refused with a message.
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace Orvalis::DemoBackend {

class PromotionsDemo {
public:
    using Json = nlohmann::ordered_json;
    using Params = std::multimap<std::string, std::string>;

    static constexpr int PAGE_SIZE = 20;
    static constexpr double RADIUS_KM = 15;

    struct Answer {
        int status = 200;
        Json body;
        std::string error;  // for status 400
    };

    // `today` is the first day of the week the products are valid in ("2026-12-26").
    explicit PromotionsDemo(std::string today = {});

    Json Initialization() const;
    // Every product record, as the product pages serve them.
    std::vector<Json> ProductRecords() const;
    Answer Products(const Params& params) const;

    // The search key the products are compared by: lower case, č ć š ž đ as c c s z d, runs
    // of other characters as one blank.
    static std::string Searchable(const std::string& text);
    // Every picture path the content names.
    std::vector<std::string> PicturePaths() const;

private:
    struct Product {
        Json record;
        int id, retailer, category, sale;
        int firstDay, lastDay;  // day positions from today it is valid on
        std::string searchable;
        bool sponsored;
    };
    std::vector<Product> products_;
};

}  // namespace Orvalis::DemoBackend
