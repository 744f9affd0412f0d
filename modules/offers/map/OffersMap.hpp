#pragma once
// Address lookup and distances for the offers module, through a geocoding service it is given.
// No offers screen uses it yet.
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Component.hpp"
#include "engine/core/Event.hpp"
#include "engine/core/Math.hpp"
#include "modules/offers/map/IGeocoder.hpp"

namespace Orvalis::UI::Views::Offers {

class OffersMap : public Engine::Component {
public:
    using GeolocationCallback = std::function<void(bool found, const std::string& address, Engine::Vector2 location)>;

    // Set on the resource: the map web service's key (configuration) and the service itself.
    std::string googleApiKey;
    std::shared_ptr<IGeocoder> geocoder;

    bool IsReady() const { return isReady_; }
    Engine::Event<> OnReady;
    Engine::Vector2 CurrentGeolocation{0, 0};

    // Looks `searchText` (trimmed, then ", Croatia") up; without a result (false, "", (0, 0)).
    // Nothing is asked while not ready or for a blank text.
    void GetGeolocation(const std::string& searchText, GeolocationCallback callback);

    // Great-circle distance in metres by the haversine formula.
    static double GetDistance(double lng1, double lat1, double lng2, double lat2);

    // Component
    void Awake() override;

private:
    bool isReady_ = false;
};

}  // namespace Orvalis::UI::Views::Offers
