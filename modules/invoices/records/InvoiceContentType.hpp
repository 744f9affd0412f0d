#pragma once
// What a stored invoice record holds: the invoice, the guarantee or both.
#include <array>
#include <cstdint>

#include "engine/json/EnumNames.hpp"

namespace Orvalis::UI::Views::InvoicesAndGuaranteesModule {

enum class InvoiceContentType : std::int32_t { Invoice = 0, Guarantee = 1, InvoiceAndGuarantee = 2 };

constexpr auto JsonEnumNames(InvoiceContentType) {
    using T = InvoiceContentType;
    return std::array{Engine::EnumName<T>{T::Invoice, "Invoice"}, Engine::EnumName<T>{T::Guarantee, "Guarantee"},
                      Engine::EnumName<T>{T::InvoiceAndGuarantee, "InvoiceAndGuarantee"}};
}

}  // namespace Orvalis::UI::Views::InvoicesAndGuaranteesModule
