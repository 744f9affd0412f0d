#pragma once
// The demo backend's working hours: the start-up record (banners and the Croatian public
// holidays of 2026 and 2027 from the backend's today on, at midnight) and the three store
// routes over 150 stores of six fictional retailers around Zagreb, Split and Rijeka. Stores
// come in a fixed order: by retailer and id, or nearest first when the request gives a
// position ("latitude, longitude"). Their hours show every form the app reads: plain, split,
// "Closed", blank, round the clock, and holiday hours on the coming holidays. Store types with
// a logo of their own and every type's map pin are drawn on first use.
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace Orvalis::DemoBackend {

class WorkingHoursDemo {
public:
    using Json = nlohmann::ordered_json;
    using Params = std::multimap<std::string, std::string>;

    static constexpr int STORES_PER_RETAILER = 25;
    static constexpr int PAGE_SIZE = 50;  // stores a page, when the request asks for one
    static constexpr const char* MEDIA_PREFIX = "/media/workinghours/";

    struct Answer {
        int status = 200;
        Json body;
        std::string error;  // for status 400
    };

    // `today` as "YYYY-MM-DD"; empty: the machine's local date.
    explicit WorkingHoursDemo(std::string today = {});

    Json Initialization() const;
    // "workinghours/get": ids (retailers), retailerTypes, includeStores, searchText,
    // pageNumber, userGeolocation.
    Answer Get(const Params& params) const;
    // "workinghours/search": searchText, userGeolocation.
    Answer Search(const Params& params) const;
    // "workinghours/get_by_handles": handles joined by ",".
    Answer GetByHandles(const Params& params) const;

    // A drawn logo or pin by path (under MEDIA_PREFIX); nothing for another path.
    const std::vector<unsigned char>* Media(const std::string& path) const;

    // The holidays of both years, whatever today is.
    static std::vector<Json> AllHolidays();
    const std::vector<Json>& Stores() const { return stores_; }
    const std::string& Today() const { return today_; }

private:
    struct Position {
        double latitude, longitude;
    };
    std::vector<const Json*> Ordered(std::vector<const Json*> stores, const std::optional<Position>& from) const;
    Json Groups(const std::vector<const Json*>& stores, bool includeStores, const std::vector<int>& retailerIds) const;
    static std::optional<Position> ReadPosition(const Params& params, std::string& error);

    std::string today_;  // "YYYY-MM-DD"
    std::vector<Json> retailers_;
    std::vector<Json> storeTypes_;
    std::vector<Json> stores_;
    std::vector<Json> places_;
    mutable std::mutex mediaMutex_;
    mutable std::map<std::string, std::vector<unsigned char>> media_;
};

}  // namespace Orvalis::DemoBackend
