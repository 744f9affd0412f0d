#pragma once
// The filter bar above the offer list: the search field, whose submit applies the filters, and
// the radius filter, which finds the user's position through the hidden location map of the
// offers controller and reports the radius state and position to the list.
#include <string>

#include "engine/core/Event.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Ref.hpp"
#include "framework/controls/Control.hpp"

namespace Engine {
class RectTransform;
class SceneObject;
}  // namespace Engine
namespace Orvalis::Controls {
class SearchFilterButton;
}
namespace Orvalis::UI::Views::Promotions {
class PromotionsMap;
}

namespace Orvalis::UI::Controls {

class SearchBarControl;

class OfferListFiltersControl : public Nimbrel::UI::Controls::Control {
public:
    // Set on the screen resource.
    Engine::Ref<Orvalis::Controls::SearchFilterButton> radiusFilterButton;
    Engine::Ref<Engine::RectTransform> mapHolder;  // where the hidden map goes
    Engine::Ref<SearchBarControl> searchBar;

    // (radius on, position): raised at every report.
    Engine::Event<bool, Engine::Vector2> OnRangeFilterEnabledStateOrUserGeolocationChanged;

    // The position of the last report (x longitude, y latitude); zero before any.
    Engine::Vector2 UserGeolocation() const { return userGeolocation; }
    // Set at the first report, never cleared.
    bool IsRangeFilterReady() const { return isRangeFilterReady; }
    SearchBarControl* SearchBar() const { return searchBar.Get(); }
    Engine::SceneObject* RadiusFilterButtonObject() const;
    // The search field's text, empty without a field.
    std::string SearchText() const;

    // Applies the stored radius flag (EnableRadius with it).
    void RefreshRadius();
    // Stores the flag, logs it, and reports: at once when off (zero position) or when the map
    // already knows the position, else when the map learns it.
    void EnableRadius(bool state);
    // A radius button press when the radius filter is on; nothing otherwise.
    void OverrideDisableRadiusFilter();
    void OnRadiusButtonClicked();

    // Component
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnSearchSubmitted(std::string text);
    void OnSearchFiltersApplied();
    void OnMapGeolocationChanged(bool located, Engine::Vector2 position);
    void Report(Engine::Vector2 position);
    void RefreshButtons();

    Engine::Vector2 userGeolocation;
    bool isRangeFilterReady = false;
    Engine::Ref<Views::Promotions::PromotionsMap> listenedMap_;
};

}  // namespace Orvalis::UI::Controls
