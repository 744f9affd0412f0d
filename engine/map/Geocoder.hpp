#pragma once
// Geocoding over HTTP: a place text to positions, or a position to addresses. Both ask the
// address configured in MapServices and read the common answer form
//   {"results":[{"formatted_address":"…","geometry":{"location":{"lat":…,"lng":…}},
//                "address_components":[{"long_name":"…","types":["locality",…]}]}],
//    "status":"OK"}
// A lookup is a task: it sends at once and completes on the main thread with the answer text.
// Requests carry connect, stall and overall time-outs; the key never reaches the log.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Task.hpp"
#include "engine/location/LocationSource.hpp"

namespace Engine {

struct GeocodingAddressComponent {
    std::string longName;
    std::vector<std::string> types;
};

struct GeocodingResult {
    std::string formattedAddress;
    GeoCoordinate location;
    std::vector<GeocodingAddressComponent> addressComponents;
};

class Geocoder {
public:
    // Seconds a whole lookup may take.
    static constexpr double TIMEOUT_SECONDS = 20;

    struct Answer {
        bool ok = false;    // a 2xx answer arrived
        std::string text;   // its body
        std::string error;  // why not, when not ok
    };

    static Task<Answer> Find(std::string address, std::string key);
    static Task<Answer> FindReverse(GeoCoordinate position, std::string key);

    // The results of an answer text in their order; none when the status is not "OK" or the
    // text is not of the form. A result without a location is left out.
    static std::vector<GeocodingResult> ReadResults(std::string_view text);

    // The request addresses (tests and diagnostics); empty when no service is configured.
    static std::string FindUrl(const std::string& address, const std::string& key);
    static std::string FindReverseUrl(GeoCoordinate position, const std::string& key);
};

}  // namespace Engine
