/*
 * Holds the service addresses behind one mutex and answers each getter with a copy, so callers
 * keep no reference into the shared settings. The environment is read again at each call for a
 * value left unset, and nothing is cached.
 */
#include "engine/map/MapServices.hpp"

#include <cstdlib>
#include <mutex>

namespace Engine {

namespace {

// An unset optional differs from an empty string: only the unset one lets the environment answer.
struct Settings {
    std::optional<std::string> tiles, geocoder, reverse, key;
};

std::mutex gMutex;
Settings gSettings;

// A configured empty string wins over the variable, so setting "" turns a service off even when
// the environment names one. Callers hold the mutex.
std::string Pick(const std::optional<std::string>& configured, const char* variable) {
    if (configured) return *configured;
    const char* value = std::getenv(variable);
    return value ? value : "";
}

// The search resumes after the inserted text, so a replacement containing the pattern cannot loop
// for ever.
void ReplaceAll(std::string& text, const std::string& what, const std::string& with) {
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
        text.replace(at, what.size(), with);
}

}  // namespace

std::string MapServices::TileUrlTemplate() {
    std::lock_guard lock(gMutex);
    return Pick(gSettings.tiles, "ORVALIS_MAP_TILES_URL");
}

std::string MapServices::GeocoderUrl() {
    std::lock_guard lock(gMutex);
    return Pick(gSettings.geocoder, "ORVALIS_GEOCODER_URL");
}

std::string MapServices::ReverseGeocoderUrl() {
    std::string own;
    {
        // The lock ends with this block because GeocoderUrl takes the same mutex, which is not
        // recursive; holding it across that call would deadlock.
        std::lock_guard lock(gMutex);
        own = Pick(gSettings.reverse, "ORVALIS_REVERSE_GEOCODER_URL");
    }
    return own.empty() ? GeocoderUrl() : own;
}

std::string MapServices::GeocoderKey() {
    std::lock_guard lock(gMutex);
    return Pick(gSettings.key, "ORVALIS_GEOCODER_KEY");
}

void MapServices::SetTileUrlTemplate(std::optional<std::string> value) {
    std::lock_guard lock(gMutex);
    gSettings.tiles = std::move(value);
}

void MapServices::SetGeocoderUrl(std::optional<std::string> value) {
    std::lock_guard lock(gMutex);
    gSettings.geocoder = std::move(value);
}

void MapServices::SetReverseGeocoderUrl(std::optional<std::string> value) {
    std::lock_guard lock(gMutex);
    gSettings.reverse = std::move(value);
}

void MapServices::SetGeocoderKey(std::optional<std::string> value) {
    std::lock_guard lock(gMutex);
    gSettings.key = std::move(value);
}

void MapServices::Reset() {
    std::lock_guard lock(gMutex);
    gSettings = {};
}

// For zoom 3, column 4 and row 2, "{z}/{x}/{y}.png" becomes "3/4/2.png". A placeholder may occur
// more than once or not at all.
std::string MapServices::TileUrl(const std::string& urlTemplate, int z, int x, int y) {
    std::string url = urlTemplate;
    ReplaceAll(url, "{z}", std::to_string(z));
    ReplaceAll(url, "{x}", std::to_string(x));
    ReplaceAll(url, "{y}", std::to_string(y));
    return url;
}

}  // namespace Engine
