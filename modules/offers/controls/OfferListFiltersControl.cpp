#include "modules/offers/controls/OfferListFiltersControl.hpp"

#include "data/analytics/AnalyticsEvent.hpp"
#include "engine/ui/RectTransform.hpp"
#include "framework/controls/SearchFilterButton.hpp"
#include "modules/offers/controller/OffersController.hpp"
#include "modules/offers/favorites/OffersFavoritesManager.hpp"
#include "modules/promotions/map/PromotionsMap.hpp"
#include "shell/app/ApplicationController.hpp"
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
    if (auto* button = radiusFilterButton.Get()) button->OnClick().AddListener([this] { OnRadiusButtonClicked(); });
}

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

void OfferListFiltersControl::OnSearchSubmitted(std::string) {
    if (auto* favorites = OffersFavoritesManager::Instance.Get()) favorites->ApplySearchFilters();
}

void OfferListFiltersControl::OnSearchFiltersApplied() { RefreshButtons(); }

void OfferListFiltersControl::RefreshButtons() {
    auto* favorites = OffersFavoritesManager::Instance.Get();
    if (auto* button = radiusFilterButton.Get()) button->SetActive(favorites && favorites->Offers_RadiusFilter);
}

void OfferListFiltersControl::RefreshRadius() {
    auto* favorites = OffersFavoritesManager::Instance.Get();
    EnableRadius(favorites ? favorites->Offers_RadiusFilter : false);
}

void OfferListFiltersControl::OnRadiusButtonClicked() {
    auto* favorites = OffersFavoritesManager::Instance.Get();
    EnableRadius(!(favorites && favorites->Offers_RadiusFilter));
    PermissionOnboarding::OnboardingManagerSingleton::Request(
        PermissionOnboarding::Enums::SlideGalleryType::LocationPermission,
        PermissionOnboarding::Enums::SlideGalleryModuleType::OffersModule);
}

void OfferListFiltersControl::OverrideDisableRadiusFilter() {
    auto* favorites = OffersFavoritesManager::Instance.Get();
    if (favorites && favorites->Offers_RadiusFilter) OnRadiusButtonClicked();
}

void OfferListFiltersControl::EnableRadius(bool state) {
    if (auto* favorites = OffersFavoritesManager::Instance.Get()) favorites->Offers_RadiusFilter = state;
    if (auto* button = radiusFilterButton.Get()) button->SetActive(state);
    EventLogging::AnalyticsEvent::Log(ModuleTag(), "search_filter_radius", state ? "enable" : "disable");
    OffersController* controller = OffersController::Instance.Get();
    if (!state) {
        if (controller) controller->DestroyMap();
        listenedMap_ = nullptr;
        Report(Engine::Vector2::Zero());
        return;
    }
    PromotionsMap* map = controller ? controller->GetMap(mapHolder.Get()) : nullptr;
    if (!map) return;
    if (listenedMap_.Get() != map) {
        map->OnGeolocationChanged.Subscribe(this, &OfferListFiltersControl::OnMapGeolocationChanged);
        listenedMap_ = map;
    }
    if (map->IsReady()) Report(map->CurrentGeolocation());
}

void OfferListFiltersControl::OnMapGeolocationChanged(bool, Engine::Vector2 position) {
    // The map announces its position once; it may be a map this bar has since let go.
    PromotionsMap* map = listenedMap_.Get();
    if (map) map->OnGeolocationChanged.Unsubscribe(this, &OfferListFiltersControl::OnMapGeolocationChanged);
    listenedMap_ = nullptr;
    auto* favorites = OffersFavoritesManager::Instance.Get();
    if (!favorites || !favorites->Offers_RadiusFilter) return;
    Report(position);
}

void OfferListFiltersControl::Report(Engine::Vector2 position) {
    userGeolocation = position;
    isRangeFilterReady = true;
    auto* favorites = OffersFavoritesManager::Instance.Get();
    OnRangeFilterEnabledStateOrUserGeolocationChanged.Raise(favorites && favorites->Offers_RadiusFilter, position);
}

}  // namespace Orvalis::UI::Controls
