#pragma once
// The filter bar above the invoice lists: the search field, and a sideways-scrolling row with
// the ordering button (it opens the ordering window) and the reset button, which clears the
// search and the ordering and then rests for RESET_LOCK seconds.
#include "engine/core/Math.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Routine.hpp"
#include "framework/controls/Control.hpp"
#include "modules/invoices/records/InvoiceOrderingFilterState.hpp"
#include "modules/invoices/records/InvoiceOrderingFilterType.hpp"

namespace Nimbrel::UI::Controls {
class ButtonControl;
}
namespace Orvalis::Controls {
class ScrollViewControl;
class SearchFilterButton;
}  // namespace Orvalis::Controls

namespace Orvalis::UI::Controls {

class SearchBarControl;

class InvoiceListFiltersControl : public Nimbrel::UI::Controls::Control {
public:
    using InvoiceOrderingFilterType = Views::InvoicesAndGuaranteesModule::InvoiceOrderingFilterType;
    using InvoiceOrderingFilterState = Views::InvoicesAndGuaranteesModule::InvoiceOrderingFilterState;

    static constexpr float RESET_LOCK = 2.0f;  // seconds of scaled time

    // Set on the screen resource.
    Engine::Ref<Orvalis::Controls::SearchFilterButton> resetFiltersButton;
    Engine::Ref<Orvalis::Controls::SearchFilterButton> orderingFilterButton;
    Engine::Ref<Orvalis::Controls::ScrollViewControl> filtersScroll;  // horizontal
    Engine::Ref<Nimbrel::UI::Controls::ButtonControl> filtersScrollLeftArrowButton;
    Engine::Ref<Nimbrel::UI::Controls::ButtonControl> filtersScrollRightArrowButton;
    Engine::Ref<SearchBarControl> searchBar;

    SearchBarControl* SearchBar() const { return searchBar.Get(); }

    void SearchBarOnSubmitEventHandler(std::string searchText);
    void OrderingButtonClicked();
    // Hands the ordering to the open module's list view, which keeps it and reloads.
    void SetOrdering(InvoiceOrderingFilterType type, InvoiceOrderingFilterState state);
    void OnResetFiltersButtonClickEventHandler();
    void FiltersScrollUpdate(Engine::Vector2 value);
    void SetupOrderingButton();
    void UnsetupOrderingButton();
    void OnSearchFiltersAppliedEventHandler() {}

    // Component
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

private:
    Engine::Routine ResetFiltersButtonInteractableStateCoroutine();

    Engine::Connection orderingClick_ = 0;
    Engine::RoutineHandle resetLock_;
};

}  // namespace Orvalis::UI::Controls
