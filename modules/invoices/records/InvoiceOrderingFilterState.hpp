#pragma once
// Which way the invoice lists run. The names are the ordering window's own: Descending lists
// the smallest key first, Ascending the largest first.
#include <cstdint>

namespace Orvalis::UI::Views::InvoicesAndGuaranteesModule {

enum class InvoiceOrderingFilterState : std::int32_t { Null = 0, Descending = 1, Ascending = 2 };

}  // namespace Orvalis::UI::Views::InvoicesAndGuaranteesModule
