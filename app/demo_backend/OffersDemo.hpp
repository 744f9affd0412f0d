#pragma once
// The demo backend's offers: the start-up record, pages of offer groups and the retailers with
// offers, generated once from the retailer table. Every query piece the app sends narrows the
// answer: retailer ids, the six kinds, assortments, search text, sorting by sale, expiring
// soon, and the radius around the given position. Ten groups a page; past the last page, an
// empty one. Malformed pieces are refused with a message.
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace Orvalis::DemoBackend {

class OffersDemo {
public:
    using Json = nlohmann::ordered_json;
    using Params = std::multimap<std::string, std::string>;

    static constexpr int PAGE_SIZE = 10;
    static constexpr double RADIUS_KM = 30;

    struct Answer {
        int status = 200;
        Json body;
        std::string error;  // for status 400
    };

    OffersDemo();

    Json Initialization() const;
    Answer Get(const Params& params) const;
    Answer GetRetailers(const Params& params) const;

    // Every picture path the content names.
    std::vector<std::string> PicturePaths() const;

private:
    struct Offer {
        Json record;
        bool top, shoppingCenter, store, onlineStore, coupon, season, sponsored, expiresSoon;
        int category;
        int sale;
    };
    struct Retailer {
        Json record;
        int id;
        std::string name;
        double latitude, longitude;
        std::vector<Offer> offers;
    };

    std::vector<Retailer> retailers_;
};

}  // namespace Orvalis::DemoBackend
