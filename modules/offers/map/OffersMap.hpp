#pragma once
// The user's position (from the device location service it is given, followed while tracking)
// and address lookup for the offers module, through a geocoding service it is given, with the
// distance between two places. No offers screen uses it yet.
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Component.hpp"
#include "engine/core/Event.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Ref.hpp"
#include "modules/offers/map/IGeocoder.hpp"

namespace Engine {
class LocationService;
}

namespace Orvalis::UI::Views::Offers {

class OffersMap : public Engine::Component {
public:
    using GeolocationCallback = std::function<void(bool found, const std::string& address, Engine::Vector2 location)>;

    // Set on the resource: the map web service's key (configuration) and the service itself.
    std::string googleApiKey;
    std::shared_ptr<IGeocoder> geocoder;
    // The device location service; the component is ready once it has a first position.
    Engine::Ref<Engine::LocationService> locationService;

    bool IsReady() const { return isReady_; }
    Engine::Event<> OnReady;
    bool IsUserLocationTracking() const { return isUserLocationTracking_; }
    // x longitude, y latitude; the zero point until known.
    Engine::Vector2 lastGeolocation{0, 0};
    Engine::Vector2 CurrentGeolocation{0, 0};

    // Follows the device's position: both points take the service's position now, and later
    // ones that moved (squared difference at least 1e-10). Nothing when already tracking.
    void StartUserLocationTracking();
    // Stops following; nothing when not tracking.
    void StopUserLocationTracking();

    // Looks `searchText` (trimmed, then ", Croatia") up; without a result (false, "", (0, 0)).
    // Nothing is asked while not ready or for a blank text.
    void GetGeolocation(const std::string& searchText, GeolocationCallback callback);

    // Great-circle distance in metres by the haversine formula.
    static double GetDistance(double lng1, double lat1, double lng2, double lat2);

    // Component
    void Awake() override;
    void OnDestroy() override;

private:
    void OnLocationInitialized();
    void OnLocationChanged();

    bool isReady_ = false;
    bool isUserLocationTracking_ = false;
    bool listeningForReady_ = false;
};

}  // namespace Orvalis::UI::Views::Offers
