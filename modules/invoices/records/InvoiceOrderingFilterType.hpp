#pragma once
// The key the invoice lists are ordered by, as chosen in the ordering window.
#include <cstdint>

namespace Orvalis::UI::Views::InvoicesAndGuaranteesModule {

enum class InvoiceOrderingFilterType : std::int32_t { Null = 0, Name = 1, PurchaseDate = 2, GuaranteeExpirationDate = 3, Cost = 4 };

}  // namespace Orvalis::UI::Views::InvoicesAndGuaranteesModule
