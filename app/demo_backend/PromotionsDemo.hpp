#pragma once
// The demo backend's promotions: the start-up record (retailers with logos, categories, three
// banners) and pages of about 150 products, generated once around the day the backend started.
// The query pieces the app sends narrow the answer: the day positions (0 is today), retailer
// and category ids, the search text (compared as search keys), sorting by sale, and the radius
// (a store of the retailer within 15 km of the given position). Twenty products a page; past
// the last page, an empty one. Malformed pieces are refused with a message. Some sponsored
// products come without brand; each product has a small web page on the demo backend.
#include <map>
#include <optional>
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
    // Product web pages are served by the demo backend itself, under this path.
    static constexpr const char* WEB_PAGES = "/web/promotions/";
    // This retailer's logo is answered late, so that screens show it loading.
    static constexpr int LATE_LOGO_RETAILER = 204;
    static constexpr double LATE_LOGO_SECONDS = 1.5;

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
    // The records name their web pages by path; this makes them addresses under `origin`
    // ("http://127.0.0.1:8080"), wherever they are in the answer.
    static void ResolveWebPages(Json& answer, const std::string& origin);
    static std::string WebPagePath(int productId);
    // A small page about the product; nothing for an unknown id.
    std::optional<std::string> WebPage(int productId) const;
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
