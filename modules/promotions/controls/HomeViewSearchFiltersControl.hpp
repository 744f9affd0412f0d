#pragma once
// The filter bar above the promotions list: the product search bar, a sideways scrolling row of
// filter buttons (days, retailers, categories, sort by sale, distance, reset) and a day panel
// that unfolds under the row with one toggle per day of the coming week, today first. The
// buttons show which filters are in force; every choice is written into the promotion filters
// and applied, and the first use of each control shows its hint once.
//
// With the distance filter on, the bar gets the user's position from the hidden location map
// and settles it through OnRangeFilterEnabledStateOrUserGeolocationChanged. Each switch-on
// waits for the new map afresh: until it reports (or 9 seconds pass, after which the user is
// told the location is unavailable) the list does not load with a stale or (0, 0) position.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "data/models/Day.hpp"
#include "engine/core/Event.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Routine.hpp"
#include "engine/json/DateTime.hpp"
#include "framework/controls/Control.hpp"

namespace Engine {
class CanvasGroup;
class LayoutElement;
class RectTransform;
class SceneObject;
}  // namespace Engine
namespace Nimbrel::UI::Controls {
class ButtonControl;
class ToggleControl;
}  // namespace Nimbrel::UI::Controls
namespace Orvalis::Controls {
class ScrollViewControl;
class SearchFilterButton;
}  // namespace Orvalis::Controls
namespace Orvalis::UI::Controls {
class SearchBarControl;
}

namespace Orvalis::UI::Views::Promotions {

class PromotionsMap;

class HomeViewSearchFiltersControl : public Nimbrel::UI::Controls::Control {
public:
    using ToggleBuilder = std::function<Nimbrel::UI::Controls::ToggleControl*(Engine::SceneObject* parent)>;

    static constexpr float LOCATION_TIMEOUT = 9.0f;  // seconds of scaled time
    static constexpr float RESET_LOCK = 2.0f;        // seconds of scaled time
    static constexpr const char* MODULE_TAG = "promotions_module";

    // Set on the screen resource.
    Engine::Ref<Orvalis::Controls::SearchFilterButton> daySearchFilterButton;
    Engine::Ref<Orvalis::Controls::SearchFilterButton> retailerSearchFilterButton;
    Engine::Ref<Orvalis::Controls::SearchFilterButton> productCategorySearchFilterButton;
    Engine::Ref<Orvalis::Controls::SearchFilterButton> clearAllFiltersButton;
    Engine::Ref<Orvalis::Controls::SearchFilterButton> userRadiusFilterButton;
    Engine::Ref<Orvalis::Controls::SearchFilterButton> sortButton;
    Engine::Ref<Engine::RectTransform> mapHolder;
    Engine::Ref<Orvalis::Controls::ScrollViewControl> filtersScroll;
    Engine::Ref<Nimbrel::UI::Controls::ButtonControl> filtersScrollLeftArrowButton;
    Engine::Ref<Nimbrel::UI::Controls::ButtonControl> filtersScrollRightArrowButton;
    Engine::Ref<Engine::SceneObject> inlineFilterRoot;
    Engine::Ref<Engine::LayoutElement> layoutElement;
    float collapsedHeight = 320;
    float expandedHeight = 452;
    float expandDuration = 0.1f;
    Engine::Ref<Nimbrel::UI::Controls::ToggleControl> inlineSelectAllToggle;
    Engine::Ref<Nimbrel::UI::Controls::ToggleControl> inlineToggleTemplate;
    // Makes one more day toggle like the template under the given parent (the screen's builder).
    ToggleBuilder inlineToggleTemplateBuilder;
    Engine::Ref<Engine::CanvasGroup> inlineGroup;
    Engine::Ref<Orvalis::Controls::ScrollViewControl> inlineScrollView;
    Engine::Ref<Engine::SceneObject> inlineScrollViewHorizontalScrollBar;
    Engine::Ref<Orvalis::UI::Controls::SearchBarControl> searchBar;

    // Where "today" comes from; the system clock when unset.
    static inline std::function<Engine::DateTime()> clock;

    // (distance filter on, position), whenever the filter's state or position is settled.
    Engine::Event<bool, Engine::Vector2> OnRangeFilterEnabledStateOrUserGeolocationChanged;

    // x longitude, y latitude; (0, 0) until a position comes and after the filter is off.
    Engine::Vector2 UserGeolocation() const { return userGeolocation_; }
    // False until a settlement; cleared again each time the filter is switched on, so that the
    // list waits for the new map as it did at first use.
    bool IsRangeFilterReady() const { return isRangeFilterReady_; }
    // UserGeolocation holds a position of the current map.
    bool HasUserGeolocation() const { return hasUserGeolocation_; }
    // The filter is on and its position neither came nor timed out.
    bool IsWaitingForUserGeolocation() const;

    Orvalis::UI::Controls::SearchBarControl* SearchBar() const { return searchBar.Get(); }
    std::string SearchText() const;

    // The push-message handler sets sorting this way and submits a search afterwards: nothing
    // is applied here.
    void OverrideEnableSort();
    void OverrideDisableSort();

    // Position i holds the element at (w + i) mod n, w being today's weekday (Sunday 0).
    static std::vector<Database::Models::Day> SortDays(const std::vector<Database::Models::Day>& days);
    static std::vector<Database::Models::Day> SortDays(const std::vector<Database::Models::Day>& days,
                                                       Engine::DayOfWeek today);
    void SendDaysEvent();
    void EnableRadius(bool state);

    // The handlers of the buttons (wired at creation).
    void OnDayButtonClicked();
    void OnRetailerButtonClicked();
    void OnCategoryButtonClicked();
    void OnSortButtonClicked();
    void OnResetButtonClicked();
    void OnRadiusButtonClicked();

    // Unfolds the day panel (nothing when unfolded or unfolding) or folds it.
    void Expand();
    void CollapseInlineFilter();
    // Rebuilds the day strip from the stored day filters.
    void Refresh();

    bool IsExpanded() const { return isExpanded; }
    bool IsAnimating() const { return static_cast<bool>(inlineResizeRoutine); }
    float CurrentHeight() const;
    const std::vector<Engine::Ref<Nimbrel::UI::Controls::ToggleControl>>& InlineToggles() const { return inlineToggles; }
    const std::vector<Database::Models::Day>& Days() const { return days; }

    // Component
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void EnableRadius_OnComplete(bool fromMap, Engine::Vector2 position);
    void OnSearchSubmit(const std::string& text);
    void RefreshButtonStates();
    void ApplyArrowRule(float position);
    void ShowHint(const std::string& id, Engine::SceneObject* context);
    void SetHeight(float height);
    void StartResize(bool show, float height, float alpha);
    Engine::Routine InlineResizeRoutine(bool show, float height, float alpha);
    Engine::Routine ToggleRoutine(bool apply);
    Engine::Routine SelectAllRoutine();
    Engine::Routine ResetLockRoutine();
    void OnSelectAllChanged(bool isOn);
    void DestroyDayToggles();

    bool isExpanded = false;
    std::vector<Engine::Ref<Nimbrel::UI::Controls::ToggleControl>> inlineToggles;
    std::vector<Database::Models::Day> days;
    Engine::RoutineHandle inlineResizeRoutine;

    Engine::Vector2 userGeolocation_;
    bool isRangeFilterReady_ = false;
    bool hasUserGeolocation_ = false;
    bool locationTimedOut_ = false;
    std::optional<double> locationDeadline_;  // scaled time by which a position must come
    Engine::Ref<PromotionsMap> listenedMap_;
    Engine::Connection mapConnection_ = 0;
    Engine::Connection submitConnection_ = 0;
    Engine::Connection localeConnection_ = 0;
    Engine::Connection filtersConnection_ = 0;
};

}  // namespace Orvalis::UI::Views::Promotions
