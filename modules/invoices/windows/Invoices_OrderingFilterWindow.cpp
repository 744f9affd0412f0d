/*
 * Builds one toggle per ordering key, marks the one the invoice list is using now, and passes each
 * later change back to that list. Open fills the row list, which doubles as the sign that rows
 * exist. A toggle change goes through OrderingFilterToggleControlChanged, which resets the other
 * rows silently and hands the pair of key and state to the list view. Close destroys the rows and
 * empties the row list, and the next Open builds rows only after that.
 */
#include "modules/invoices/windows/Invoices_OrderingFilterWindow.hpp"

#include "engine/core/Resources.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/ui/RectTransform.hpp"
#include "framework/controls/MultiStateToggleControl.hpp"
#include "modules/invoices/views/InvoicesHomeView_List.hpp"
#include "shell/localization/LocalizationController.hpp"
#include "shell/modules/Module.hpp"

namespace Orvalis::UI::Windows {

using Views::InvoicesAndGuaranteesModule::InvoicesHomeView_List;

namespace {

// The name ends up in the row object's name and in its localization entry: Cost gives
// "OrderingFilter_Option_Cost".
const char* KeyName(Invoices_OrderingFilterWindow::InvoiceOrderingFilterType type) {
    using T = Invoices_OrderingFilterWindow::InvoiceOrderingFilterType;
    switch (type) {
        case T::Name: return "Name";
        case T::PurchaseDate: return "PurchaseDate";
        case T::GuaranteeExpirationDate: return "GuaranteeExpirationDate";
        case T::Cost: return "Cost";
        case T::Null: break;
    }
    return "Null";
}

// Looked up at each use, not kept. It is null without a current module, so both callers test it.
InvoicesHomeView_List* ListView() {
    auto* module = Nimbrel::UI::Views::IModuleHost::Current();
    return module ? module->GetView<InvoicesHomeView_List>() : nullptr;
}

}  // namespace

void Invoices_OrderingFilterWindow::Open(bool fade) {
    Window::Open(fade);
    // A second opening without a closing between them would make a second set of rows.
    if (!_orderingFilterToggleControlFilterTypeDictionary.empty()) return;
    Engine::RectTransform* rows = rowsRect.Get();
    if (!rows) return;
    auto* localization = ApplicationManagement::LocalizationController::Instance.Get();
    InvoicesHomeView_List* list = ListView();
    // The bound is literal: a further key gets a row only once it is raised.
    for (int key = 1; key <= 4; ++key) {
        const auto type = static_cast<InvoiceOrderingFilterType>(key);
        Engine::SceneObject* object = Engine::Resources::Instantiate(orderingFilterToggleResource, rows->Object());
        Toggle* toggle = object ? object->GetComponentInChildren<Toggle>(true) : nullptr;
        if (!toggle) {
            // A resource without a toggle costs only its own row; the half-made object must not
            // stay under the holder.
            if (object) Engine::Destroy(object);
            continue;
        }
        object->SetName(object->Name() + "_" + KeyName(type));
        object->SetActive(true);
        const std::string entry = std::string(LOCALIZATION_PREFIX_STRING) + KeyName(type);
        toggle->SetToggleHeaderText(localization ? localization->GetLocalizedString("InvoicesModule", entry) : entry);
        _orderingFilterToggleControlFilterTypeDictionary.emplace_back(toggle, type);
        // Set silently and before the listener is added, so showing the current order is not taken
        // for a new choice.
        if (list && list->CurrentOrderingFilterType() == type)
            toggle->OverrideSetCurrentStateWithoutNotify(static_cast<int>(list->CurrentOrderingFilterState()));
        toggle->OnCurrentStateChanged.AddListener(
            this, [this](Toggle* changed, int state) { OrderingFilterToggleControlChanged(changed, state); });
    }
}

void Invoices_OrderingFilterWindow::OrderingFilterToggleControlChanged(Toggle* toggleControl, int newState) {
    InvoiceOrderingFilterType type = InvoiceOrderingFilterType::Null;
    for (auto& [row, key] : _orderingFilterToggleControlFilterTypeDictionary) {
        // The silent reset keeps the other rows from calling back into this method.
        if (row.Get() == toggleControl) type = key;
        else if (Toggle* other = row.Get()) other->OverrideSetCurrentStateWithoutNotify(0);
    }
    // State 0 drops the key as well: Cost at state 2 sends Cost and 2, Cost back at 0 sends Null
    // and 0.
    _currentOrderingFilterType = newState != 0 ? type : InvoiceOrderingFilterType::Null;
    _currentOrderingFilterState = static_cast<InvoiceOrderingFilterState>(newState);
    if (InvoicesHomeView_List* list = ListView())
        list->SetInvoiceListOrderingFilter(_currentOrderingFilterType, _currentOrderingFilterState, false);
}

std::map<Invoices_OrderingFilterWindow::InvoiceOrderingFilterType, Invoices_OrderingFilterWindow::Toggle*>
Invoices_OrderingFilterWindow::Rows() const {
    std::map<InvoiceOrderingFilterType, Toggle*> rows;
    for (const auto& [row, key] : _orderingFilterToggleControlFilterTypeDictionary)
        if (Toggle* toggle = row.Get()) rows[key] = toggle;
    return rows;
}

void Invoices_OrderingFilterWindow::Close(bool fade) {
    Engine::SceneObject* holder = rowsRect ? rowsRect->Object() : nullptr;
    for (auto& [row, key] : _orderingFilterToggleControlFilterTypeDictionary) {
        if (Toggle* toggle = row.Get()) {
            toggle->OnCurrentStateChanged.RemoveAllListeners();
            // With holder, row, panel and toggle nested in that order, the climb goes from toggle
            // to panel to row and stops there. Without a holder only the toggle's own object is
            // destroyed.
            Engine::SceneObject* object = toggle->Object();
            // The row resource's root, when the toggle sits below it.
            while (holder && object->Parent() && object->Parent() != holder) object = object->Parent();
            Engine::Destroy(object);
        }
    }
    _orderingFilterToggleControlFilterTypeDictionary.clear();
    Window::Close(fade);
}

}  // namespace Orvalis::UI::Windows
