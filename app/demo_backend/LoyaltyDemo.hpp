#pragma once
// The demo backend's loyalty providers: the start-up record with banners, and pages of
// providers (ids, kind, card kind, categories, search text and page narrow them; ten a page,
// the sponsored ones of the asked kind first, then by id). Twenty fictional providers cover
// the fourteen categories with physical cards, digital cards and apps; their logos are the
// demo's retailer logos.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace Orvalis::DemoBackend {

class LoyaltyDemo {
public:
    using Json = nlohmann::ordered_json;
    using Params = std::multimap<std::string, std::string>;

    static constexpr int PAGE_SIZE = 10;
    static constexpr int CARD = 0;  // the "type" of a query
    static constexpr int APP = 1;

    struct Answer {
        int status = 200;
        Json body;
        std::string error;  // for status 400
    };

    LoyaltyDemo();

    Json Initialization() const;
    Answer Get(const Params& params) const;
    const std::vector<Json>& Providers() const { return providers_; }

private:
    std::vector<Json> providers_;
};

}  // namespace Orvalis::DemoBackend
