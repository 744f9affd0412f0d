#pragma once
// One invoice or guarantee the user keeps on the device, a value record stored in the settings
// file under its id. The texts are shown as the user typed them.
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "engine/json/JsonRecord.hpp"
#include "modules/invoices/records/InvoiceContentType.hpp"

namespace Orvalis::UI::Views::InvoicesAndGuaranteesModule {

struct Invoice {
    std::optional<std::string> Id;  // GUID text
    std::vector<std::string> ImageIds;
    std::optional<std::string> Title;
    std::optional<std::string> Store;
    std::optional<std::string> Brand;
    std::optional<std::string> PurchaseDateAndTimeFormat;
    std::optional<std::string> GuaranteeLengthFormat;
    std::optional<std::string> PriceFormat;
    InvoiceContentType ContentType = InvoiceContentType::Invoice;

    // Whether Id is neither null, empty nor white space.
    bool IsValid() const {
        return Id && std::string_view(*Id).find_first_not_of(" \t\r\n\v\f") != std::string_view::npos;
    }

    bool operator==(const Invoice&) const = default;

    static constexpr auto JsonFields() {
        return std::tuple{Engine::Field("Id", &Invoice::Id),
                          Engine::Field("ImageIds", &Invoice::ImageIds),
                          Engine::Field("Title", &Invoice::Title),
                          Engine::Field("Store", &Invoice::Store),
                          Engine::Field("Brand", &Invoice::Brand),
                          Engine::Field("PurchaseDateAndTimeFormat", &Invoice::PurchaseDateAndTimeFormat),
                          Engine::Field("GuaranteeLengthFormat", &Invoice::GuaranteeLengthFormat),
                          Engine::Field("PriceFormat", &Invoice::PriceFormat),
                          Engine::Field("ContentType", &Invoice::ContentType)};
    }
};

}  // namespace Orvalis::UI::Views::InvoicesAndGuaranteesModule
