#pragma once
// The filter bar above the offer list: a scrolling row of six filter buttons (assortments,
// radius, sort by sale, reset, retailers, expiring soon) with its arrows, and the search field.
// It changes the filters of the offers favourites manager, opens the two filter windows, shows
// each button active while its filter narrows the list, and finds the user's position for the
// radius filter through the offers controller's hidden map, reporting radius state and position
// to the list.
#include <string>

#include "engine/core/Event.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Routine.hpp"
#include "framework/controls/Control.hpp"

namespace Engine {
class RectTransform;
class SceneObject;
}  // namespace Engine
namespace Nimbrel::UI::Controls {
class ButtonControl;
}
namespace Orvalis::Controls {
class ScrollViewControl;
class SearchFilterButton;
}
namespace Orvalis::UI::Views::Promotions {
class PromotionsMap;
}

namespace Orvalis::UI::Controls {

class SearchBarControl;

class OfferListFiltersControl : public Nimbrel::UI::Controls::Control {
public:
    static constexpr float RESET_LOCK = 2.0f;  // seconds the reset button rests after a press

    // Set on the screen resource.
    Engine::Ref<Orvalis::Controls::SearchFilterButton> assortmentFilterButton;
    Engine::Ref<Orvalis::Controls::SearchFilterButton> radiusFilterButton;
    Engine::Ref<Orvalis::Controls::SearchFilterButton> sortBySalePercentageFilterButton;
    Engine::Ref<Orvalis::Controls::SearchFilterButton> resetFiltersButton;
    Engine::Ref<Orvalis::Controls::SearchFilterButton> retailerFilterButton;
    Engine::Ref<Orvalis::Controls::SearchFilterButton> expiresSoonFilterButton;
    Engine::Ref<Engine::RectTransform> mapHolder;  // where the hidden map goes
    Engine::Ref<Orvalis::Controls::ScrollViewControl> filtersScroll;  // the row of buttons
    Engine::Ref<Nimbrel::UI::Controls::ButtonControl> filtersScrollLeftArrowButton;
    Engine::Ref<Nimbrel::UI::Controls::ButtonControl> filtersScrollRightArrowButton;
    Engine::Ref<SearchBarControl> searchBar;

    // (radius on, position): raised at every report.
    Engine::Event<bool, Engine::Vector2> OnRangeFilterEnabledStateOrUserGeolocationChanged;

    // The position of the last report (x longitude, y latitude); zero before any.
    Engine::Vector2 UserGeolocation() const { return userGeolocation; }
    // Set at a report; cleared when the radius is switched on, until the map reports.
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

    // The six buttons' handlers.
    void OnAssortmentButtonClicked();
    void OnRadiusButtonClicked();
    void OnSortBySalePercentageButtonClicked();
    void OnResetButtonClicked();
    void OnRetailerButtonClicked();
    void OnExpiresSoonButtonClicked();

    // Component
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

private:
    void OnSearchSubmitted(std::string text);
    void OnSearchFiltersApplied();
    void OnMapGeolocationChanged(bool located, Engine::Vector2 position);
    void Report(Engine::Vector2 position);
    void RefreshButtons();
    void UpdateArrows(float position);
    void ShowTutorial(const char* id, const char* step, Orvalis::Controls::SearchFilterButton* anchor);
    Engine::Routine ResetLock();

    Engine::Vector2 userGeolocation;
    bool isRangeFilterReady = false;
    Engine::Ref<Views::Promotions::PromotionsMap> listenedMap_;
    Engine::RoutineHandle resetLock_;
};

}  // namespace Orvalis::UI::Controls
