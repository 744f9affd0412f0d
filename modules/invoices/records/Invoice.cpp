/*
 * Converts between the texts an invoice is stored as and the date, month count and price they
 * stand for. The getters parse the text anew on each call and cache nothing, so the text fields
 * stay the only state and a text that does not parse is kept but reads as nothing. Setters write
 * plain forms without blanks or separators, and an empty value resets the text to null.
 */
#include "modules/invoices/records/Invoice.hpp"

#include <charconv>
#include <cstdio>

namespace Orvalis::UI::Views::InvoicesAndGuaranteesModule {

namespace {

// Compares by ASCII range, so the locale plays no part and a byte of a multi-byte character is not
// a digit.
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The blanks number parsing skips: tab, line feed, vertical tab, form feed, carriage return, space.
bool IsNumberWhite(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// The invariant culture's currency sign, U+00A4.
constexpr std::string_view CURRENCY_SIGN = "\xC2\xA4";

// The caller must already have checked that the range lies inside the text and holds only digits.
// "2024" builds up as 2, 20, 202, 2024; the callers here ask for four digits at most, so int
// cannot overflow.
int Digits(std::string_view text, std::size_t at, std::size_t count) {
    int value = 0;
    for (std::size_t i = at; i < at + count; ++i) value = value * 10 + (text[i] - '0');
    return value;
}

}  // namespace

// The "0" makes GuaranteeLength() give 0 instead of nothing, while the date and price stay null.
// The record fails IsValid() until an Id is set.
Invoice Invoice::Create(InvoiceContentType invoiceContentType) {
    Invoice invoice;
    invoice.GuaranteeLengthFormat = "0";
    invoice.ContentType = invoiceContentType;
    return invoice;
}

std::optional<Engine::DateTime> Invoice::ParsePurchaseDate(std::string_view text) {
    // yyyy-MM-ddTHH:mm:ss
    static constexpr std::string_view shape = "dddd-dd-ddTdd:dd:dd";
    // Comes first because the loop and the fixed offsets below index the text without further
    // checks.
    if (text.size() != shape.size()) return std::nullopt;
    for (std::size_t i = 0; i < shape.size(); ++i) {
        // A 'd' in the shape stands for one digit and every other character for itself, so a
        // lower-case 't' or a trailing zone is refused.
        if (shape[i] == 'd' ? !IsDigit(text[i]) : text[i] != shape[i]) return std::nullopt;
    }
    const int hour = Digits(text, 11, 2), minute = Digits(text, 14, 2), second = Digits(text, 17, 2);
    // A second of 60 is refused too. The day and month are not checked here but left to TryCreate,
    // whose result is returned as it is.
    if (hour > 23 || minute > 59 || second > 59) return std::nullopt;
    return Engine::DateTime::TryCreate(Digits(text, 0, 4), Digits(text, 5, 2), Digits(text, 8, 2), hour, minute, second);
}

std::optional<int> Invoice::ParseGuaranteeLength(std::string_view text) {
    if (text.empty()) return std::nullopt;
    // from_chars would accept a leading minus, so "-3" has to be refused here.
    for (char c : text)
        if (!IsDigit(c)) return std::nullopt;
    int value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // "2147483648", one above the largest int, passes the digit check but fails here; leading
    // zeros are fine, "007" gives 7.
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// Reads in three passes that share the position and the flags, so a sign or currency sign seen in
// front is not accepted again behind. "(1,234.50)" collects "1234.50" and comes out as -1234.50.
std::optional<Engine::Decimal> Invoice::ParsePrice(std::string_view text) {
    std::size_t i = 0;
    const std::size_t n = text.size();
    bool sign = false, negative = false, parens = false, currency = false;
    auto matchCurrency = [&] {
        if (currency || text.substr(i, CURRENCY_SIGN.size()) != CURRENCY_SIGN) return false;
        currency = true;
        i += CURRENCY_SIGN.size();
        return true;
    };
    // Leading part: blanks, one sign or an opening parenthesis, the currency sign. A blank may
    // follow a sign only once the currency sign has been seen ("- 5" is refused, "-¤ 5" read).
    while (i < n) {
        char c = text[i];
        if (IsNumberWhite(c) && (!sign || currency)) {
            ++i;
        } else if (!sign && (c == '+' || c == '-')) {
            sign = true;
            negative = c == '-';
            ++i;
        } else if (!sign && c == '(') {
            // The parenthesis counts as the sign, so "(-5)" and "(5-)" are both refused.
            sign = parens = negative = true;
            ++i;
        } else if (!matchCurrency()) {
            break;
        }
    }
    // Digits with thousands separators after the first digit, then an optional point and digits.
    std::string number;
    bool digits = false, point = false;
    while (i < n) {
        char c = text[i];
        if (IsDigit(c)) {
            digits = true;
            number += c;
        } else if (c == '.' && !point) {
            point = true;
            number += '.';
        } else if (c == ',' && digits && !point) {
            // a thousands separator: dropped
        } else {
            break;
        }
        // A dropped comma also gets here. Group sizes are not checked: "1,2,3" reads as 123.
        ++i;
    }
    if (!digits) return std::nullopt;
    // Trailing part: blanks, a sign when none led, the closing parenthesis, the currency sign.
    bool closed = !parens;
    while (i < n) {
        char c = text[i];
        if (IsNumberWhite(c)) {
            ++i;
        } else if (!sign && (c == '+' || c == '-')) {
            sign = true;
            negative = c == '-';
            ++i;
        } else if (parens && !closed && c == ')') {
            closed = true;
            ++i;
        } else if (!matchCurrency()) {
            break;
        }
    }
    // Refuses leftover text, as in "5 EUR", and a parenthesis left open, as in "(5".
    if (i != n || !closed) return std::nullopt;
    // Gives Decimal::Parse digits on both sides of a point: "5." becomes "5" and ".5" becomes
    // "0.5". At least one digit was found, so the text is not empty here.
    if (number.back() == '.') number.pop_back();
    if (number.front() == '.') number.insert(number.begin(), '0');
    auto value = Engine::Decimal::Parse(number);
    if (!value) return std::nullopt;
    return negative ? -*value : *value;
}

std::optional<Engine::DateTime> Invoice::PurchaseDateAndTime() const {
    if (!PurchaseDateAndTimeFormat) return std::nullopt;
    return ParsePurchaseDate(*PurchaseDateAndTimeFormat);
}

void Invoice::SetPurchaseDateAndTime(std::optional<Engine::DateTime> value) {
    if (!value) {
        PurchaseDateAndTimeFormat.reset();
        return;
    }
    char text[32];
    // Zero padding keeps the fixed 19 characters ParsePurchaseDate demands, such as
    // "2024-03-05T08:05:00".
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d", value->Year(), value->Month(), value->Day(),
                  value->Hour(), value->Minute(), value->Second());
    PurchaseDateAndTimeFormat = text;
}

std::optional<int> Invoice::GuaranteeLength() const {
    if (!GuaranteeLengthFormat) return std::nullopt;
    return ParseGuaranteeLength(*GuaranteeLengthFormat);
}

void Invoice::SetGuaranteeLength(std::optional<int> value) {
    if (value) GuaranteeLengthFormat = std::to_string(*value);
    else GuaranteeLengthFormat.reset();
}

std::optional<Engine::Decimal> Invoice::Price() const {
    if (!PriceFormat) return std::nullopt;
    return ParsePrice(*PriceFormat);
}

void Invoice::SetPrice(std::optional<Engine::Decimal> value) {
    if (value) PriceFormat = value->ToString();
    else PriceFormat.reset();
}

}  // namespace Orvalis::UI::Views::InvoicesAndGuaranteesModule
