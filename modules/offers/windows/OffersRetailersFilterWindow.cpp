/*
 * Lets the user pick the retailers whose offers are listed and carries that choice into the stored
 * offer filters. An opening runs OnViewOpened, Clear and Request; the answer comes back through
 * OnAnswer, which fills data, or through OnRequestError. The entries in data are shared with the
 * list rows, so row taps and the select-all toggle change the same objects. Close hands them to
 * StoreApplyAndLog before the window goes. generation ties an answer to the Clear that came before
 * its request.
 */
#include "modules/offers/windows/OffersRetailersFilterWindow.hpp"

#include "data/analytics/AnalyticsEvent.hpp"
#include "data/controller/DatabaseContext.hpp"
#include "engine/core/Resources.hpp"
#include "framework/controls/TextControl.hpp"
#include "framework/controls/ToggleControl.hpp"
#include "modules/lists/BasicListAdapter.hpp"
#include "modules/lists/ProductScrollViewControl.hpp"
#include "modules/offers/controller/OffersController.hpp"
#include "modules/offers/controls/RetailerToggleControl.hpp"
#include "modules/offers/favorites/OffersFavoritesManager.hpp"
#include "modules/promotions/favorites/SearchFilter.hpp"

namespace Orvalis::UI::Windows {

using Database::Models::Retailer;
using User::OffersFavoritesManager;
using Views::Offers::OffersController;

void OffersRetailersFilterWindow::Awake() {
    Window::Awake();
    if (auto* toggle = selectAllToggle.Get())
        toggle->OnValueChanged().AddListener(this, [this](bool state) { OnSelectAllChanged(state); });
    // Keeps the label's own text, because the same control later shows the loading error and must
    // be able to return to it.
    if (auto* note = noResultsText.Get()) noResultsLabel_ = note->Text();
}

void OffersRetailersFilterWindow::OnEnable() {
    Window::OnEnable();
    // The row events are static and shared by the rows, so the handler is removed first: a second
    // OnEnable without an OnDisable between them still leaves it registered once.
    RetailerToggleControl::OnToggleCheckboxValueChanged.Unsubscribe(this, &OffersRetailersFilterWindow::OnRowCheckboxChanged);
    RetailerToggleControl::OnToggleCheckboxValueChanged.Subscribe(this, &OffersRetailersFilterWindow::OnRowCheckboxChanged);
    RetailerToggleControl::OnSingleRetailerSelected.Unsubscribe(this, &OffersRetailersFilterWindow::OnSingleRetailerSelected);
    RetailerToggleControl::OnSingleRetailerSelected.Subscribe(this, &OffersRetailersFilterWindow::OnSingleRetailerSelected);
}

void OffersRetailersFilterWindow::OnDisable() {
    RetailerToggleControl::OnToggleCheckboxValueChanged.Unsubscribe(this, &OffersRetailersFilterWindow::OnRowCheckboxChanged);
    RetailerToggleControl::OnSingleRetailerSelected.Unsubscribe(this, &OffersRetailersFilterWindow::OnSingleRetailerSelected);
    Window::OnDisable();
}

void OffersRetailersFilterWindow::Open(std::optional<bool> isTopOffer, std::optional<bool> isShoppingCenter,
                                       std::optional<bool> isStore, std::optional<bool> isOnlineStore) {
    // Request reads these four when the opened view loads, so they are set before Open(true).
    IsTopOffer = isTopOffer;
    IsShoppingCenter = isShoppingCenter;
    IsStore = isStore;
    IsOnlineStore = isOnlineStore;
    Open(true);
}

void OffersRetailersFilterWindow::OnViewOpened() {
    Window::OnViewOpened();
    // Every opening starts from the stored filters and the list's current kinds: a reset or a
    // kind change since the last opening shows, and closing stores nothing stale.
    Clear(true);
    // Clear has just called Request. An empty list that is not loading means Request returned
    // early for want of a controller or database context, or the answer came at once.
    if (data.empty() && !isLoading) ShowNote(true, noResultsLabel_);
    // Set last, so that the first Clear skips the asset unloading and the scroll reset.
    isInitialized = true;
}

void OffersRetailersFilterWindow::NextBatch() {
    if (!hasLoadedAll) Request();
}

void OffersRetailersFilterWindow::Clear(bool withLoading) {
    data.clear();
    // Disowns a request still under way: one asked at generation 3 finds 4 when it answers and is
    // dropped.
    ++generation;
    if (auto* adapter = scrollerControl ? scrollerControl->BasicListAdapter() : nullptr) {
        adapter->CustomClearAll();
        if (isInitialized) {
            Engine::Resources::UnloadUnusedAssets();
            adapter->SetNormalizedPosition(1);
        }
    }
    // The disowned request can no longer lower this flag, and if it stayed up Request would return
    // without asking.
    isLoading = false;
    ShowLoading(false);
    hasLoadedAll = false;
    ShowNote(false, noResultsLabel_);
    if (withLoading) Request();
}

void OffersRetailersFilterWindow::Request() {
    OffersController* controller = OffersController::Instance.Get();
    if (isLoading || !Database::Controller::DatabaseContext::Instance || !controller) return;
    // Raised before the call, so that a callback that runs at once can lower it again.
    isLoading = true;
    ShowLoading(true);
    ShowNote(false, noResultsLabel_);
    auto* favorites = OffersFavoritesManager::Instance.Get();
    std::optional<std::vector<int>> assortments;
    if (favorites) assortments = favorites->GetActiveAssortmentIds();
    // The callbacks may run after the window has gone, so they hold a Ref and check it instead of
    // capturing this.
    Engine::Ref<OffersRetailersFilterWindow> self(this);
    const int asked = generation;
    controller->GetRetailers(
        assortments, IsTopOffer, IsShoppingCenter, IsStore, IsOnlineStore,
        [self, asked](std::vector<std::shared_ptr<Retailer>> retailers) {
            if (auto* window = self.Get()) window->OnAnswer(asked, std::move(retailers));
        },
        [self, asked](const std::string&) {
            if (auto* window = self.Get()) window->OnRequestError(asked);
        });
}

void OffersRetailersFilterWindow::OnAnswer(int asked, std::vector<std::shared_ptr<Retailer>> retailers) {
    if (asked != generation) return;
    isLoading = false;
    ShowLoading(false);
    auto* favorites = OffersFavoritesManager::Instance.Get();
    bool any = false;
    for (auto& retailer : retailers) {
        if (!retailer) continue;
        any = true;
        // Read before the next line moves the retailer into its entry. Without a favorites manager
        // a retailer starts selected.
        bool selected = !favorites || favorites->IsRetailerSelected(retailer->Id);
        data.push_back(std::make_shared<RetailerData>(std::move(retailer), selected));
    }
    if (any) {
        RefreshSelectAll();
        if (auto* adapter = scrollerControl ? scrollerControl->BasicListAdapter() : nullptr) {
            std::vector<Nimbrel::UI::Lists::MyListItemModel> rows;
            // The adapter gets rows for the whole of data, and each row points to the entry the
            // window itself keeps.
            for (const auto& entry : data) {
                Nimbrel::UI::Lists::MyListItemModel row;
                row.RetailerData = entry;
                rows.push_back(std::move(row));
            }
            adapter->SetItems(std::move(rows));
        }
    } else {
        // An answer that is empty or holds only nulls marks the end, and NextBatch stops asking.
        hasLoadedAll = true;
        RefreshSelectAll();
    }
    // Tests data and not this answer, so an empty later batch does not put the note over rows that
    // are already listed.
    ShowNote(data.empty(), noResultsLabel_);
}

void OffersRetailersFilterWindow::OnRequestError(int asked) {
    if (asked != generation) return;
    // The loading ends and says why; the next opening asks again.
    isLoading = false;
    ShowLoading(false);
    ShowNote(true, OffersController::LOADING_ERROR_TEXT);
}

void OffersRetailersFilterWindow::RefreshSelectAll() {
    auto* toggle = selectAllToggle.Get();
    if (!toggle) return;
    bool all = true;
    for (const auto& entry : data)
        if (!entry->IsSelected()) all = false;
    // With a notification, OnSelectAllChanged would overwrite the entries: switching off one of
    // five retailers would switch off the other four too.
    toggle->SetIsOnWithoutNotify(all);
}

void OffersRetailersFilterWindow::OnSelectAllChanged(bool state) {
    // Walks a copy, because SetIsSelected raises an event and a handler that changed data would
    // invalidate the iteration.
    for (const auto& entry : std::vector<std::shared_ptr<RetailerData>>(data)) entry->SetIsSelected(state);
}

void OffersRetailersFilterWindow::OnRowCheckboxChanged(std::shared_ptr<Retailer>, bool) { RefreshSelectAll(); }

void OffersRetailersFilterWindow::OnSingleRetailerSelected(std::shared_ptr<Retailer> retailer) {
    if (!retailer) return;
    for (const auto& entry : std::vector<std::shared_ptr<RetailerData>>(data))
        entry->SetIsSelected(entry->Retailer && entry->Retailer->Id == retailer->Id);
    RefreshSelectAll();
    Close(true);
}

void OffersRetailersFilterWindow::Close(bool fade) {
    // Storing comes before the base class closes the window; a Close on a window that is not open
    // stores and logs nothing.
    if (IsOpen() && !IsDestroyPending()) StoreApplyAndLog();
    Window::Close(fade);
}

// Writes a filter per listed retailer and leaves the stored filters of unlisted ones alone. With A
// and B selected and C not, it logs "A, B". With no entries, all stays true, so "all" is logged
// and the filters are still applied.
void OffersRetailersFilterWindow::StoreApplyAndLog() {
    auto* favorites = OffersFavoritesManager::Instance.Get();
    std::string names;
    bool all = true;
    for (const auto& entry : data) {
        if (!entry->Retailer) continue;
        const int id = entry->Retailer->Id;
        if (favorites) favorites->Offers_RetailerFilters[id] = Views::Promotions::SearchFilter(id, entry->IsSelected());
        if (entry->IsSelected()) {
            if (!names.empty()) names += ", ";
            names += entry->Retailer->Name;
        } else {
            all = false;
        }
    }
    if (favorites) favorites->ApplySearchFilters();
    // No retailer chosen filters nothing, as every one chosen does.
    EventLogging::AnalyticsEvent::Log(OffersController::MODULE_NAME, "search_filter_retailers",
                                      all || names.empty() ? "all" : names);
}

void OffersRetailersFilterWindow::ShowLoading(bool shown) {
    if (auto* container = scrollerControl.Get()) container->EnableLoadingIndicator(shown);
}

void OffersRetailersFilterWindow::ShowNote(bool shown, const std::string& text) {
    auto* note = noResultsText.Get();
    if (!note) return;
    if (shown && note->Text() != text) note->SetText(text);
    note->Object()->SetActive(shown);
}

}  // namespace Orvalis::UI::Windows
