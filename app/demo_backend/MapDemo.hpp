#pragma once
// The demo's map and location services, so the store map, place search and the user-data
// posts work with no network:
//   GET /tiles/Z/X/Y.png          map tiles drawn on request (streets on a grid, parks)
//   GET /geocode/json             ?address=TEXT or ?latlng=LAT,LNG, with &key=; a few places
//                                 around Zagreb, Split and Rijeka, answered in the common form
//   GET /ip/echo                  the caller's "public address" (a documentation address)
//   GET /ipgeo/IP/json/           that address's country and city
//   POST /push/userdata, /push/notificationopened
//                                 the push backend: each JSON body is kept and logged
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include <nlohmann/json.hpp>

namespace httplib {
class Server;
}

namespace Orvalis::DemoBackend {

class MapDemo {
public:
    using Json = nlohmann::ordered_json;
    using LogSink = std::function<void(const std::string& line)>;

    // The key the demo configuration gives the app; other keys are denied.
    static constexpr const char* GEOCODER_KEY = "OrvalisDemoMapKey";
    static constexpr const char* PUBLIC_ADDRESS = "198.51.100.23";
    static constexpr const char* USER_DATA_ROUTE = "/push/userdata";
    static constexpr const char* NOTIFICATION_OPEN_ROUTE = "/push/notificationopened";

    explicit MapDemo(LogSink log);
    void Register(httplib::Server& server);

    // A tile as PNG bytes; nothing outside the world at that zoom (0..19).
    std::optional<std::vector<std::uint8_t>> Tile(int z, int x, int y);
    // The geocoder's answer to a place text or a position ("45.8,15.9").
    static Json Geocode(const std::string& address, const std::string& latlng, const std::string& key);

    struct Post {
        std::string route;
        Json body;
    };
    std::vector<Post> Posts() const;

private:
    LogSink log_;
    mutable std::mutex mutex_;
    std::map<std::tuple<int, int, int>, std::vector<std::uint8_t>> tiles_;
    std::vector<Post> posts_;
};

}  // namespace Orvalis::DemoBackend
