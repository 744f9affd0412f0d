#pragma once
// Where the map's web services are: the tile address template ("{z}/{x}/{y}" filled in), the
// geocoder and reverse geocoder addresses and their key. The app's configuration sets them;
// what it leaves unset comes from the environment (ORVALIS_MAP_TILES_URL,
// ORVALIS_GEOCODER_URL, ORVALIS_REVERSE_GEOCODER_URL, ORVALIS_GEOCODER_KEY). Nothing is built
// in: without an address the map draws no tiles and a lookup fails at once.
#include <optional>
#include <string>

namespace Engine {

class MapServices {
public:
    static std::string TileUrlTemplate();
    static std::string GeocoderUrl();
    // The reverse geocoder's own address, else the geocoder's.
    static std::string ReverseGeocoderUrl();
    static std::string GeocoderKey();

    static void SetTileUrlTemplate(std::optional<std::string> value);
    static void SetGeocoderUrl(std::optional<std::string> value);
    static void SetReverseGeocoderUrl(std::optional<std::string> value);
    static void SetGeocoderKey(std::optional<std::string> value);
    // Back to the environment only (tests).
    static void Reset();

    // `urlTemplate` with its "{z}", "{x}" and "{y}" replaced.
    static std::string TileUrl(const std::string& urlTemplate, int z, int x, int y);
};

}  // namespace Engine
