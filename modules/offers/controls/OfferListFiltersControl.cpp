/*
 * Turns presses in the filter bar into changes of the filters held by OffersFavoritesManager, and
 * redraws the buttons from that state when the manager announces that filters were applied. The
 * sort and expiring-soon handlers flip a flag and then apply; the assortment and retailer handlers
 * open a window instead. The radius filter takes its own path: EnableRadius stores the flag, gets
 * a map from OffersController and waits for its position, and Report passes the result to
 * listeners. IsRangeFilterReady tells whether that result is in yet.
 */
#include "modules/offers/controls/OfferListFiltersControl.hpp"

#include "data/analytics/AnalyticsEvent.hpp"
#include "engine/core/Player.hpp"
#include "engine/ui/RectTransform.hpp"
#include "framework/controls/ButtonControl.hpp"
#include "framework/controls/ScrollViewControl.hpp"
#include "framework/controls/SearchFilterButton.hpp"
#include "modules/offers/controller/OffersController.hpp"
#include "modules/offers/favorites/OffersFavoritesManager.hpp"
#include "modules/offers/views/OffersHomeView_ListOffers.hpp"
#include "modules/offers/windows/AssortmentFilterWindow.hpp"
#include "modules/offers/windows/OffersRetailersFilterWindow.hpp"
#include "modules/promotions/map/PromotionsMap.hpp"
#include "shell/app/ApplicationController.hpp"
#include "shell/app/WindowsController.hpp"
#include "shell/controls/SearchBarControl.hpp"
#include "shell/onboarding/OnboardingManagerSingleton.hpp"

namespace Orvalis::UI::Controls {

using User::OffersFavoritesManager;
using Views::Offers::OffersController;
using Views::Promotions::PromotionsMap;

namespace {

std::string ModuleTag() {
    auto* app = ApplicationManagement::ApplicationController::Instance.Get();
    return app ? app->CurrentModuleTag() : "root";
}

}  // namespace

void OfferListFiltersControl::Awake() {
    Control::Awake();
    // Binds a button to a member function, and skips a button that is not set.
    auto listen = [this](const Engine::Ref<Orvalis::Controls::SearchFilterButton>& button,
                         void (OfferListFiltersControl::*handler)()) {
        if (auto* b = button.Get()) b->OnClick().AddListener(this, [this, handler] { (this->*handler)(); });
    };
    listen(assortmentFilterButton, &OfferListFiltersControl::OnAssortmentButtonClicked);
    listen(radiusFilterButton, &OfferListFiltersControl::OnRadiusButtonClicked);
    listen(sortBySalePercentageFilterButton, &OfferListFiltersControl::OnSortBySalePercentageButtonClicked);
    listen(resetFiltersButton, &OfferListFiltersControl::OnResetButtonClicked);
    listen(retailerFilterButton, &OfferListFiltersControl::OnRetailerButtonClicked);
    listen(expiresSoonFilterButton, &OfferListFiltersControl::OnExpiresSoonButtonClicked);
}

// The start position is set before the listener is added, so the arrows are updated by hand below.
// That call also covers a bar without a scroll view.
void OfferListFiltersControl::Start() {
    auto* scroll = filtersScroll.Get();
    if (scroll) {
        scroll->SetHorizontalNormalizedPosition(0);
        scroll->OnValueChanged().AddListener(this, [this](Engine::Vector2 position) { UpdateArrows(position.x); });
    }
    UpdateArrows(0);
    // The arrows jump to the ends of the row, 0 for left and 1 for right, rather than moving by a
    // step.
    if (auto* left = filtersScrollLeftArrowButton.Get()) left->OnClick().AddListener(this, [this] {
        if (auto* row = filtersScroll.Get()) row->SetHorizontalNormalizedPosition(0);
    });
    if (auto* right = filtersScrollRightArrowButton.Get()) right->OnClick().AddListener(this, [this] {
        if (auto* row = filtersScroll.Get()) row->SetHorizontalNormalizedPosition(1);
    });
}

// An arrow is hidden near the end it points to. At 0 only the right arrow shows, at 0.5 both do,
// and at 0.95 only the left. Exactly 0.1 already shows the left arrow, and exactly 0.9 already
// hides the right one.
void OfferListFiltersControl::UpdateArrows(float position) {
    if (auto* left = filtersScrollLeftArrowButton.Get()) left->Object()->SetActive(position >= 0.1f);
    if (auto* right = filtersScrollRightArrowButton.Get()) right->Object()->SetActive(position < 0.9f);
}

// Unsubscribing before subscribing keeps one subscription per event, even if the bar is enabled
// twice in a row. The buttons are redrawn because the filters may have changed while the bar was
// not listening.
void OfferListFiltersControl::OnEnable() {
    if (auto* favorites = OffersFavoritesManager::Instance.Get()) {
        favorites->OnSearchFiltersApplied.Unsubscribe(this, &OfferListFiltersControl::OnSearchFiltersApplied);
        favorites->OnSearchFiltersApplied.Subscribe(this, &OfferListFiltersControl::OnSearchFiltersApplied);
    }
    if (SearchBarControl* bar = searchBar.Get()) {
        bar->OnSubmit.Unsubscribe(this, &OfferListFiltersControl::OnSearchSubmitted);
        bar->OnSubmit.Subscribe(this, &OfferListFiltersControl::OnSearchSubmitted);
    }
    RefreshButtons();
    // Lifts a lock that a reset press may have left on the button before the bar was disabled.
    if (auto* reset = resetFiltersButton.Get()) reset->SetInteractable(true);
}

void OfferListFiltersControl::OnDisable() {
    if (auto* favorites = OffersFavoritesManager::Instance.Get())
        favorites->OnSearchFiltersApplied.Unsubscribe(this, &OfferListFiltersControl::OnSearchFiltersApplied);
    if (SearchBarControl* bar = searchBar.Get())
        bar->OnSubmit.Unsubscribe(this, &OfferListFiltersControl::OnSearchSubmitted);
}

Engine::SceneObject* OfferListFiltersControl::RadiusFilterButtonObject() const {
    auto* button = radiusFilterButton.Get();
    return button ? button->Object() : nullptr;
}

std::string OfferListFiltersControl::SearchText() const {
    SearchBarControl* bar = searchBar.Get();
    return bar ? bar->Text() : std::string();
}

// The submitted text is not used here; code that needs it can read the field through SearchText.
void OfferListFiltersControl::OnSearchSubmitted(std::string) {
    if (auto* favorites = OffersFavoritesManager::Instance.Get()) favorites->ApplySearchFilters();
}

void OfferListFiltersControl::OnSearchFiltersApplied() { RefreshButtons(); }

// Without a manager all five buttons show as inactive. The reset button is left out because it
// stands for no filter of its own.
void OfferListFiltersControl::RefreshButtons() {
    auto* favorites = OffersFavoritesManager::Instance.Get();
    auto set = [](const Engine::Ref<Orvalis::Controls::SearchFilterButton>& button, bool active) {
        if (auto* b = button.Get()) b->SetActive(active);
    };
    set(assortmentFilterButton, favorites && favorites->IsAnyAssortmentHidden());
    set(radiusFilterButton, favorites && favorites->Offers_RadiusFilter);
    set(sortBySalePercentageFilterButton, favorites && favorites->Offers_SortBySalePercentageFilter);
    set(retailerFilterButton, favorites && favorites->IsAnyRetailerHidden());
    set(expiresSoonFilterButton, favorites && favorites->Offers_ExpiresSoonFilter);
}

// Does nothing without a windows controller. A missing button gives a null anchor, and the
// tutorial is still requested.
void OfferListFiltersControl::ShowTutorial(const char* id, const char* step,
                                           Orvalis::Controls::SearchFilterButton* anchor) {
    if (auto* windows = ApplicationManagement::WindowsController::Instance.Get())
        windows->ShowOnboarding(id, {ApplicationManagement::Tutorial(step, anchor ? anchor->Object() : nullptr, 0)},
                                false, {});
}

// The tutorial is requested after the window is opened, and also when no window was found.
void OfferListFiltersControl::OnAssortmentButtonClicked() {
    EventLogging::AnalyticsEvent::Log(ModuleTag(), "search_filter_categories", "open");
    auto* windows = ApplicationManagement::WindowsController::Instance.Get();
    if (auto* window = windows ? windows->GetWindow<Windows::AssortmentFilterWindow>() : nullptr) window->Open(true);
    ShowTutorial("OffersAssortmentFilter", "Offers.AssortmentFilter", assortmentFilterButton.Get());
}

void OfferListFiltersControl::OnSortBySalePercentageButtonClicked() {
    auto* favorites = OffersFavoritesManager::Instance.Get();
    // The old state is kept because the log entry and the new value both derive from it. If
    // sorting was off, "enable" is logged and true is stored. Without a manager the press is
    // logged as "enable" but changes nothing.
    const bool wasOn = favorites && favorites->Offers_SortBySalePercentageFilter;
    EventLogging::AnalyticsEvent::Log(ModuleTag(), "search_filter_sort", wasOn ? "disable" : "enable");
    if (favorites) {
        favorites->EnableSortBySalePercentage(!wasOn);
        favorites->ApplySearchFilters();
    }
    ShowTutorial("OffersSortBySalePercentage", "Offers.SortBySalePercentage", sortBySalePercentageFilterButton.Get());
}

void OfferListFiltersControl::OnResetButtonClicked() {
    auto* reset = resetFiltersButton.Get();
    // Ignores calls during the rest period. A bar without a reset button passes this test and
    // clears the filters with no lock.
    if (reset && !reset->Interactable()) return;
    EventLogging::AnalyticsEvent::Log(ModuleTag(), "search_filter_reset", "click");
    if (reset) {
        reset->SetInteractable(false);
        // An earlier lock may still be counting, since OnEnable frees the button without stopping
        // it. With a press at 0 s, a re-enable at 1 s and a press at 1.5 s, the old routine would
        // free the button at 2 s instead of 3.5 s.
        if (resetLock_.IsRunning()) StopRoutine(resetLock_);
        resetLock_ = StartRoutine(ResetLock(), "ResetLock");
    }
    // The text is cleared before the filters are applied, so the old search words are gone by the
    // time the list is filtered again.
    if (SearchBarControl* bar = searchBar.Get()) bar->ClearText();
    // The map and its position stay: turning the radius on again reports at once.
    if (auto* favorites = OffersFavoritesManager::Instance.Get()) favorites->ClearAndApplySearchFilters();
    ShowTutorial("OffersResetFilters", "Offers.ResetFilters", reset);
}

Engine::Routine OfferListFiltersControl::ResetLock() {
    co_await Engine::WaitSeconds(RESET_LOCK);
    // The button is looked up again after the wait, since it may no longer be there.
    if (auto* reset = resetFiltersButton.Get()) reset->SetInteractable(true);
}

void OfferListFiltersControl::OnRetailerButtonClicked() {
    EventLogging::AnalyticsEvent::Log(ModuleTag(), "search_filter_retailers", "open");
    Engine::Player* player = Engine::Player::Current();
    auto* list = player ? player->FindObjectOfType<Views::Offers::OffersHomeView_ListOffers>() : nullptr;
    auto* windows = ApplicationManagement::WindowsController::Instance.Get();
    if (auto* window = windows ? windows->GetWindow<Windows::OffersRetailersFilterWindow>() : nullptr) {
        // Passes on the kind flags of the offer list found in the scene, so the window can match
        // what that list shows. Without a list all four are passed as unset.
        if (list) window->Open(list->IsTopOffer, list->IsShoppingCenter, list->IsStore, list->IsOnlineStore);
        else window->Open(std::nullopt, std::nullopt, std::nullopt, std::nullopt);
    }
    ShowTutorial("OffersRetailers", "Offers.Retailers", retailerFilterButton.Get());
}

void OfferListFiltersControl::OnExpiresSoonButtonClicked() {
    auto* favorites = OffersFavoritesManager::Instance.Get();
    // Works like the sort handler: the old state is read first, then inverted for both the log and
    // the manager.
    const bool wasOn = favorites && favorites->Offers_ExpiresSoonFilter;
    EventLogging::AnalyticsEvent::Log(ModuleTag(), "search_filter_expires_soon", wasOn ? "disable" : "enable");
    if (favorites) {
        favorites->EnableExpiresSoon(!wasOn);
        favorites->ApplySearchFilters();
    }
    ShowTutorial("OffersExpiresSoon", "Offers.ExpiresSoon", expiresSoonFilterButton.Get());
}

// A missing manager counts as radius off. This goes through the full EnableRadius path, so it logs
// and reports even when the flag does not change, but it does not ask for the location permission
// as a button press does.
void OfferListFiltersControl::RefreshRadius() {
    auto* favorites = OffersFavoritesManager::Instance.Get();
    EnableRadius(favorites ? favorites->Offers_RadiusFilter : false);
}

void OfferListFiltersControl::OnRadiusButtonClicked() {
    auto* favorites = OffersFavoritesManager::Instance.Get();
    // Inverts the stored flag; without a manager the filter counts as off, so the press asks for
    // it to be on.
    EnableRadius(!(favorites && favorites->Offers_RadiusFilter));
    PermissionOnboarding::OnboardingManagerSingleton::Request(
        PermissionOnboarding::Enums::SlideGalleryType::LocationPermission,
        PermissionOnboarding::Enums::SlideGalleryModuleType::OffersModule);
}

// The flag is known to be on here, so the toggle in the button handler can only turn it off.
void OfferListFiltersControl::OverrideDisableRadiusFilter() {
    auto* favorites = OffersFavoritesManager::Instance.Get();
    if (favorites && favorites->Offers_RadiusFilter) OnRadiusButtonClicked();
}

// The flag must be stored before anything is reported, because Report reads it back from the
// manager instead of taking it as an argument.
void OfferListFiltersControl::EnableRadius(bool state) {
    if (auto* favorites = OffersFavoritesManager::Instance.Get()) favorites->Offers_RadiusFilter = state;
    if (auto* button = radiusFilterButton.Get()) button->SetActive(state);
    EventLogging::AnalyticsEvent::Log(ModuleTag(), "search_filter_radius", state ? "enable" : "disable");
    OffersController* controller = OffersController::Instance.Get();
    // Switching off needs no position, so the report goes out at once with zero and the bar counts
    // as ready again. The map is let go as well, and the next switch-on asks the controller for
    // one anew.
    if (!state) {
        if (controller) controller->DestroyMap();
        listenedMap_ = nullptr;
        Report(Engine::Vector2::Zero());
        return;
    }
    // Until this map reports, no list loads with the radius on an earlier position.
    isRangeFilterReady = false;
    PromotionsMap* map = controller ? controller->GetMap(mapHolder.Get()) : nullptr;
    // Without a map nothing is reported, and IsRangeFilterReady stays false until a later report.
    if (!map) return;
    // Switching on again while the same map is still being waited for must not subscribe twice, or
    // one announcement would be handled twice.
    if (listenedMap_.Get() != map) {
        map->OnGeolocationChanged.Subscribe(this, &OfferListFiltersControl::OnMapGeolocationChanged);
        listenedMap_ = map;
    }
    // A map that already knows its position is not waited for; its current position is reported
    // right away.
    if (map->IsReady()) Report(map->CurrentGeolocation());
}

void OfferListFiltersControl::OnMapGeolocationChanged(bool, Engine::Vector2 position) {
    // The map announces its position once; it may be a map this bar has since let go.
    PromotionsMap* map = listenedMap_.Get();
    if (map) map->OnGeolocationChanged.Unsubscribe(this, &OfferListFiltersControl::OnMapGeolocationChanged);
    listenedMap_ = nullptr;
    auto* favorites = OffersFavoritesManager::Instance.Get();
    // A position that arrives after the radius was switched off is dropped, because the zero
    // report for the off state has already gone out.
    if (!favorites || !favorites->Offers_RadiusFilter) return;
    Report(position);
}

// Both fields are set before the event is raised, so a listener that calls UserGeolocation or
// IsRangeFilterReady from its handler sees the new values. Without a manager the radius is
// announced as off.
void OfferListFiltersControl::Report(Engine::Vector2 position) {
    userGeolocation = position;
    isRangeFilterReady = true;
    auto* favorites = OffersFavoritesManager::Instance.Get();
    OnRangeFilterEnabledStateOrUserGeolocationChanged.Raise(favorites && favorites->Offers_RadiusFilter, position);
}

}  // namespace Orvalis::UI::Controls
