#pragma once
// The screen resources of the invoices module's windows: the edit window with its date
// picker and photo strip, and the ordering window with its toggle row.
namespace Orvalis::Invoices {

inline constexpr const char* ORDERING_TOGGLE_ROW = "Invoices/OrderingToggleRow";
inline constexpr const char* INVOICE_IMAGE_SLOT = "Invoices/InvoiceImageSlot";

void RegisterInvoicesWindowScreens();

}  // namespace Orvalis::Invoices
