/*
 * Runs a paged query whose state is pageNumber, isLoading, hasLoadedAll and generation_. Open
 * stores the items and calls Clear, which resets that state and asks for page 1 through
 * BuildQuery. Scrolling to the end goes through NextBatch to the following page. Each answer
 * reaches OnPage or OnPageFailed, which compare its generation with the current one before
 * touching anything. An empty page ends the paging until the next Clear.
 */
#include "modules/promotions/windows/ListPromotionsWindow.hpp"

#include "data/controller/DatabaseContext.hpp"
#include "data/models/Product.hpp"
#include "engine/core/Resources.hpp"
#include "engine/net/UrlEncoding.hpp"
#include "framework/controls/TextControl.hpp"
#include "framework/utilities/ExtensionMethods.hpp"
#include "modules/lists/BasicListAdapter.hpp"
#include "modules/lists/MyListItemModel.hpp"
#include "modules/lists/ProductScrollViewControl.hpp"
#include "modules/promotions/controller/PromotionsController.hpp"
#include "modules/promotions/controls/ProductControl.hpp"
#include "shell/app/WindowsController.hpp"
#include "shell/localization/LocalizationController.hpp"
#include "shell/windows/MessageWindow.hpp"

namespace Orvalis::UI::Windows {

using Database::Controller::DatabaseContext;

void ListPromotionsWindow::Awake() {
    Window::Awake();
    if (auto* note = noResultsText.Get()) note->Object()->SetActive(false);
}

void ListPromotionsWindow::OnDestroy() {
    // The scroll handler captures this window directly, so it has to be removed before the window
    // goes. If the scroller is already gone there is nothing to remove it from.
    if (auto* scroller = scrollView.Get(); scroller && scroller->BasicListAdapter() && scrollConnection_)
        scroller->BasicListAdapter()->ScrollPositionChanged.Unsubscribe(scrollConnection_);
    Window::OnDestroy();
}

std::string ListPromotionsWindow::JoinTags(const std::vector<std::string>& items) {
    std::string joined;
    for (const std::string& item : items) joined += ExtensionMethods::TryTrim(item) + ";";
    return joined;
}

// For the single item "a;b" and page 2 the result is "&userTags=a%3Bb;&pageNumber=2": the inner
// separator is encoded, the closing one is not.
std::string ListPromotionsWindow::PageArguments(const std::vector<std::string>& items, int page) {
    // Each item is a value of its own: a ";" or "&" inside an item is sent encoded, the
    // separators stay as they are.
    std::string encoded;
    for (const std::string& item : items) encoded += Engine::UrlEncoding::EscapeQueryValue(item) + ";";
    return "&userTags=" + encoded + "&pageNumber=" + std::to_string(page);
}

void ListPromotionsWindow::Open(const std::vector<std::string>& items, bool fade) {
    Window::Open(fade);
    if (!items.empty()) {
        // The joined text and the separate items are replaced together. BuildQuery tests the first
        // for being empty but sends the second, so they must describe the same list.
        tags = JoinTags(items);
        tagItems_.clear();
        for (const std::string& item : items) tagItems_.push_back(ExtensionMethods::TryTrim(item));
    }
    if (!isInitialized) {
        // Subscribes once for the window's life, not at each opening: scrollConnection_ holds a
        // single handle, so OnDestroy could remove only the last of several handlers.
        isInitialized = true;
        if (auto* scroller = scrollView.Get(); scroller && scroller->BasicListAdapter())
            scrollConnection_ = scroller->BasicListAdapter()->ScrollPositionChanged.Subscribe(
                this, [this](double position) { OnScrollPositionChanged(position); });
    }
    // Every opening shows the list it was opened for, from its first page.
    Clear();
}

// The order matters: isLoading must be false before BuildQuery, which otherwise returns at once,
// and generation_ must be raised before it, since the request takes the current value along.
void ListPromotionsWindow::Clear() {
    Controls::ProductControl::ClearShownIds();
    data.clear();
    auto* scroller = scrollView.Get();
    auto* adapter = scroller ? scroller->BasicListAdapter() : nullptr;
    if (adapter) adapter->CustomClearAll();
    // Comes after the records and rows are dropped, so that pictures used only by them can be
    // unloaded.
    Engine::Resources::UnloadUnusedAssets();
    if (adapter) adapter->SetNormalizedPosition(1);
    isLoading = false;
    if (scroller) scroller->EnableLoadingIndicator(false);
    hasLoadedAll = false;
    waitForScrollAway_ = false;
    pageNumber = 1;
    ++generation_;  // pages asked for before now belong to another list
    if (auto* note = noResultsText.Get()) note->Object()->SetActive(false);
    BuildQuery();
}

void ListPromotionsWindow::NextBatch() {
    if (hasLoadedAll || isLoading) return;
    // Raised before the request; OnPageFailed takes it back if the page doesn't come.
    ++pageNumber;
    BuildQuery();
}

void ListPromotionsWindow::BuildQuery() {
    DatabaseContext* backend = DatabaseContext::Instance.Get();
    if (isLoading || !backend || tags.empty()) return;
    isLoading = true;
    if (auto* scroller = scrollView.Get()) scroller->EnableLoadingIndicator(true);
    if (auto* note = noResultsText.Get()) note->Object()->SetActive(false);
    Engine::Ref<ListPromotionsWindow> self(this);
    // Copied into both callbacks. If the first list is asked for with generation 1 and the window
    // is opened again, generation_ becomes 2 and the late answer with 1 is ignored.
    const int generation = generation_;
    backend->GET<Products>(
        ROUTE, PageArguments(tagItems_, pageNumber),
        [self, generation](Products page) {
            if (self) self->OnPage(generation, std::move(page));
        },
        [self, generation](const std::string&) {
            if (self) self->OnPageFailed(generation);
        });
}

void ListPromotionsWindow::OnPage(int generation, Products page) {
    // Leaves isLoading alone on purpose: by now it describes the newer request, and clearing it
    // would let a second one start beside it.
    if (generation != generation_) return;
    for (auto& product : page)
        if (product) product->Init();
    for (auto& product : page)
        if (product) product->Down();
    isLoading = false;
    if (auto* scroller = scrollView.Get()) scroller->EnableLoadingIndicator(false);
    // Only an empty page marks the end, not a short one. After three filled pages a fourth request
    // is made, and its empty answer stops the paging.
    if (page.empty()) {
        hasLoadedAll = true;
    } else {
        // The adapter is given all rows so far, not just the new ones: 20 products and then 20
        // more make 40 rows. Null products stay in data but get no row.
        data.insert(data.end(), page.begin(), page.end());
        std::vector<Nimbrel::UI::Lists::MyListItemModel> rows;
        auto* controller = UI::Views::Promotions::PromotionsController::Instance.Get();
        for (const auto& product : data) {
            if (!product) continue;
            Nimbrel::UI::Lists::MyListItemModel row;
            row.Product = product;
            if (controller && controller->Data) row.SpecialPromotions = controller->Data->SpecialPromotions;
            rows.push_back(std::move(row));
        }
        if (auto* scroller = scrollView.Get(); scroller && scroller->BasicListAdapter())
            scroller->BasicListAdapter()->SetItems(std::move(rows));
    }
    ShowNote();
}

void ListPromotionsWindow::OnPageFailed(int generation) {
    if (generation != generation_) return;
    isLoading = false;
    if (auto* scroller = scrollView.Get()) scroller->EnableLoadingIndicator(false);
    // If page 1 fails the number drops to 0, and the next NextBatch raises it to 1 and asks for
    // the same page.
    --pageNumber;  // the same page again at the next scroll to the end
    // Without this, a scroll event from a list still resting at its end would repeat the failed
    // request at once, and the error message with it.
    waitForScrollAway_ = true;
    auto* windows = ApplicationManagement::WindowsController::Instance.Get();
    auto* localization = ApplicationManagement::LocalizationController::Instance.Get();
    if (auto* message = windows ? windows->GetWindow<MessageWindow>() : nullptr; message && localization)
        message->Open(localization->GetLocalizedString("PromotionsModule", "ProductsLoadingError"), MessageType::Error, true);
    ShowNote();
}

void ListPromotionsWindow::ShowNote() {
    // Depends on everything loaded so far, so an empty third page doesn't bring up the note while
    // earlier products are shown.
    if (auto* note = noResultsText.Get()) note->Object()->SetActive(data.empty());
}

void ListPromotionsWindow::OnScrollPositionChanged(double position) {
    // A position of 0.3 lifts the wait after a failure and loads nothing; 0, the end of the list,
    // loads the next page unless one of the flags forbids it.
    if (position > static_cast<double>(NEXT_PAGE_POSITION)) {
        waitForScrollAway_ = false;
        return;
    }
    if (isLoading || hasLoadedAll || waitForScrollAway_) return;
    NextBatch();
}

}  // namespace Orvalis::UI::Windows
