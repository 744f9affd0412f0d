/*
 * Waits for the location service to start, takes its position once and passes it on; the
 * subscription made in Awake is dropped in OnDestroy.
 */
#include "modules/promotions/map/PromotionsMap.hpp"

#include <algorithm>
#include <cctype>

#include "engine/core/Log.hpp"
#include "engine/location/LocationService.hpp"
#include "engine/ui/RectTransform.hpp"

namespace Orvalis::UI::Views::Promotions {

void PromotionsMap::Awake() {
    rectTransform_ = GetComponent<Engine::RectTransform>();
    // True for an empty key as well as one of spaces; setup goes on either way.
    if (std::all_of(googleApiKey.begin(), googleApiKey.end(), [](unsigned char c) { return std::isspace(c); }))
        Engine::Log::Warning("Missing Google API Key", Object());
    if (Engine::LocationService* service = locationService.Get())
        initializedConnection_ = service->OnInitialized.Subscribe(this, [this] { StartUserLocationTracking(); });
}

void PromotionsMap::OnDestroy() {
    if (Engine::LocationService* service = locationService.Get()) service->OnInitialized.Unsubscribe(initializedConnection_);
}

void PromotionsMap::StartUserLocationTracking() {
    Engine::LocationService* service = locationService.Get();
    if (!service) return;
    // The flag and the position are both stored before the event, so a listener that reads them
    // from its handler gets the new values.
    isReady_ = true;
    service->SetUpdatePosition(true);
    Engine::GeoCoordinate position = service->CurrentPosition();
    currentGeolocation_ = Engine::Vector2(static_cast<float>(position.longitude), static_cast<float>(position.latitude));
    OnGeolocationChanged.Raise(true, currentGeolocation_);
}

}  // namespace Orvalis::UI::Views::Promotions
