/*
 * Connects the filter bar's controls to the invoice store and to the list view. A submitted search
 * asks the store to apply the filters, the ordering button opens its window, and a reset clears
 * the search text, the store's filters and the ordering in that order. Subscriptions to the store,
 * the search bar and the ordering button last from OnEnable to OnDisable, while the other button
 * and scroll listeners are added once, in Awake and Start.
 */
#include "modules/invoices/controls/InvoiceListFiltersControl.hpp"

#include "framework/controls/ButtonControl.hpp"
#include "framework/controls/ScrollViewControl.hpp"
#include "framework/controls/SearchFilterButton.hpp"
#include "modules/invoices/data/InvoicesDataManager.hpp"
#include "modules/invoices/views/InvoicesHomeView_List.hpp"
#include "modules/invoices/windows/Invoices_OrderingFilterWindow.hpp"
#include "shell/app/WindowsController.hpp"
#include "shell/controls/SearchBarControl.hpp"
#include "shell/modules/Module.hpp"

namespace Orvalis::UI::Controls {

using User::InvoicesDataManager;
using Views::InvoicesAndGuaranteesModule::InvoicesHomeView_List;

void InvoiceListFiltersControl::Awake() {
    Control::Awake();
    if (auto* reset = resetFiltersButton.Get())
        reset->OnClick().AddListener(this, [this] { OnResetFiltersButtonClickEventHandler(); });
}

void InvoiceListFiltersControl::OnEnable() {
    if (auto* store = InvoicesDataManager::Instance.Get()) {
        // Taken off before it is added, so that a repeated OnEnable leaves one subscription and a
        // submit is not handled twice.
        store->OnSearchFiltersApplied.Unsubscribe(this, &InvoiceListFiltersControl::OnSearchFiltersAppliedEventHandler);
        store->OnSearchFiltersApplied.Subscribe(this, &InvoiceListFiltersControl::OnSearchFiltersAppliedEventHandler);
    }
    if (SearchBarControl* bar = searchBar.Get()) {
        bar->OnSubmit.Unsubscribe(this, &InvoiceListFiltersControl::SearchBarOnSubmitEventHandler);
        bar->OnSubmit.Subscribe(this, &InvoiceListFiltersControl::SearchBarOnSubmitEventHandler);
    }
    // A lock that was running when the bar was hidden has stopped with it.
    if (auto* reset = resetFiltersButton.Get()) reset->SetInteractable(true);
    SetupOrderingButton();
}

void InvoiceListFiltersControl::OnDisable() {
    if (auto* store = InvoicesDataManager::Instance.Get())
        store->OnSearchFiltersApplied.Unsubscribe(this, &InvoiceListFiltersControl::OnSearchFiltersAppliedEventHandler);
    if (SearchBarControl* bar = searchBar.Get())
        bar->OnSubmit.Unsubscribe(this, &InvoiceListFiltersControl::SearchBarOnSubmitEventHandler);
    UnsetupOrderingButton();
}

void InvoiceListFiltersControl::Start() {
    if (auto* scroll = filtersScroll.Get()) {
        scroll->SetHorizontalNormalizedPosition(0);
        scroll->OnValueChanged().AddListener(this, [this](Engine::Vector2 value) { FiltersScrollUpdate(value); });
    }
    // Sets the arrows for the starting position without waiting for a scroll event: at 0 the left
    // arrow is hidden and the right one shown.
    FiltersScrollUpdate({0, 0});
    if (auto* left = filtersScrollLeftArrowButton.Get()) left->OnClick().AddListener(this, [this] {
        if (auto* scroll = filtersScroll.Get()) scroll->SetHorizontalNormalizedPosition(0);
    });
    if (auto* right = filtersScrollRightArrowButton.Get()) right->OnClick().AddListener(this, [this] {
        if (auto* scroll = filtersScroll.Get()) scroll->SetHorizontalNormalizedPosition(1);
    });
}

// The position runs from 0 at the left end to 1 at the right. An arrow hides within a tenth of its
// own end: 0.05 shows only the right one, 0.5 both, 0.95 only the left.
void InvoiceListFiltersControl::FiltersScrollUpdate(Engine::Vector2 value) {
    if (auto* left = filtersScrollLeftArrowButton.Get()) left->Object()->SetActive(value.x >= 0.1f);
    if (auto* right = filtersScrollRightArrowButton.Get()) right->Object()->SetActive(value.x < 0.9f);
}

void InvoiceListFiltersControl::SetupOrderingButton() {
    auto* button = orderingFilterButton.Get();
    // A nonzero connection means the listener is already there; adding another would open the
    // window twice per tap.
    if (!button || orderingClick_) return;
    orderingClick_ = button->OnClick().AddListener(this, [this] { OrderingButtonClicked(); });
}

void InvoiceListFiltersControl::UnsetupOrderingButton() {
    if (auto* button = orderingFilterButton.Get(); button && orderingClick_) button->OnClick().RemoveListener(orderingClick_);
    // Zeroed even when the button is gone, so the next SetupOrderingButton can connect again.
    orderingClick_ = 0;
}

void InvoiceListFiltersControl::SearchBarOnSubmitEventHandler(std::string) {
    // The list reads the search text itself when it reloads.
    if (auto* store = InvoicesDataManager::Instance.Get()) store->ApplySearchFilters();
}

void InvoiceListFiltersControl::OrderingButtonClicked() {
    auto* windows = ApplicationManagement::WindowsController::Instance.Get();
    if (auto* window = windows ? windows->GetWindow<Windows::Invoices_OrderingFilterWindow>() : nullptr) window->Open(true);
}

void InvoiceListFiltersControl::SetOrdering(InvoiceOrderingFilterType type, InvoiceOrderingFilterState state) {
    auto* module = GetModule();
    // Without an open module or its list view the ordering is dropped; nothing is kept here for
    // later.
    if (auto* list = module ? module->GetView<InvoicesHomeView_List>() : nullptr)
        list->SetInvoiceListOrderingFilter(type, state, false);
}

void InvoiceListFiltersControl::OnResetFiltersButtonClickEventHandler() {
    auto* reset = resetFiltersButton.Get();
    // Ignores a press during the lock. When no button is set the reset still goes ahead, just
    // without a lock.
    if (reset && !reset->Interactable()) return;
    if (reset) {
        reset->SetInteractable(false);
        // An older lock would release the button too early: one started at 0 s would end at 2 s,
        // though a reset at 1 s should hold it until 3 s.
        if (resetLock_.IsRunning()) StopRoutine(resetLock_);
        resetLock_ = StartRoutine(ResetFiltersButtonInteractableStateCoroutine(), "ResetFiltersButtonInteractableState");
    }
    // Emptied before the filters are applied, because the list reads the search text when it
    // reloads and would otherwise search for the old one.
    if (SearchBarControl* bar = searchBar.Get()) bar->ClearText();
    if (auto* store = InvoicesDataManager::Instance.Get()) store->ClearAndApplySearchFilters();
    SetOrdering(InvoiceOrderingFilterType::Null, InvoiceOrderingFilterState::Null);
}

Engine::Routine InvoiceListFiltersControl::ResetFiltersButtonInteractableStateCoroutine() {
    co_await Engine::WaitSeconds(RESET_LOCK);
    // Looked up again after the wait, as the button may have gone in the meantime.
    if (auto* reset = resetFiltersButton.Get()) reset->SetInteractable(true);
}

}  // namespace Orvalis::UI::Controls
