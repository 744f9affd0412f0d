#pragma once
// The hidden location map of the distance filters: it learns the device position once, when
// its location service reports that it has started, and announces it once. It is never shown;
// later movements of the device are not forwarded. A listener that subscribes afterwards reads
// IsReady and CurrentGeolocation instead.
#include <string>

#include "engine/core/Component.hpp"
#include "engine/core/Event.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Ref.hpp"

namespace Engine {
class LocationService;
class RectTransform;
}  // namespace Engine

namespace Orvalis::UI::Views::Promotions {

class PromotionsMap : public Engine::Component {
public:
    // Set on the screen resource.
    std::string googleApiKey;  // configuration; blank is only logged
    Engine::Ref<Engine::LocationService> locationService;

    // (true, position) when tracking starts: x longitude, y latitude.
    Engine::Event<bool, Engine::Vector2> OnGeolocationChanged;

    Engine::RectTransform* RectTransform() const { return rectTransform_.Get(); }
    Engine::Vector2 CurrentGeolocation() const { return currentGeolocation_; }
    bool IsReady() const { return isReady_; }

    // Component
    void Awake() override;
    void OnDestroy() override;

private:
    void StartUserLocationTracking();

    Engine::Ref<Engine::RectTransform> rectTransform_;
    Engine::Vector2 currentGeolocation_;
    bool isReady_ = false;
    Engine::Connection initializedConnection_ = 0;
};

}  // namespace Orvalis::UI::Views::Promotions
