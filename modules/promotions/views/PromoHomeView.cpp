/*
 * Loads the promotion list and keeps one request on its way at a time. Refresh is the single entry
 * for a reload: it passes several gates, empties the list, fixes the query and calls NextBatch,
 * which also serves scrolling to the end. Answers come back through OnPage or OnPageFailed, which
 * end the loading state and then either start a postponed reload or settle the page. The loading
 * flag, page number, generation and stored query tie these steps together, so they must change in
 * the order used here.
 */
#include "modules/promotions/views/PromoHomeView.hpp"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <utility>

#include "data/controller/DatabaseContext.hpp"
#include "data/models/Product.hpp"
#include "data/models/SpecialPromotion.hpp"
#include "engine/core/Resources.hpp"
#include "engine/net/UrlEncoding.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "framework/controls/ButtonControl.hpp"
#include "framework/controls/TextControl.hpp"
#include "modules/lists/BasicListAdapter.hpp"
#include "modules/lists/ProductScrollViewControl.hpp"
#include "modules/promotions/controller/PromotionsController.hpp"
#include "modules/promotions/controls/HomeViewSearchFiltersControl.hpp"
#include "modules/promotions/controls/ProductControl.hpp"
#include "modules/promotions/controls/PromotionControl.hpp"
#include "modules/promotions/favorites/PromotionsFavoritesManager.hpp"
#include "shell/app/ApplicationController.hpp"
#include "shell/app/ShellServices.hpp"
#include "shell/app/WindowsController.hpp"
#include "shell/localization/LocalizationController.hpp"
#include "shell/modules/Module.hpp"
#include "shell/windows/MessageWindow.hpp"

namespace Orvalis::UI::Views::Promotions {

using Database::Controller::DatabaseContext;
using Nimbrel::UI::Lists::MyListItemModel;

namespace {

// Empty text counts as blank too. The unsigned char parameter matters: std::isspace is undefined
// for negative values, which plain char can give for non-ASCII bytes.
bool IsBlank(const std::string& text) {
    return std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c); });
}

// The shortest text that reads back as the same single-precision number, with a point.
std::string Invariant(float value) {
    // std::to_chars ignores the locale, so a decimal comma can't get into the latitude,longitude
    // pair. It writes no terminator, hence the end taken from result.ptr.
    char buffer[32];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

// Null when the scroller is not set or has no adapter, so callers test the result.
Nimbrel::UI::Lists::BasicListAdapter* ListOf(const Engine::Ref<Nimbrel::UI::Lists::ProductScrollViewControl>& scroller) {
    auto* control = scroller.Get();
    return control ? control->BasicListAdapter() : nullptr;
}

void TellPageFailed() {
    auto* windows = ApplicationManagement::WindowsController::Instance.Get();
    auto* message = windows ? windows->GetWindow<Windows::MessageWindow>() : nullptr;
    auto* localization = ApplicationManagement::LocalizationController::Instance.Get();
    if (message && localization)
        message->Open(localization->GetLocalizedString("PromotionsModule", "ProductsLoadingError"),
                      Windows::MessageType::Error, true);
}

}  // namespace

// The counter is tested before a product is added, so a banner waits for a following entry. With
// frequency 2 and products A, B, C the rows are banner, A, B, banner, C; with only A and B there
// is no second banner.
std::vector<MyListItemModel> PromoHomeView::BuildRows(const Products& products, const SpecialPromotions& specialPromotions,
                                                      int frequency) {
    std::vector<MyListItemModel> rows;
    auto addBanner = [&] {
        if (specialPromotions.empty()) return;
        MyListItemModel banner;
        banner.SpecialPromotions = specialPromotions;
        rows.push_back(std::move(banner));
    };
    addBanner();
    int counter = 0;
    for (const auto& product : products) {
        if (counter == frequency) {
            addBanner();
            counter = 0;
        }
        if (!product) continue;
        MyListItemModel row;
        row.Product = product;
        rows.push_back(std::move(row));
        ++counter;
    }
    return rows;
}

// Each added part starts with its own "&", even after empty filters. With no filters, blank
// search, page 2, no sale sorting and position 45.5, 16 the result is
// "&pageNumber=2&sortBySalePercentage=False&userRadiusFilter=True&userGeolocation=45.5,16".
std::string PromoHomeView::PageArguments(const Query& query, int pageNumber) {
    std::string args = query.filters;
    if (!IsBlank(query.searchText)) args += "&search=" + Engine::UrlEncoding::EscapeQueryValue(query.searchText);
    args += "&pageNumber=" + std::to_string(pageNumber) +
            "&sortBySalePercentage=" + (query.sortBySalePercentage ? "True" : "False");
    if (query.radius)
        args += "&userRadiusFilter=True&userGeolocation=" + Invariant(query.latitude) + "," + Invariant(query.longitude);
    return args;
}

void PromoHomeView::Awake() {
    View::Awake();
    if (auto* exit = exitToMainMenuButton.Get())
        exit->OnClick().AddListener(this, [] {
            if (auto* app = ApplicationManagement::ApplicationController::Instance.Get()) app->CloseModule();
        });
    for (auto& background : backgrounds)
        if (Engine::Image* image = background.Get()) image->SetEnabled(false);
}

// The event's arguments are ignored because Refresh reads the bar's current state itself.
void PromoHomeView::OnEnable() {
    View::OnEnable();
    if (auto* bar = searchFilters.Get())
        rangeConnection_ = bar->OnRangeFilterEnabledStateOrUserGeolocationChanged.Subscribe(
            this, [this](bool, Engine::Vector2) { Refresh(); });
}

void PromoHomeView::OnDisable() {
    if (auto* bar = searchFilters.Get()) bar->OnRangeFilterEnabledStateOrUserGeolocationChanged.Unsubscribe(rangeConnection_);
    rangeConnection_ = 0;
    UnsubscribeFromFilters();
    View::OnDisable();
}

// The scroll subscription is made once, at the first opening, and so lasts through closing and
// disabling until here.
void PromoHomeView::OnDestroy() {
    if (auto* adapter = ListOf(scrollerControl)) adapter->ScrollPositionChanged.Unsubscribe(scrollConnection_);
    View::OnDestroy();
}

// Dropping the old connection first keeps a single subscription when the view is opened twice in a
// row; otherwise one applied filter would call Refresh twice.
void PromoHomeView::SubscribeToFilters() {
    UnsubscribeFromFilters();
    if (auto* filters = PromotionsFavoritesManager::Instance.Get())
        filtersConnection_ = filters->OnSearchFiltersApplied.Subscribe(this, [this] { Refresh(); });
}

void PromoHomeView::UnsubscribeFromFilters() {
    if (auto* filters = PromotionsFavoritesManager::Instance.Get()) filters->OnSearchFiltersApplied.Unsubscribe(filtersConnection_);
    filtersConnection_ = 0;
}

void PromoHomeView::OnViewOpened() {
    View::OnViewOpened();
    ApplicationManagement::Modules::Module* module = GetModule();
    if (module && module->OpenedFromOverride()) {
        // The flag is used up here, so it holds back the location request for this opening only.
        module->SetOpenedFromOverride(false);
    } else if (auto* location = Engine::Service<ApplicationManagement::IModuleViewLocationRequests>::Get()) {
        location->OnModuleViewOpened("promotions_module_home_view");
    }
    SubscribeToFilters();
    if (!isInitialized) {
        // Must be set before the Refresh below, which returns early while it is false. Later
        // openings skip this block and keep the list already loaded.
        isInitialized = true;
        if (auto* adapter = ListOf(scrollerControl))
            scrollConnection_ = adapter->ScrollPositionChanged.Subscribe(
                this, [this](double position) { OnScrollPositionChanged(position); });
        Refresh();
    }
}

void PromoHomeView::OnViewClosed() {
    View::OnViewClosed();
    UnsubscribeFromFilters();
}

// True only with the distance filter on and a filter bar that is not settled. A Refresh stopped by
// this is run again by the bar's event subscribed in OnEnable.
bool PromoHomeView::ShouldWaitForPosition() const {
    auto* filters = PromotionsFavoritesManager::Instance.Get();
    if (!filters || !filters->Promotions_RadiusFilterEnabled) return false;
    auto* bar = searchFilters.Get();
    // Without a filter bar there is no position to wait for.
    return bar && (!bar->IsRangeFilterReady() || bar->IsWaitingForUserGeolocation());
}

// Latitude is the y of the bar's position and longitude the x. Without the distance filter both
// stay 0, so a moving device doesn't make two queries differ.
PromoHomeView::Query PromoHomeView::TakeQuery() const {
    Query query;
    auto* filters = PromotionsFavoritesManager::Instance.Get();
    auto* bar = searchFilters.Get();
    if (filters) {
        query.filters = filters->GetActiveSearchFiltersQuery();
        query.sortBySalePercentage = filters->SortBySalePercentage;
        // Only a position that came from the device is sent; never the (0, 0) placeholder.
        if (filters->Promotions_RadiusFilterEnabled && bar && bar->HasUserGeolocation()) {
            query.radius = true;
            query.latitude = bar->UserGeolocation().y;
            query.longitude = bar->UserGeolocation().x;
        }
    }
    if (bar) query.searchText = bar->SearchText();
    return query;
}

void PromoHomeView::Refresh() {
    if (auto* top = topPromotionControl.Get()) top->Object()->SetActive(false);
    if (Engine::RectTransform* rect = itemsScrollView.Get()) rect->SetAnchoredPosition({0, 0});
    // The first opening loads the list; the filter bar's settlement while the module is still
    // being built would load it before the module's start-up record could even be asked for.
    if (!isInitialized) return;
    // Any number of calls during a request collapse into this one flag, which the answer handlers
    // consume.
    if (isLoading) {
        reloadPending_ = true;
        return;
    }
    if (ShouldWaitForPosition()) return;
    // Until the start-up record is there, products would find no retailer: load when it comes.
    auto* controller = PromotionsController::Instance.Get();
    if (controller && !controller->Data) {
        // Several calls may arrive before the record does; replacing the earlier subscription
        // leaves one. The handler also removes itself, so a later OnDataReady doesn't reload the
        // list.
        controller->OnDataReady.Unsubscribe(dataConnection_);
        dataConnection_ = controller->OnDataReady.Subscribe(this, [this] {
            if (auto* c = PromotionsController::Instance.Get()) c->OnDataReady.Unsubscribe(dataConnection_);
            dataConnection_ = 0;
            Refresh();
        });
        return;
    }

    Controls::ProductControl::ClearShownIds();
    data.clear();
    if (auto* adapter = ListOf(scrollerControl)) {
        adapter->CustomClearAll();
        // Runs after the data and rows are cleared, since the old rows could still hold their
        // assets before that.
        Engine::Resources::UnloadUnusedAssets();
        adapter->SetNormalizedPosition(1);
    } else {
        Engine::Resources::UnloadUnusedAssets();
    }
    // NextBatch increments before asking, so the first page requested is 1.
    pageNumber = 0;
    hasLoadedAll = false;
    ++generation_;
    query_ = TakeQuery();
    NextBatch();
}

void PromoHomeView::NextBatch() {
    DatabaseContext* backend = DatabaseContext::Instance.Get();
    if (isLoading || hasLoadedAll || !backend) return;
    // Set before the request goes out, so scroll events in the meantime can't ask for the same
    // page again.
    isLoading = true;
    ++pageNumber;
    if (auto* scroller = scrollerControl.Get()) scroller->EnableLoadingIndicator(true);
    if (auto* text = noResultsText.Get()) text->Object()->SetActive(false);

    Engine::Ref<PromoHomeView> self(this);
    int generation = generation_;
    backend->GET<Products>(
        PRODUCTS_ROUTE, PageArguments(query_, pageNumber),
        [self, generation](Products page) {
            if (PromoHomeView* view = self.Get()) view->OnPage(generation, std::move(page));
        },
        [self, generation](const std::string&) {
            if (PromoHomeView* view = self.Get()) view->OnPageFailed(generation);
        });
}

void PromoHomeView::OnPage(int generation, Products page) {
    // Checked before anything is touched: an outdated answer must not end the loading state of a
    // newer reload.
    if (generation != generation_) return;
    isLoading = false;
    if (auto* scroller = scrollerControl.Get()) scroller->EnableLoadingIndicator(false);
    // The flag is cleared whatever the outcome. The page is kept if the query ended up the same,
    // or if a position is still awaited, in which case the bar's event brings the reload.
    // isLoading must already be false here, or Refresh would only postpone itself again.
    if (std::exchange(reloadPending_, false) && !ShouldWaitForPosition() && TakeQuery() != query_) {
        // Filters changed while this page was on its way: it belongs to the old query.
        Refresh();
        return;
    }
    for (auto& product : page)
        if (product) product->Init();
    // A second pass, so the whole page has been through Init before the first Down.
    for (auto& product : page)
        if (product) product->Down();

    // Only an empty page marks the end: if pages 1 to 3 hold products, it takes the request for
    // page 4 to find out.
    if (page.empty()) {
        hasLoadedAll = true;
    } else {
        data.insert(data.end(), page.begin(), page.end());
        auto* controller = PromotionsController::Instance.Get();
        SpecialPromotions promotions;
        int frequency = 20;
        if (controller) {
            if (controller->Data) promotions = controller->Data->SpecialPromotions;
            frequency = controller->PromoBannerFrequencyInList;
        }
        // Rows are rebuilt from all loaded products, so banner spacing runs across page borders.
        // With pages of 15 and frequency 20, the second banner comes before product 21, the sixth
        // of page 2; building each page alone would put a banner at every page start.
        if (auto* adapter = ListOf(scrollerControl)) adapter->SetItems(BuildRows(data, promotions, frequency));
    }
    // Tests the whole list, so an empty last page after earlier products doesn't show the text.
    if (auto* text = noResultsText.Get()) text->Object()->SetActive(data.empty());
}

void PromoHomeView::OnPageFailed(int generation) {
    if (generation != generation_) return;
    isLoading = false;
    if (auto* scroller = scrollerControl.Get()) scroller->EnableLoadingIndicator(false);
    // The same page is asked for again at the next scroll to the end.
    --pageNumber;
    // A changed query reloads without the error message, as the failed page belonged to the old
    // one.
    if (std::exchange(reloadPending_, false) && !ShouldWaitForPosition() && TakeQuery() != query_) {
        Refresh();
        return;
    }
    // A failure says nothing about whether products exist, so the text stays hidden even with an
    // empty list.
    if (auto* text = noResultsText.Get()) text->Object()->SetActive(false);
    TellPageFailed();
}

void PromoHomeView::OnScrollPositionChanged(double position) {
    if (!isLoading && position <= static_cast<double>(NEXT_PAGE_POSITION) && !hasLoadedAll) NextBatch();
}

}  // namespace Orvalis::UI::Views::Promotions
