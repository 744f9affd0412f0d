#pragma once
// The filter bar above the promotions list: the product search bar and the distance filter's
// position. A search submit applies the filters. With the distance filter on, the bar gets the
// user's position from the hidden location map and settles it through
// OnRangeFilterEnabledStateOrUserGeolocationChanged; when no position has come 9 seconds after
// asking, the user is told the location is unavailable and the list goes on without it until a
// position comes.
#include <optional>
#include <string>

#include "engine/core/Event.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Routine.hpp"
#include "framework/controls/Control.hpp"

namespace Engine {
class RectTransform;
}
namespace Orvalis::Controls {
class SearchFilterButton;
}
namespace Orvalis::UI::Controls {
class SearchBarControl;
}

namespace Orvalis::UI::Views::Promotions {

class PromotionsMap;

class HomeViewSearchFiltersControl : public Nimbrel::UI::Controls::Control {
public:
    static constexpr float LOCATION_TIMEOUT = 9.0f;  // seconds of scaled time

    // Set on the screen resource.
    Engine::Ref<Orvalis::Controls::SearchFilterButton> userRadiusFilterButton;
    Engine::Ref<Engine::RectTransform> mapHolder;
    Engine::Ref<Orvalis::UI::Controls::SearchBarControl> searchBar;

    // (distance filter on, position), whenever the filter's state or position is settled.
    Engine::Event<bool, Engine::Vector2> OnRangeFilterEnabledStateOrUserGeolocationChanged;

    // x longitude, y latitude; (0, 0) until a position comes and after the filter is off.
    Engine::Vector2 UserGeolocation() const { return userGeolocation_; }
    // False until the first settlement, then true for good.
    bool IsRangeFilterReady() const { return isRangeFilterReady_; }
    // UserGeolocation holds a position of the current map.
    bool HasUserGeolocation() const { return hasUserGeolocation_; }
    // The filter is on and its position neither came nor timed out.
    bool IsWaitingForUserGeolocation() const;

    Orvalis::UI::Controls::SearchBarControl* SearchBar() const { return searchBar.Get(); }
    std::string SearchText() const;

    void EnableRadius(bool state);

    // Component
    void Start() override;
    void Update() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void EnableRadius_OnComplete(bool fromMap, Engine::Vector2 position);
    void OnSearchSubmit(const std::string& text);

    Engine::Vector2 userGeolocation_;
    bool isRangeFilterReady_ = false;
    bool hasUserGeolocation_ = false;
    bool locationTimedOut_ = false;
    std::optional<double> locationDeadline_;  // scaled time by which a position must come
    Engine::Ref<PromotionsMap> listenedMap_;
    Engine::Connection mapConnection_ = 0;
    Engine::Connection submitConnection_ = 0;
};

}  // namespace Orvalis::UI::Views::Promotions
