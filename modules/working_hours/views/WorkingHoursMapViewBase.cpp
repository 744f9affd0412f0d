/*
 * Ties one view to the store map that the controller owns. Focus requests fetch the map through
 * Map(), which also moves the marker subscription when the map instance has changed. Refresh picks
 * between currentStore and currentLocation, and filter changes, radius changes and picks in the
 * search window end in it or in RefreshStore. WhenMapReady puts work off until the map reports
 * ready. Favorites events are attached in OnEnable and taken off in OnDisable, while DetachFromMap
 * drops both the marker handler and a pending wait.
 */
#include "modules/working_hours/views/WorkingHoursMapViewBase.hpp"

#include <utility>

#include "data/models/RetailerStore.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/ui/RectTransform.hpp"
#include "framework/controls/ButtonControl.hpp"
#include "framework/utilities/ExtensionMethods.hpp"
#include "modules/promotions/controls/PromotionControl.hpp"
#include "modules/working_hours/controller/WorkingHoursController.hpp"
#include "modules/working_hours/favorites/WorkingHoursFavoritesManager.hpp"
#include "modules/working_hours/map/WorkingHoursMap.hpp"
#include "modules/working_hours/windows/WorkingHoursLocationsWindow.hpp"
#include "modules/working_hours/windows/WorkingHoursRetailerStoreDetailsWindow.hpp"
#include "modules/working_hours/windows/WorkingHoursRetailersSearchFilterWindow.hpp"
#include "shell/app/ApplicationController.hpp"
#include "shell/app/Tutorial.hpp"
#include "shell/app/WindowsController.hpp"
#include "shell/modules/Module.hpp"

namespace Orvalis::UI::Views::WorkingHours {

using Favorites = Orvalis::WorkingHours::WorkingHoursFavoritesManager;

namespace {

// With no favorites manager the map still gets a filter, an empty one, so callers need no separate
// case.
std::vector<int> SelectedRetailers() {
    auto* favorites = Favorites::Instance.Get();
    return favorites ? favorites->GetSelectedRetailersFilter() : std::vector<int>{};
}

// Windows are looked up at each tap and not kept, so every caller has to test for null.
template <class W>
W* WindowOf() {
    auto* windows = ApplicationManagement::WindowsController::Instance.Get();
    return windows ? windows->GetWindow<W>() : nullptr;
}

}  // namespace

// Button taps are wired once here and stay wired while the view is disabled, unlike the map and
// favorites events, which follow the enabled state.
void WorkingHoursMapViewBase::Awake() {
    View::Awake();
    if (auto* button = retailersFilterButton.Get())
        button->OnClick().AddListener(this, [this] { OnRetailersFilterButtonClicked(); });
    if (auto* button = SearchButton()) button->OnClick().AddListener(this, [this] { OnSearchButtonClicked(); });
}

void WorkingHoursMapViewBase::OnEnable() {
    View::OnEnable();
    if (WorkingHoursMap* map = Map()) {
        // Map() has already subscribed if this map was new to the view. Removing the handler
        // before adding it keeps one marker tap from calling OnMarkerClicked twice.
        map->OnClickedRetailerStoreMarker.Unsubscribe(this, &WorkingHoursMapViewBase::OnMarkerClicked);
        map->OnClickedRetailerStoreMarker.Subscribe(this, &WorkingHoursMapViewBase::OnMarkerClicked);
        subscribedMap_ = map;
    }
    if (auto* favorites = Favorites::Instance.Get()) {
        // A new filter and a new radius need the same redraw, so both events share one handler.
        // Each is removed before it is added, which leaves one subscription per event however
        // often the view is enabled.
        favorites->OnMapFiltersApplied.Unsubscribe(this, &WorkingHoursMapViewBase::OnFiltersOrRadiusApplied);
        favorites->OnMapFiltersApplied.Subscribe(this, &WorkingHoursMapViewBase::OnFiltersOrRadiusApplied);
        favorites->OnMapRadiusApplied.Unsubscribe(this, &WorkingHoursMapViewBase::OnFiltersOrRadiusApplied);
        favorites->OnMapRadiusApplied.Subscribe(this, &WorkingHoursMapViewBase::OnFiltersOrRadiusApplied);
    }
}

void WorkingHoursMapViewBase::OnDisable() {
    const bool holds = HoldsMap();
    // Handlers and a pending ready wait come off while the map object still exists. A wait dropped
    // here never runs its callback.
    DetachFromMap();
    if (holds)
        if (auto* controller = WorkingHoursController::Instance.Get()) controller->DestroyMap();
    if (auto* favorites = Favorites::Instance.Get()) {
        favorites->OnMapFiltersApplied.Unsubscribe(this, &WorkingHoursMapViewBase::OnFiltersOrRadiusApplied);
        favorites->OnMapRadiusApplied.Unsubscribe(this, &WorkingHoursMapViewBase::OnFiltersOrRadiusApplied);
    }
    // The focus does not survive a disable: until a store or place is set again, Refresh asks for
    // an empty location.
    currentLocation.reset();
    currentStore.reset();
    View::OnDisable();
}

void WorkingHoursMapViewBase::OnDestroy() {
    // Map() can subscribe while the view is disabled, so OnDisable alone does not cover every
    // subscription. With nothing attached this call changes nothing.
    DetachFromMap();
    View::OnDestroy();
}

// Works on the recorded maps and not on Map(), which would fetch a map and subscribe again. The
// two references are separate because a wait belongs to the map it began on, which may differ from
// the one whose taps are heard now.
void WorkingHoursMapViewBase::DetachFromMap() {
    if (WorkingHoursMap* map = subscribedMap_.Get())
        map->OnClickedRetailerStoreMarker.Unsubscribe(this, &WorkingHoursMapViewBase::OnMarkerClicked);
    subscribedMap_ = nullptr;
    if (WorkingHoursMap* map = readyMap_.Get()) map->OnReady.Unsubscribe(readyConnection_);
    readyMap_ = nullptr;
    readyConnection_ = 0;
}

// More than a getter: each call asks the controller for the map under this view's holder and in
// its mode, so merely calling it can take the map from another view. Use HoldsMap to look without
// taking. The result is null without a controller.
WorkingHoursMap* WorkingHoursMapViewBase::Map() {
    auto* controller = WorkingHoursController::Instance.Get();
    if (!controller) return nullptr;
    WorkingHoursMap* map = controller->GetMap(mapHolder.Get(), ShowSundayOnly());
    // A map made or taken over since this view was enabled reports its taps here too.
    if (map && subscribedMap_.Get() != map) {
        // The replaced map may still exist under another owner, and its taps must no longer open
        // details through this view.
        if (WorkingHoursMap* old = subscribedMap_.Get())
            old->OnClickedRetailerStoreMarker.Unsubscribe(this, &WorkingHoursMapViewBase::OnMarkerClicked);
        map->OnClickedRetailerStoreMarker.Unsubscribe(this, &WorkingHoursMapViewBase::OnMarkerClicked);
        map->OnClickedRetailerStoreMarker.Subscribe(this, &WorkingHoursMapViewBase::OnMarkerClicked);
        subscribedMap_ = map;
    }
    return map;
}

bool WorkingHoursMapViewBase::HoldsMap() const {
    auto* controller = WorkingHoursController::Instance.Get();
    // Asks the controller's Map() and not this view's own, which would bring the map here and so
    // spoil the question. A missing controller, map or holder counts as not holding.
    WorkingHoursMap* map = controller ? controller->Map() : nullptr;
    Engine::RectTransform* holder = mapHolder.Get();
    return map && holder && map->Object()->Parent() == holder->Object();
}

void WorkingHoursMapViewBase::ActivateBanner() {
    auto* banner = promotionControl.Get();
    if (!banner) return;
    banner->Object()->SetActive(true);
    auto* controller = WorkingHoursController::Instance.Get();
    // The promotions come from the controller's Data, which may not be there yet. The banner is
    // then active but not filled, and the next call tries again.
    if (!banner->IsInitialized() && controller && controller->Data) banner->Initialize(controller->Data->SpecialPromotions, 0);
}

void WorkingHoursMapViewBase::Refresh() {
    ActivateBanner();
    if (currentStore) {
        // The details flag is false, so a filter or radius change focuses the same store again
        // without opening its details once more.
        RefreshStore(currentStore, false);
        return;
    }
    if (WorkingHoursMap* map = Map()) map->FocusLocation(currentLocation.value_or(""), SelectedRetailers(), MomentToCheck(), !ShowSundayOnly());
}

void WorkingHoursMapViewBase::RefreshStore(StorePointer store, bool openStoreDetails) {
    currentStore = std::move(store);
    // The place text follows the store, so the search window, which is given currentLocation,
    // starts from the store's address. Address "Main St 5", zip code "1010" and city "Wien" give
    // "Main St 5, 1010 Wien". A null store clears both fields and is still passed on to
    // FocusStore.
    if (currentStore)
        currentLocation = currentStore->Address + ", " + currentStore->ZipCode + " " + currentStore->City;
    else
        currentLocation.reset();
    if (WorkingHoursMap* map = Map())
        map->FocusStore(currentStore, SelectedRetailers(), MomentToCheck(), !ShowSundayOnly(), ShowSundayOnly(), openStoreDetails);
}

void WorkingHoursMapViewBase::RefreshLocation(const std::optional<std::string>& location) {
    // Trimming only decides whether the text is blank: three spaces clear the place, while " Graz
    // " is kept with its spaces.
    if (location && !ExtensionMethods::TryTrim(*location).empty())
        currentLocation = location;
    else
        currentLocation.reset();
    Refresh();
}

// With a ready map `then` runs before this method returns; otherwise it runs once, at the map's
// next OnReady. With no map it is dropped and not retried.
void WorkingHoursMapViewBase::WhenMapReady(std::function<void()> then) {
    WorkingHoursMap* map = Map();
    if (!map) return;
    if (map->IsReady) {
        then();
        return;
    }
    // One wait at a time: a later start replaces an earlier one that has not run.
    if (WorkingHoursMap* waiting = readyMap_.Get()) waiting->OnReady.Unsubscribe(readyConnection_);
    readyMap_ = map;
    readyConnection_ = map->OnReady.Subscribe(this, [this, then = std::move(then)] {
        if (WorkingHoursMap* ready = readyMap_.Get()) ready->OnReady.Unsubscribe(readyConnection_);
        // The record of the wait is cleared before `then` runs, so a new wait started inside
        // `then` is not wiped by the old one.
        readyMap_ = nullptr;
        readyConnection_ = 0;
        then();
    });
}

void WorkingHoursMapViewBase::ForceStartMap() {
    // Refresh reads the store and place when it runs, so a focus changed during the wait is the
    // one shown. The plain `this` relies on DetachFromMap removing the wait on disable and
    // destroy.
    WhenMapReady([this] { Refresh(); });
}

void WorkingHoursMapViewBase::ForceChangeGeolocation(const std::string& name, Engine::Vector2 geolocation) {
    // Refresh puts a set store first, so one left here would pull the map back to it at the next
    // filter change.
    currentStore.reset();
    ActivateBanner();
    if (WorkingHoursMap* map = Map())
        map->ForceMoveToGeolocation(name, SelectedRetailers(), MomentToCheck(), !ShowSundayOnly(), geolocation);
}

void WorkingHoursMapViewBase::ResetForcedGeolocation() {
    currentStore.reset();
    if (WorkingHoursMap* map = Map()) map->ResetForcedGeolocation();
}

void WorkingHoursMapViewBase::Onboarding() {
    auto* windows = ApplicationManagement::WindowsController::Instance.Get();
    if (!windows) return;
    // A view without a search button still gets all three steps, the second with a null object.
    auto* search = SearchButton();
    using ApplicationManagement::Tutorial;
    windows->ShowOnboarding("WorkingHoursMapView",
                            {Tutorial("WorkingHours.MapView"),
                             Tutorial("WorkingHours.SearchView", search ? search->Object() : nullptr, 0),
                             Tutorial("WorkingHours.AddToFavorites")},
                            false, {});
}

void WorkingHoursMapViewBase::OnViewOpened() {
    View::OnViewOpened();
    if (auto* module = GetModule(); module && module->ModuleTag() == WorkingHoursController::MODULE_NAME)
        module->ToggleBottomMenu(false);
    // The banner stays hidden until Refresh or ForceChangeGeolocation shows it through
    // ActivateBanner.
    if (auto* banner = promotionControl.Get()) banner->Object()->SetActive(false);
    currentStore.reset();
}

void WorkingHoursMapViewBase::OnFiltersOrRadiusApplied() { Refresh(); }

void WorkingHoursMapViewBase::OnMarkerClicked(StorePointer store) {
    if (auto* details = WindowOf<Windows::WorkingHoursRetailerStoreDetailsWindow>())
        details->Open(std::move(store), ShowSundayOnly(), true);
}

void WorkingHoursMapViewBase::OnRetailersFilterButtonClicked() {
    // Applied filters come back through OnMapFiltersApplied, whose Refresh shows the banner again.
    if (auto* banner = promotionControl.Get()) banner->Object()->SetActive(false);
    if (auto* filter = WindowOf<Windows::WorkingHoursRetailersSearchFilterWindow>()) filter->Open(ShowSundayOnly(), true);
}

void WorkingHoursMapViewBase::OnSearchButtonClicked() {
    auto* window = WindowOf<Windows::WorkingHoursLocationsWindow>();
    if (!window) return;
    // The window keeps these callbacks and may call them after the view is gone, so they hold a
    // Ref and do nothing once it is empty. A store picked here opens with its details, unlike one
    // focused again by Refresh.
    Engine::Ref<WorkingHoursMapViewBase> self(this);
    window->Open(
        currentLocation, ShowSundayOnly(),
        [self](const std::optional<std::string>& location) {
            if (auto* view = self.Get()) view->RefreshLocation(location);
        },
        [self](StorePointer store) {
            if (auto* view = self.Get()) view->RefreshStore(std::move(store), true);
        },
        true);
}

}  // namespace Orvalis::UI::Views::WorkingHours
