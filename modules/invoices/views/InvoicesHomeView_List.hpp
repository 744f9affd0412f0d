#pragma once
// One list view for both of the user's lists, the invoices and the guarantees: the home view
// sets its title and kind before it shows it. It lists the store's records of that kind that
// match the filter bar's search text, in the stored ordering, all in one page, and reloads
// whenever the store tells it a record or the filters changed.
#include <string>
#include <vector>

#include "engine/core/Ref.hpp"
#include "engine/core/Routine.hpp"
#include "framework/views/View.hpp"
#include "modules/invoices/records/Invoice.hpp"
#include "modules/invoices/records/InvoiceOrderingFilterState.hpp"
#include "modules/invoices/records/InvoiceOrderingFilterType.hpp"

namespace Engine {
class Image;
class RectTransform;
class Text;
}  // namespace Engine
namespace Nimbrel::UI::Controls {
class ButtonControl;
}
namespace Nimbrel::UI::Lists {
class ProductScrollViewControl;
}
namespace Orvalis::UI::Controls {
class InvoiceListFiltersControl;
class PromotionControl;
}  // namespace Orvalis::UI::Controls

namespace Orvalis::UI::Views::InvoicesAndGuaranteesModule {

class InvoicesHomeView_List : public Nimbrel::UI::Views::View {
public:
    static constexpr float LIST_TOP = -440;  // anchored y of the list below the banners

    // Set on the screen resource.
    Engine::Ref<Controls::InvoiceListFiltersControl> searchFilters;
    Engine::Ref<Nimbrel::UI::Controls::ButtonControl> backButton;
    Engine::Ref<Nimbrel::UI::Lists::ProductScrollViewControl> scrollView;
    std::vector<Engine::Ref<Engine::Image>> backgrounds;
    Engine::Ref<Engine::Text> titleText;
    Engine::Ref<Nimbrel::UI::Controls::ButtonControl> addButton;
    Engine::Ref<Engine::SceneObject> noResultsGO;
    Engine::Ref<Engine::SceneObject> _headerSortButtonGO;
    Engine::Ref<Engine::SceneObject> _headerResetButtonGO;
    Engine::Ref<Engine::SceneObject> _searchInputFieldGO;
    Engine::Ref<Engine::SceneObject> _addNewButtonGO;
    Engine::Ref<Controls::PromotionControl> topPromotionControl;

    // Set by the home view before the list is shown.
    std::string Title;
    InvoiceContentType ContentType = InvoiceContentType::Invoice;

    InvoiceOrderingFilterType CurrentOrderingFilterType() const { return _currentOrderingFilterType; }
    InvoiceOrderingFilterState CurrentOrderingFilterState() const { return _currentOrderingFilterState; }
    // The view's copy; unless overrideSave the store keeps it too and the list reloads.
    void SetInvoiceListOrderingFilter(InvoiceOrderingFilterType type, InvoiceOrderingFilterState state, bool overrideSave);

    // Both reload the list once the recycling list is ready.
    void Refresh();
    void Refresh(Invoice invoice);
    void Clear();
    // Loads the whole list: the result is one page, so a second call waits for the next Clear.
    void NextPage();
    void OnScrollPositionChanged(double value);
    void FixScrollRect();
    void OnAddButtonClick();

    const std::vector<Invoice>& Data() const { return data; }
    int PageNumber() const { return pageNumber; }
    bool HasLoadedAll() const { return hasLoadedAll; }

    // Component
    void Awake() override;
    void OnDestroy() override;

protected:
    void OnViewOpened() override;
    void OnViewClosed() override;

private:
    Engine::Routine RefreshCoroutine();
    void StopListening();
    void ShowOnboarding();

    InvoiceOrderingFilterType _currentOrderingFilterType = InvoiceOrderingFilterType::Null;
    InvoiceOrderingFilterState _currentOrderingFilterState = InvoiceOrderingFilterState::Null;
    int pageNumber = 0;
    bool hasLoadedAll = false;
    bool isLoading = false;
    std::vector<Invoice> data;
};

}  // namespace Orvalis::UI::Views::InvoicesAndGuaranteesModule
