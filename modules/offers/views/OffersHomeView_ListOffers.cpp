/*
 * Loads one kind of offers page by page into a scrolling list below a banner carousel. Opening the
 * view, applied filters and reports from the filter bar lead to Clear, which either waits for a
 * position or calls Reload. Reload rebuilds the query and asks for page 1, and scrolling to the
 * end asks for more. generation ties an answer to the reload that asked for it, while isLoading,
 * hasLoadedAll and pageFailed steer paging. Title and the kind flags must be set before the view
 * opens.
 */
#include "modules/offers/views/OffersHomeView_ListOffers.hpp"

#include <utility>

#include "data/controller/DatabaseContext.hpp"
#include "engine/core/Resources.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "framework/controls/ButtonControl.hpp"
#include "framework/controls/TextControl.hpp"
#include "modules/lists/BasicListAdapter.hpp"
#include "modules/lists/ProductScrollViewControl.hpp"
#include "modules/offers/controller/OffersController.hpp"
#include "modules/offers/controls/OfferGroupControl.hpp"
#include "modules/offers/controls/OfferListFiltersControl.hpp"
#include "modules/offers/favorites/OffersFavoritesManager.hpp"
#include "modules/promotions/controls/PromotionControl.hpp"
#include "shell/app/WindowsController.hpp"
#include "shell/localization/LocalizationController.hpp"
#include "shell/modules/Module.hpp"
#include "shell/onboarding/OnboardingManagerSingleton.hpp"
#include "shell/windows/MessageWindow.hpp"

namespace Orvalis::UI::Views::Offers {

using User::OffersFavoritesManager;

namespace {

std::string Localized(const std::string& entry) {
    auto* localization = ApplicationManagement::LocalizationController::Instance.Get();
    return localization ? localization->GetLocalizedString("OffersModule", entry) : entry;
}

// Takes a localization key, not finished text. The message is dropped if the windows controller or
// the message window is missing.
void TellUser(const std::string& entry, Windows::MessageType type) {
    auto* windows = ApplicationManagement::WindowsController::Instance.Get();
    if (auto* message = windows ? windows->GetWindow<Windows::MessageWindow>() : nullptr)
        message->Open(Localized(entry), type, true);
}

}  // namespace

void OffersHomeView_ListOffers::Awake() {
    View::Awake();
    for (auto& image : backgrounds)
        if (Engine::Image* i = image.Get()) i->SetEnabled(false);
    // The host is looked up at each tap instead of being captured, so the button acts on the
    // module that is current at that moment.
    if (auto* back = backButton.Get()) back->OnClick().AddListener([] {
        if (auto* module = Nimbrel::UI::Views::IModuleHost::Current()) module->OnExitButtonClickEventHandler(false);
    });
}

void OffersHomeView_ListOffers::OnEnable() {
    View::OnEnable();
    if (auto* bar = searchFilters.Get()) {
        // Unsubscribing first keeps this to one subscription; a second one would make every report
        // reload the list twice.
        bar->OnRangeFilterEnabledStateOrUserGeolocationChanged.Unsubscribe(this, &OffersHomeView_ListOffers::OnRangeReport);
        bar->OnRangeFilterEnabledStateOrUserGeolocationChanged.Subscribe(this, &OffersHomeView_ListOffers::OnRangeReport);
    }
}

void OffersHomeView_ListOffers::OnDisable() {
    if (auto* bar = searchFilters.Get())
        bar->OnRangeFilterEnabledStateOrUserGeolocationChanged.Unsubscribe(this, &OffersHomeView_ListOffers::OnRangeReport);
    View::OnDisable();
}

void OffersHomeView_ListOffers::OnViewOpened() {
    View::OnViewOpened();
    if (auto* title = titleText.Get()) title->SetText(Title);
    if (auto* favorites = OffersFavoritesManager::Instance.Get()) {
        // Clear is the handler itself, so applying filters reloads from page 1. The unsubscribe
        // guards against a repeated opening.
        favorites->OnSearchFiltersApplied.Unsubscribe(this, &OffersHomeView_ListOffers::Clear);
        favorites->OnSearchFiltersApplied.Subscribe(this, &OffersHomeView_ListOffers::Clear);
    }
    if (auto* adapter = scrollerControl ? scrollerControl->BasicListAdapter() : nullptr) {
        adapter->ScrollPositionChanged.Unsubscribe(this, &OffersHomeView_ListOffers::OnScrollPositionChanged);
        adapter->ScrollPositionChanged.Subscribe(this, &OffersHomeView_ListOffers::OnScrollPositionChanged);
    }
    ShowNoResults(false);
    auto* favorites = OffersFavoritesManager::Instance.Get();
    if (favorites && favorites->Offers_RadiusFilter) {
        PermissionOnboarding::OnboardingManagerSingleton::Request(
            PermissionOnboarding::Enums::SlideGalleryType::LocationPermission,
            PermissionOnboarding::Enums::SlideGalleryModuleType::OffersModule);
        if (auto* bar = searchFilters.Get()) {
            // The bar's report reloads the list. A map that does not know the position yet
            // reports later: the list clears now and waits for it.
            int reportsBefore = reports;
            // RefreshRadius can report before it returns. OnRangeReport has then raised the
            // counter, say from 3 to 4, and already run Clear, so the comparison below prevents a
            // second reload.
            bar->RefreshRadius();
            if (reports == reportsBefore) Clear();
        } else {
            Clear();
        }
    } else {
        Clear();
    }
    FitBelowBanner();
}

void OffersHomeView_ListOffers::OnViewClosed() {
    View::OnViewClosed();
    StopListening();
}

void OffersHomeView_ListOffers::OnDestroy() {
    StopListening();
    View::OnDestroy();
}

// Once closed, the list ignores applied filters; the next opening reads them anyway when it builds
// a new query. OnDestroy repeats the call for a view destroyed while still open.
void OffersHomeView_ListOffers::StopListening() {
    if (auto* favorites = OffersFavoritesManager::Instance.Get())
        favorites->OnSearchFiltersApplied.Unsubscribe(this, &OffersHomeView_ListOffers::Clear);
}

Engine::SceneObject* OffersHomeView_ListOffers::RadiusFilterButtonObject() const {
    auto* bar = searchFilters.Get();
    return bar ? bar->RadiusFilterButtonObject() : nullptr;
}

// Called by the home view's delayed routine after the top-offers list was opened from outside.
void OffersHomeView_ListOffers::OverrideResetFilters() {
    if (auto* bar = searchFilters.Get()) bar->OverrideDisableRadiusFilter();
}

// Prepares the banner and list position, then decides when to load. With the radius filter on and
// the bar not ready, it only notes that a position is awaited; the reload then comes from
// OnRangeReport or from LocationTimeout.
void OffersHomeView_ListOffers::Clear() {
    if (auto* carousel = topPromotionControl.Get()) {
        carousel->Object()->SetActive(true);
        // Before the start-up record exists the carousel stays empty; it is filled when the
        // record arrives, or at a later clear.
        OffersController* controller = OffersController::Instance.Get();
        if (!carousel->IsInitialized() && controller && controller->Data)
            carousel->Initialize(controller->Data->SpecialPromotions, 0);
        else if (!carousel->IsInitialized() && !carouselWait_.IsRunning() && Object()->ActiveInHierarchy())
            carouselWait_ = StartRoutine(FillCarouselWhenDataArrives(), "FillCarousel");
    }
    if (Engine::RectTransform* rect = itemsScrollView.Get()) rect->SetAnchoredPosition({0, LIST_TOP});

    auto* favorites = OffersFavoritesManager::Instance.Get();
    auto* bar = searchFilters.Get();
    if (favorites && favorites->Offers_RadiusFilter && bar && !bar->IsRangeFilterReady()) {
        // The first report reloads the list once, however many clears waited for it.
        waitingForLocation = true;
        // Repeated clears share the running timeout, so they do not push back the moment at which
        // the list gives up waiting.
        if (!locationTimeout_.IsRunning() && Object()->ActiveInHierarchy())
            locationTimeout_ = StartRoutine(LocationTimeout(), "LocationTimeout");
        return;
    }
    Reload(true);
}

Engine::Routine OffersHomeView_ListOffers::FillCarouselWhenDataArrives() {
    auto arrived = Engine::Until([] {
        OffersController* controller = OffersController::Instance.Get();
        return !controller || controller->Data != nullptr;
    });
    co_await arrived;
    OffersController* controller = OffersController::Instance.Get();
    auto* carousel = topPromotionControl.Get();
    // The carousel is checked again because a Clear during the wait may have filled it already.
    if (controller && controller->Data && carousel && !carousel->IsInitialized())
        carousel->Initialize(controller->Data->SpecialPromotions, 0);
}

Engine::Routine OffersHomeView_ListOffers::LocationTimeout() {
    co_await Engine::WaitSeconds(LOCATION_TIMEOUT);
    auto* bar = searchFilters.Get();
    // A report may have ended the wait, or the bar may have become ready, during the delay; then
    // the user is not told anything and no reload without the radius happens.
    if (!waitingForLocation || (bar && bar->IsRangeFilterReady())) co_return;
    // No position: the list shows what there is without the radius; a later report reloads it.
    waitingForLocation = false;
    TellUser("LocationUnavailable", Windows::MessageType::Info);
    // Passing false leaves the radius out of this query only. The user's filter setting stays on,
    // so the next report goes through Clear to Reload(true) and applies it.
    Reload(false);
}

// The reported values are not used here; Reload reads the position from the bar itself.
void OffersHomeView_ListOffers::OnRangeReport(bool, Engine::Vector2) {
    ++reports;
    waitingForLocation = false;
    // The old timeout is stopped before Clear, which may have to start a fresh one if the bar is
    // still not ready.
    if (locationTimeout_.IsRunning()) StopRoutine(locationTimeout_);
    Clear();
}

// Starts the list over: drops the loaded groups, resets the paging state and takes a snapshot of
// all filters in query. Later pages reuse that snapshot with only pageNumber changed, so every
// page of one run is asked for with the same filters.
void OffersHomeView_ListOffers::Reload(bool withRadius) {
    Orvalis::Controls::OfferGroupControl::ClearShownIds();
    data.clear();
    auto* adapter = scrollerControl ? scrollerControl->BasicListAdapter() : nullptr;
    if (adapter) adapter->CustomClearAll();
    Engine::Resources::UnloadUnusedAssets();
    // Position 1 is the top of the list and 0 its end, where OnScrollPositionChanged asks for
    // more.
    if (adapter) adapter->SetNormalizedPosition(1);
    // A request from before the reload may still be under way; unless the flag is reset,
    // RequestPage would return without asking for the new first page.
    isLoading = false;
    ShowLoading(false);
    hasLoadedAll = false;
    pageFailed = false;
    pageNumber = 1;
    // Answers to earlier requests now carry an old number and are ignored. The counter also leaves
    // 0 here, which tells OnScrollPositionChanged that a query exists.
    ++generation;

    auto* favorites = OffersFavoritesManager::Instance.Get();
    auto* bar = searchFilters.Get();
    query = OffersQuery{};
    if (favorites) query.ids = favorites->GetSelectedRetailerIds();
    query.isTopOffer = IsTopOffer;
    query.isShoppingCenter = IsShoppingCenter;
    query.isStore = IsStore;
    query.isOnlineStore = IsOnlineStore;
    query.isCoupon = IsCoupon;
    query.isSeason = IsSeason;
    if (favorites) query.categories = favorites->GetActiveAssortmentIds();
    query.searchText = bar ? bar->SearchText() : std::string();
    query.sortBySalePercentage = favorites && favorites->Offers_SortBySalePercentageFilter;
    query.showOnlyExpiresSoon = favorites && favorites->Offers_ExpiresSoonFilter;
    query.userRadiusFilter = withRadius && favorites && favorites->Offers_RadiusFilter;
    query.userGeolocation = bar ? bar->UserGeolocation() : Engine::Vector2::Zero();
    RequestPage();
}

void OffersHomeView_ListOffers::RequestPage() {
    OffersController* controller = OffersController::Instance.Get();
    // Only one page is requested at a time, which keeps pages in order when they are appended to
    // data.
    if (isLoading || !Database::Controller::DatabaseContext::Instance || !controller) return;
    isLoading = true;
    ShowLoading(true);
    ShowNoResults(false);
    query.pageNumber = pageNumber;
    Engine::Ref<OffersHomeView_ListOffers> self(this);
    // The number is copied into the callbacks, so that they compare the generation at the time of
    // asking with the one at the time of the answer.
    int asked = generation;
    controller->GET(
        query,
        [self, asked](std::vector<std::shared_ptr<Group>> groups) {
            if (OffersHomeView_ListOffers* view = self.Get()) view->OnPage(asked, std::move(groups));
        },
        [self, asked](const std::string&) {
            if (OffersHomeView_ListOffers* view = self.Get()) view->OnPageError(asked);
        });
}

void OffersHomeView_ListOffers::OnPage(int asked, std::vector<std::shared_ptr<Group>> groups) {
    // Returns before touching isLoading, since that flag and the loading indicator now belong to
    // the newer request.
    if (asked != generation) return;
    isLoading = false;
    pageFailed = false;
    ShowLoading(false);
    // An empty page is the end marker: if pages 1 and 2 bring groups and page 3 is empty,
    // hasLoadedAll stops further requests. A short page does not end the paging.
    if (groups.empty()) {
        hasLoadedAll = true;
    } else {
        data.insert(data.end(), groups.begin(), groups.end());
        if (auto* adapter = scrollerControl ? scrollerControl->BasicListAdapter() : nullptr) {
            std::vector<Nimbrel::UI::Lists::MyListItemModel> rows;
            // The adapter gets the complete list each time, not just the new page, so the rows are
            // built from all groups loaded so far.
            for (const auto& group : data) {
                if (!group) continue;
                Nimbrel::UI::Lists::MyListItemModel row;
                row.OfferGroup = group;
                rows.push_back(std::move(row));
            }
            adapter->SetItems(std::move(rows));
        }
    }
    // Tests everything loaded, so an empty later page does not bring up the label under existing
    // offers.
    ShowNoResults(data.empty());
    FitBelowBanner();
}

// Groups already loaded stay in place, and pageFailed lets the next scroll to the end repeat the
// same page.
void OffersHomeView_ListOffers::OnPageError(int asked) {
    if (asked != generation) return;
    isLoading = false;
    pageFailed = true;
    ShowLoading(false);
    TellUser("PageLoadError", Windows::MessageType::Error);
}

void OffersHomeView_ListOffers::OnScrollPositionChanged(double position) {
    // The small tolerance accepts a position that is not exactly 0: 0.00005 counts as the end,
    // 0.01 does not.
    if (position > 0.0001 || isLoading || hasLoadedAll) return;
    // An empty list sits at its end too: before the first reload (the position is still
    // awaited) there is no query whose next page could be asked for.
    if (generation == 0 || waitingForLocation) return;
    // After a successful page 2 this asks for page 3. If page 3 fails, the number stays at 3 on
    // the next try, so no page is skipped.
    if (!pageFailed) ++pageNumber;
    RequestPage();
}

// Stretches the list to its parent's bottom and sets its top offset to the lower edge of the
// banner's parent: an OffsetMin.y of -300 there becomes the list's OffsetMax.y. Without a banner
// the offset is 0. The horizontal offsets are kept.
void OffersHomeView_ListOffers::FitBelowBanner() {
    auto* container = scrollerControl ? scrollerControl->Object()->GetComponent<Engine::RectTransform>() : nullptr;
    if (!container) return;
    float top = 0;
    if (auto* carousel = topPromotionControl.Get())
        if (auto* parent = carousel->Object()->Parent())
            if (auto* parentRect = parent->GetComponent<Engine::RectTransform>()) top = parentRect->OffsetMin().y;
    container->SetOffsetMin({container->OffsetMin().x, 0});
    container->SetOffsetMax({container->OffsetMax().x, top});
}

void OffersHomeView_ListOffers::ShowLoading(bool shown) {
    if (auto* container = scrollerControl.Get()) container->EnableLoadingIndicator(shown);
}

void OffersHomeView_ListOffers::ShowNoResults(bool shown) {
    if (auto* label = noResultsText.Get()) label->Object()->SetActive(shown);
}

}  // namespace Orvalis::UI::Views::Offers
