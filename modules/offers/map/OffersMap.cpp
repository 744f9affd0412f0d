/*
 * Follows a location service and turns search text into places through a geocoder. Awake either
 * becomes ready at once or waits for the service's OnInitialized, and GetGeolocation does nothing
 * before that. Tracking is separate from readiness and has its own flag and subscription.
 * OnDestroy uses the two flags to remove the subscriptions that are still live.
 */
#include "modules/offers/map/OffersMap.hpp"

#include <cmath>

#include "engine/core/Log.hpp"
#include "engine/location/LocationService.hpp"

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
    Engine::LocationService* service = locationService.Get();
    if (!service) return;
    if (service->IsInitialized()) {
        OnLocationInitialized();
        return;
    }
    listeningForReady_ = true;
    service->OnInitialized.Subscribe(this, &OffersMap::OnLocationInitialized);
}

void OffersMap::OnDestroy() {
    if (Engine::LocationService* service = locationService.Get()) {
        if (listeningForReady_) service->OnInitialized.Unsubscribe(this, &OffersMap::OnLocationInitialized);
        if (isUserLocationTracking_) service->OnPositionChanged.Unsubscribe(this, &OffersMap::OnLocationChanged);
    }
}

void OffersMap::OnLocationInitialized() {
    // Awake also calls this directly when the service is already initialised; the flag is then
    // false and there is nothing to unsubscribe.
    if (listeningForReady_) {
        listeningForReady_ = false;
        if (Engine::LocationService* service = locationService.Get())
            service->OnInitialized.Unsubscribe(this, &OffersMap::OnLocationInitialized);
    }
    isReady_ = true;
    OnReady.Raise();
}

void OffersMap::StartUserLocationTracking() {
    Engine::LocationService* service = locationService.Get();
    if (isUserLocationTracking_ || !service) return;
    isUserLocationTracking_ = true;
    service->SetUpdatePosition(true);
    // Taken before subscribing, so that the first comparison in OnLocationChanged starts from a
    // real position and not from (0, 0).
    const Engine::GeoCoordinate at = service->CurrentPosition();
    lastGeolocation = CurrentGeolocation = {static_cast<float>(at.longitude), static_cast<float>(at.latitude)};
    service->OnPositionChanged.Subscribe(this, &OffersMap::OnLocationChanged);
}

void OffersMap::StopUserLocationTracking() {
    if (!isUserLocationTracking_) return;
    isUserLocationTracking_ = false;
    if (Engine::LocationService* service = locationService.Get()) {
        service->SetUpdatePosition(false);
        service->OnPositionChanged.Unsubscribe(this, &OffersMap::OnLocationChanged);
    }
}

void OffersMap::OnLocationChanged() {
    Engine::LocationService* service = locationService.Get();
    if (!isUserLocationTracking_ || !service) return;
    const Engine::GeoCoordinate at = service->CurrentPosition();
    const Engine::Vector2 now{static_cast<float>(at.longitude), static_cast<float>(at.latitude)};
    const double dx = double(now.x) - lastGeolocation.x, dy = double(now.y) - lastGeolocation.y;
    // The limit is the square of 0.00001 degrees, about one metre of latitude. A smaller move
    // leaves the reference point where it was, so slow drift still counts once it has added up.
    if (dx * dx + dy * dy < 1e-10) return;
    lastGeolocation = CurrentGeolocation = now;
}

void OffersMap::GetGeolocation(const std::string& searchText, GeolocationCallback callback) {
    if (!isReady_ || !geocoder || IsBlank(searchText) || !callback) return;
    // The reply may arrive after this component is gone; the Ref is tested first, and then the
    // caller is not called at all.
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
    // The factor is twice the mean Earth radius of 6,371,000 metres. One degree of longitude along
    // the equator gives a of about 0.0000762 and a distance of about 111,200 metres.
    return 12'742'000.0 * std::asin(std::sqrt(a));
}

}  // namespace Orvalis::UI::Views::Offers
