#pragma once
// The screen resources of the invoices module's home, list and search views and of the
// invoice row the lists share.
#include "engine/core/SceneObject.hpp"
#include "framework/views/View.hpp"

namespace Orvalis::Invoices {

inline constexpr const char* INVOICE_ROW = "Invoices/InvoiceRow";

Nimbrel::UI::Views::View* BuildInvoicesHomeView(Engine::SceneObject* views);
Nimbrel::UI::Views::View* BuildInvoicesListView(Engine::SceneObject* views);
Nimbrel::UI::Views::View* BuildInvoicesSearchView(Engine::SceneObject* views);
// The row resource.
void RegisterInvoicesViewsScreens();

}  // namespace Orvalis::Invoices
