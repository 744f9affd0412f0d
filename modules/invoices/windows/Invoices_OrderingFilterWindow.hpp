#pragma once
// The window in which the user picks what the invoice lists are ordered by: one three-state
// toggle per key (none, descending, ascending). Choosing a direction on one key resets the
// others; the choice goes to the list at once, which keeps it in the store for both lists.
// The rows are made at each opening and destroyed at each closing.
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Ref.hpp"
#include "framework/windows/Window.hpp"
#include "modules/invoices/records/InvoiceOrderingFilterState.hpp"
#include "modules/invoices/records/InvoiceOrderingFilterType.hpp"

namespace Engine {
class RectTransform;
}
namespace Nimbrel::UI::Controls {
class MultiStateToggleControl;
}

namespace Orvalis::UI::Windows {

class Invoices_OrderingFilterWindow : public Nimbrel::UI::Views::Window {
public:
    using InvoiceOrderingFilterType = Views::InvoicesAndGuaranteesModule::InvoiceOrderingFilterType;
    using InvoiceOrderingFilterState = Views::InvoicesAndGuaranteesModule::InvoiceOrderingFilterState;
    using Toggle = Nimbrel::UI::Controls::MultiStateToggleControl;

    static constexpr const char* LOCALIZATION_PREFIX_STRING = "OrderingFilter_Option_";

    // Set on the screen resource: the stored resource of one toggle row, and where rows go.
    std::string orderingFilterToggleResource;
    Engine::Ref<Engine::RectTransform> rowsRect;

    void Open(bool fade) override;
    void Close(bool fade) override;
    using Window::Open;

    void OrderingFilterToggleControlChanged(Toggle* toggleControl, int newState);

    // The rows of the open window by key, in key order; empty while closed.
    std::map<InvoiceOrderingFilterType, Toggle*> Rows() const;

private:
    // Few rows: a list of pairs serves as the map.
    std::vector<std::pair<Engine::Ref<Toggle>, InvoiceOrderingFilterType>> _orderingFilterToggleControlFilterTypeDictionary;
    InvoiceOrderingFilterType _currentOrderingFilterType = InvoiceOrderingFilterType::Null;
    InvoiceOrderingFilterState _currentOrderingFilterState = InvoiceOrderingFilterState::Null;
};

}  // namespace Orvalis::UI::Windows
