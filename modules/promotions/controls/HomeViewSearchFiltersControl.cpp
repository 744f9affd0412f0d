#include "modules/promotions/controls/HomeViewSearchFiltersControl.hpp"

#include "data/analytics/AnalyticsEvent.hpp"
#include "engine/core/Time.hpp"
#include "framework/controls/SearchFilterButton.hpp"
#include "modules/promotions/controller/PromotionsController.hpp"
#include "modules/promotions/favorites/PromotionsFavoritesManager.hpp"
#include "modules/promotions/map/PromotionsMap.hpp"
#include "shell/app/ApplicationController.hpp"
#include "shell/app/WindowsController.hpp"
#include "shell/controls/SearchBarControl.hpp"
#include "shell/localization/LocalizationController.hpp"
#include "shell/windows/MessageWindow.hpp"

namespace Orvalis::UI::Views::Promotions {

namespace {

std::string ModuleTag() {
    auto* app = ApplicationManagement::ApplicationController::Instance.Get();
    return app ? app->CurrentModuleTag() : PromotionsController::MODULE_NAME;
}

void TellLocationUnavailable() {
    auto* windows = ApplicationManagement::WindowsController::Instance.Get();
    auto* message = windows ? windows->GetWindow<Windows::MessageWindow>() : nullptr;
    auto* localization = ApplicationManagement::LocalizationController::Instance.Get();
    if (message && localization)
        message->Open(localization->GetLocalizedString("PromotionsModule", "LocationUnavailable"),
                      Windows::MessageType::Info, true);
}

}  // namespace

void HomeViewSearchFiltersControl::Start() {
    // Once every part of the module is awake: the module's controller makes the location map.
    auto* filters = PromotionsFavoritesManager::Instance.Get();
    if (filters && filters->Promotions_RadiusFilterEnabled)
        EnableRadius(true);
    else
        OnRangeFilterEnabledStateOrUserGeolocationChanged.Raise(false, userGeolocation_);
}

void HomeViewSearchFiltersControl::OnEnable() {
    Control::OnEnable();
    if (auto* bar = searchBar.Get())
        submitConnection_ = bar->OnSubmit.Subscribe(this, [this](const std::string& text) { OnSearchSubmit(text); });
}

void HomeViewSearchFiltersControl::OnDisable() {
    if (auto* bar = searchBar.Get()) bar->OnSubmit.Unsubscribe(submitConnection_);
    submitConnection_ = 0;
    Control::OnDisable();
}

std::string HomeViewSearchFiltersControl::SearchText() const {
    auto* bar = searchBar.Get();
    return bar ? bar->Text() : std::string();
}

void HomeViewSearchFiltersControl::OnSearchSubmit(const std::string&) {
    if (auto* filters = PromotionsFavoritesManager::Instance.Get()) filters->ApplySearchFilters();
}

bool HomeViewSearchFiltersControl::IsWaitingForUserGeolocation() const {
    auto* filters = PromotionsFavoritesManager::Instance.Get();
    return filters && filters->Promotions_RadiusFilterEnabled && !hasUserGeolocation_ && !locationTimedOut_;
}

void HomeViewSearchFiltersControl::EnableRadius(bool state) {
    if (auto* button = userRadiusFilterButton.Get()) button->SetActive(state);
    auto* filters = PromotionsFavoritesManager::Instance.Get();
    if (filters) filters->Promotions_RadiusFilterEnabled = state;

    if (PromotionsMap* old = listenedMap_.Get()) old->OnGeolocationChanged.Unsubscribe(mapConnection_);
    listenedMap_ = nullptr;
    mapConnection_ = 0;
    locationDeadline_.reset();
    hasUserGeolocation_ = false;
    locationTimedOut_ = false;

    auto* controller = PromotionsController::Instance.Get();
    if (state) {
        EventLogging::AnalyticsEvent::Log(ModuleTag(), "search_filter_radius", "enable");
        PromotionsMap* map = controller ? controller->GetMap(mapHolder.Get()) : nullptr;
        if (!map) {
            // No map can be made: the list must not wait for a position that cannot come.
            locationTimedOut_ = true;
            EnableRadius_OnComplete(false, Engine::Vector2());
            return;
        }
        listenedMap_ = map;
        mapConnection_ = map->OnGeolocationChanged.Subscribe(
            this, [this](bool, Engine::Vector2 position) { EnableRadius_OnComplete(true, position); });
        if (map->IsReady())
            EnableRadius_OnComplete(true, map->CurrentGeolocation());
        else
            locationDeadline_ = Engine::Time::TimeSinceStart() + LOCATION_TIMEOUT;
    } else {
        EventLogging::AnalyticsEvent::Log(ModuleTag(), "search_filter_radius", "disable");
        if (controller) controller->DestroyMap();
        EnableRadius_OnComplete(false, Engine::Vector2());
    }
}

void HomeViewSearchFiltersControl::EnableRadius_OnComplete(bool fromMap, Engine::Vector2 position) {
    userGeolocation_ = position;
    hasUserGeolocation_ = fromMap;
    if (fromMap) locationDeadline_.reset();
    isRangeFilterReady_ = true;
    auto* filters = PromotionsFavoritesManager::Instance.Get();
    OnRangeFilterEnabledStateOrUserGeolocationChanged.Raise(filters && filters->Promotions_RadiusFilterEnabled, position);
}

// A deadline rather than a routine: the bar's object may leave the active hierarchy while it
// waits (its view is hidden and shown again), which would end a routine but not the wait.
void HomeViewSearchFiltersControl::Update() {
    if (!locationDeadline_ || Engine::Time::TimeSinceStart() < *locationDeadline_) return;
    locationDeadline_.reset();
    if (hasUserGeolocation_) return;
    locationTimedOut_ = true;
    TellLocationUnavailable();
    // The list loads without the distance pieces; a later position settles again and reloads.
    EnableRadius_OnComplete(false, Engine::Vector2());
}

}  // namespace Orvalis::UI::Views::Promotions
