#include "modules/offers/map/OffersMap.hpp"

#include <cmath>

#include "engine/core/Log.hpp"

namespace Orvalis::UI::Views::Offers {

namespace {

bool IsBlank(const std::string& text) { return text.find_first_not_of(" \t\r\n") == std::string::npos; }

std::string Trim(const std::string& text) {
    auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return "";
    auto last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

}  // namespace

void OffersMap::Awake() {
    if (IsBlank(googleApiKey)) Engine::Log::Warning("Missing Google API Key", Object());
    isReady_ = geocoder != nullptr;
    if (isReady_) OnReady.Raise();
}

void OffersMap::GetGeolocation(const std::string& searchText, GeolocationCallback callback) {
    if (!isReady_ || !geocoder || IsBlank(searchText) || !callback) return;
    Engine::Ref<OffersMap> self(this);
    geocoder->Geocode(Trim(searchText) + ", Croatia", googleApiKey,
                      [self, callback](bool found, const std::string& address, Engine::Vector2 location) {
                          if (!self) return;
                          if (found) callback(true, address, location);
                          else callback(false, "", {0, 0});
                      });
}

double OffersMap::GetDistance(double lng1, double lat1, double lng2, double lat2) {
    const double toRadians = 3.14159 / 180;
    const double dLat = (lat2 - lat1) * toRadians;
    const double dLng = (lng2 - lng1) * toRadians;
    const double a = std::sin(dLat / 2) * std::sin(dLat / 2) +
                     std::cos(lat1 * toRadians) * std::cos(lat2 * toRadians) * std::sin(dLng / 2) * std::sin(dLng / 2);
    return 12'742'000.0 * std::asin(std::sqrt(a));
}

}  // namespace Orvalis::UI::Views::Offers
