#pragma once
// One invoice or guarantee the user keeps on the device, a value record stored in the settings
// file under its id. The texts are shown as the user typed them. A copy is a whole copy: two
// copies never share their list of photograph ids, so a change reaches the store only through
// InvoicesDataManager::AddOrUpdateInvoice.
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "engine/json/DateTime.hpp"
#include "engine/json/Decimal.hpp"
#include "engine/json/JsonRecord.hpp"
#include "modules/invoices/records/InvoiceContentType.hpp"

namespace Orvalis::UI::Views::InvoicesAndGuaranteesModule {

struct Invoice {
    // "yyyy-MM-ddTHH:mm:ss", invariant, no zone.
    static constexpr const char* PURCHASE_DATE_FORMAT = "yyyy-MM-ddTHH:mm:ss";

    std::optional<std::string> Id;  // GUID text
    std::vector<std::string> ImageIds;  // photograph ids (their names in the photo storage), in display order
    std::optional<std::string> Title;
    std::optional<std::string> Store;
    std::optional<std::string> Brand;
    std::optional<std::string> PurchaseDateAndTimeFormat;
    std::optional<std::string> GuaranteeLengthFormat;  // whole months, invariant digits
    std::optional<std::string> PriceFormat;            // invariant decimal text
    InvoiceContentType ContentType = InvoiceContentType::Invoice;

    // A new record of the kind: no id yet, no photographs, a guarantee of 0 months.
    static Invoice Create(InvoiceContentType invoiceContentType = InvoiceContentType::Invoice);

    // Whether Id is neither null, empty nor white space.
    bool IsValid() const {
        return Id && std::string_view(*Id).find_first_not_of(" \t\r\n\v\f") != std::string_view::npos;
    }
    // Same Id text (ordinal).
    bool Compare(const Invoice& other) const { return Id == other.Id; }

    // The purchase moment read exactly in PURCHASE_DATE_FORMAT (no blanks, no zone); nothing
    // when the text is null or does not match. Writing nothing writes null.
    std::optional<Engine::DateTime> PurchaseDateAndTime() const;
    void SetPurchaseDateAndTime(std::optional<Engine::DateTime> value);
    // Digits only: no sign, blank or separator; nothing otherwise or beyond 32 bits.
    std::optional<int> GuaranteeLength() const;
    void SetGuaranteeLength(std::optional<int> value);
    // The price as a currency text in the invariant culture reads it: blanks around, a
    // leading or trailing sign or parentheses, "," thousands separators, "." decimal point,
    // the currency sign "¤". Written in the decimal's own form, which keeps its places.
    std::optional<Engine::Decimal> Price() const;
    void SetPrice(std::optional<Engine::Decimal> value);

    // The parsers behind the three properties.
    static std::optional<Engine::DateTime> ParsePurchaseDate(std::string_view text);
    static std::optional<int> ParseGuaranteeLength(std::string_view text);
    static std::optional<Engine::Decimal> ParsePrice(std::string_view text);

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
