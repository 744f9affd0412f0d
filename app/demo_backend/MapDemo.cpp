/*
 * Stands in for the map services of the app: drawn map tiles, a geocoder over a small table of
 * places, the public address with its location, and a receiver for push posts. Register binds
 * these to HTTP routes, and the handlers call Tile and Geocode or answer directly. Tiles are
 * computed from their coordinates and kept in memory, and accepted posts are kept for Posts. One
 * mutex guards both stores, because the server may run handlers on several threads. Handlers that
 * hold `this` need the MapDemo object to outlive the server.
 */
#include "app/demo_backend/MapDemo.hpp"

#include <httplib.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>

#include "engine/core/Math.hpp"
#include "engine/image/ImageCodec.hpp"

namespace Orvalis::DemoBackend {

namespace {

constexpr const char* JSON_TYPE = "application/json; charset=utf-8";
constexpr std::size_t MAX_KEPT_TILES = 2048;

// `name` is compared with lowered input, so it has to be lower case itself. `city` is what a
// reverse lookup reports, so streets and districts name their town there.
struct Place {
    const char* name;  // lower case, as typed
    const char* formatted;
    double lat, lng;
    const char* city;
};

const Place PLACES[] = {
    {"trg bana jelačića", "Trg bana Josipa Jelačića, 10000 Zagreb, Croatia", 45.8131, 15.9775, "Zagreb"},
    {"ilica", "Ilica, 10000 Zagreb, Croatia", 45.8129, 15.9652, "Zagreb"},
    {"maksimir", "Maksimir, 10000 Zagreb, Croatia", 45.8289, 16.0172, "Zagreb"},
    {"jarun", "Jarun, 10000 Zagreb, Croatia", 45.7835, 15.9200, "Zagreb"},
    {"zagreb", "Zagreb, Croatia", 45.8150, 15.9819, "Zagreb"},
    {"riva", "Obala Hrvatskog narodnog preporoda, 21000 Split, Croatia", 43.5075, 16.4383, "Split"},
    {"split", "Split, Croatia", 43.5081, 16.4402, "Split"},
    {"korzo", "Korzo, 51000 Rijeka, Croatia", 45.3275, 14.4407, "Rijeka"},
    {"rijeka", "Rijeka, Croatia", 45.3271, 14.4422, "Rijeka"},
};

std::string Lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

std::string Trim(const std::string& text) {
    auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// Shared by both lookup directions, so forward and reverse answers have the same shape. The
// country is fixed, as the table holds only Croatian places.
MapDemo::Json Result(const std::string& formatted, double lat, double lng, const std::string& city) {
    return {{"formatted_address", formatted},
            {"geometry", {{"location", {{"lat", lat}, {"lng", lng}}}}},
            {"address_components",
             MapDemo::Json::array({{{"long_name", city}, {"types", {"locality", "political"}}},
                                   {{"long_name", "Croatia"}, {"types", {"country", "political"}}}})}};
}

// A made-up town plan in world coordinates, so neighbouring tiles and zoom levels agree:
// avenues every 2^-15 of the world, streets every 2^-17, a park in some blocks.
Engine::Color32 PixelOf(double unitX, double unitY, double worldPixels) {
    auto lineDistance = [&](double unit, double spacing) {
        double k = unit / spacing;
        return std::fabs(k - std::round(k)) * spacing * worldPixels;  // in pixels
    };
    const double avenue = std::ldexp(1.0, -15), street = std::ldexp(1.0, -17);
    // Width follows the zoom within limits: at zoom 15 avenues lie 256 pixels apart and are 6.4
    // wide; from zoom 17 the limit of 14 holds.
    double avenueWidth = std::clamp(worldPixels * avenue / 40, 1.0, 14.0);
    // Every fourth street line falls on an avenue, so avenues are tested first or streets would
    // paint over them.
    if (lineDistance(unitX, avenue) < avenueWidth / 2 || lineDistance(unitY, avenue) < avenueWidth / 2)
        return {255, 226, 160, 255};
    // Streets appear only once they lie 24 pixels apart: zoom 13 gives 16 and draws none, zoom 14
    // gives 32.
    if (worldPixels * street >= 24) {
        double streetWidth = std::clamp(worldPixels * street / 30, 1.0, 10.0);
        if (lineDistance(unitX, street) < streetWidth / 2 || lineDistance(unitY, street) < streetWidth / 2)
            return {255, 255, 255, 255};
    }
    long long bx = static_cast<long long>(std::floor(unitX / street));
    long long by = static_cast<long long>(std::floor(unitY / street));
    // The choice depends only on the block's indices, so a park stays in place across tiles and
    // zooms. The products need 64 bits, as indices reach 131071.
    if (((bx * 73856093) ^ (by * 19349663)) % 11 == 0) return {196, 226, 178, 255};
    return {238, 234, 224, 255};
}

}  // namespace

MapDemo::MapDemo(LogSink log) : log_(std::move(log)) {}

std::optional<std::vector<std::uint8_t>> MapDemo::Tile(int z, int x, int y) {
    if (z < 0 || z > 19) return std::nullopt;
    // A zoom level has 2^z tiles a side, so zoom 1 accepts 0 and 1. Checking before the lookup
    // keeps impossible keys out of the cache.
    long long n = 1LL << z;
    if (x < 0 || y < 0 || x >= n || y >= n) return std::nullopt;
    {
        // The lock covers only the lookup, not the drawing, so a slow tile does not hold up
        // others. Two threads may draw the same tile; the later one just stores it again.
        std::lock_guard lock(mutex_);
        if (auto it = tiles_.find({z, x, y}); it != tiles_.end()) return it->second;
    }
    const int size = 256;
    double worldPixels = static_cast<double>(size) * static_cast<double>(n);
    std::vector<Engine::Color32> pixels(size * size);
    for (int py = 0; py < size; ++py)
        for (int px = 0; px < size; ++px) {
            // Half a pixel is added to sample at the pixel's centre: at zoom 1, the first column
            // of tile 1 is 256.5 / 512.
            double ux = (x * 256.0 + px + 0.5) / worldPixels;
            double uy = (y * 256.0 + py + 0.5) / worldPixels;
            // Rows bottom-up, as the encoder takes them.
            pixels[static_cast<std::size_t>(size - 1 - py) * size + px] = PixelOf(ux, uy, worldPixels);
        }
    std::vector<std::uint8_t> png = Engine::ImageCodec::EncodePng(size, size, pixels, false);
    std::lock_guard lock(mutex_);
    // A full cache is emptied as a whole; dropped tiles are simply drawn again when asked for.
    if (tiles_.size() >= MAX_KEPT_TILES) tiles_.clear();
    tiles_[{z, x, y}] = png;
    return png;
}

MapDemo::Json MapDemo::Geocode(const std::string& address, const std::string& latlng, const std::string& key) {
    if (key != GEOCODER_KEY) return {{"results", Json::array()}, {"status", "REQUEST_DENIED"}};
    Json results = Json::array();
    if (!latlng.empty()) {
        char* end = nullptr;
        double lat = std::strtod(latlng.c_str(), &end);
        // Without a comma after the first number the longitude becomes NAN, which the next check
        // turns into INVALID_REQUEST.
        double lng = end && *end == ',' ? std::strtod(end + 1, nullptr) : NAN;
        if (!std::isfinite(lat) || !std::isfinite(lng)) return {{"results", results}, {"status", "INVALID_REQUEST"}};
        // The nearest town of the demo.
        const Place* best = nullptr;
        double bestDistance = 0;
        for (const Place& place : PLACES) {
            // Degrees are treated as a flat plane, which is enough to choose among a few towns.
            double d = std::hypot(place.lat - lat, place.lng - lng);
            if (!best || d < bestDistance) best = &place, bestDistance = d;
        }
        // Beyond one degree from every place there is no result. Otherwise the answer names the
        // town but keeps the asked coordinates, not the town's.
        if (best && bestDistance < 1.0) results.push_back(Result(std::string(best->city) + ", Croatia", lat, lng, best->city));
    } else {
        std::string text = Lower(Trim(address));
        // The suffix is 9 bytes long. "Ilica 5, Croatia" becomes "ilica 5", which matches "ilica"
        // followed by a space; "ilicas" would not match.
        if (text.size() > 9 && text.ends_with(", croatia")) text = Trim(text.substr(0, text.size() - 9));
        for (const Place& place : PLACES) {
            if (!text.empty() && (text == place.name || text.starts_with(std::string(place.name) + " "))) {
                results.push_back(Result(place.formatted, place.lat, place.lng, place.city));
                break;
            }
        }
    }
    return {{"results", results}, {"status", results.empty() ? "ZERO_RESULTS" : "OK"}};
}

std::vector<MapDemo::Post> MapDemo::Posts() const {
    // The copy is made under the lock, so callers can read it while handlers add further posts.
    std::lock_guard lock(mutex_);
    return posts_;
}

void MapDemo::Register(httplib::Server& server) {
    // The digit limits keep std::stoi within int; numbers that are still too large for the zoom
    // are refused by Tile and give 404.
    server.Get(R"(/tiles/(\d{1,2})/(\d{1,7})/(\d{1,7})\.png)", [this](const httplib::Request& req, httplib::Response& res) {
        auto tile = Tile(std::stoi(req.matches[1]), std::stoi(req.matches[2]), std::stoi(req.matches[3]));
        if (!tile) {
            res.status = 404;
            return;
        }
        res.set_content(std::string(tile->begin(), tile->end()), "image/png");
    });
    server.Get("/geocode/json", [](const httplib::Request& req, httplib::Response& res) {
        Json answer = Geocode(req.get_param_value("address"), req.get_param_value("latlng"), req.get_param_value("key"));
        res.set_content(answer.dump(-1, ' ', false, Json::error_handler_t::replace), JSON_TYPE);
    });
    server.Get("/ip/echo", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(std::string(PUBLIC_ADDRESS) + "\n", "text/plain");
    });
    server.Get(R"(/ipgeo/([^/]{1,64})/json/)", [](const httplib::Request& req, httplib::Response& res) {
        // Only the address that /ip/echo hands out is known here, so the two routes work as a
        // pair.
        if (req.matches[1] != PUBLIC_ADDRESS) {
            res.status = 404;
            return;
        }
        Json answer = {{"ip", PUBLIC_ADDRESS}, {"country_name", "Croatia"}, {"city", "Zagreb"}};
        res.set_content(answer.dump(), JSON_TYPE);
    });
    for (const char* route : {USER_DATA_ROUTE, NOTIFICATION_OPEN_ROUTE}) {
        // `route` is captured by value because the loop variable is gone by the time a request
        // arrives.
        server.Post(route, [this, route](const httplib::Request& req, httplib::Response& res) {
            // The last argument turns exceptions off, so bad JSON comes back as a discarded value
            // to test.
            Json body = Json::parse(req.body, nullptr, false);
            if (body.is_discarded()) {
                res.status = 400;
                res.set_content(R"({"status":400,"error":"the body is not JSON"})", JSON_TYPE);
                return;
            }
            // The device's push token stays out of the log.
            Json shown = body;
            if (shown.is_object() && shown.contains("DeviceToken")) shown["DeviceToken"] = "(token)";
            std::string text = shown.dump(-1, ' ', false, Json::error_handler_t::replace);
            {
                // The stored body keeps its token; only the logged copy is masked. The lock ends
                // before the log sink runs, so a sink may call Posts.
                std::lock_guard lock(mutex_);
                posts_.push_back({route, std::move(body)});
            }
            if (log_) log_(std::string("push post ") + route + ": " + text);
            res.set_content(R"({"status":200})", JSON_TYPE);
        });
    }
}

}  // namespace Orvalis::DemoBackend
