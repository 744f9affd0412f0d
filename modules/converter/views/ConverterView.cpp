/*
 * Converts between euro and kuna while the user types, using integer cents throughout. Each
 * keystroke goes through OnChanged, which cleans the text, writes it back to the field, parses it
 * to cents, converts and shows the result. Leaving a field goes through OnEndEdit, which logs the
 * text and tidies it without converting again. The two directions share this code and differ in
 * the controls, the currency sign and the conversion function passed along. Any of the controls
 * may be missing, and the steps that need it are then skipped.
 */
#include "modules/converter/views/ConverterView.hpp"

#include <cmath>

#include "data/analytics/AnalyticsEvent.hpp"
#include "engine/json/Decimal.hpp"
#include "engine/ui/widgets/InputField.hpp"
#include "framework/controls/InputFieldControl.hpp"
#include "framework/controls/TextControl.hpp"
#include "framework/utilities/AmountFormatter.hpp"
#include "modules/converter/controller/ConverterController.hpp"
#include "shell/app/WindowsController.hpp"

namespace Orvalis::UI::Views::Converter {

using Nimbrel::UI::Controls::InputFieldControl;
using Nimbrel::UI::Controls::TextControl;

namespace {

// Compares against ASCII digits directly, so neither the locale nor a negative char value from a
// UTF-8 byte can matter.
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

constexpr const char* KUNA = "kn";
constexpr const char* EURO = "\xE2\x82\xAC";

}  // namespace

// "1.234,567" first becomes "1,234,567", is cut at the second comma to "1,234" and then to two
// decimals, "1,23". A point is thus read as the decimal sign even where it was meant to group
// thousands.
std::string ConverterView::FormatInputFieldTextOnValueChanged(const std::string& text) {
    std::string kept;
    for (char c : text) {
        if (IsDigit(c)) kept += c;
        else if (c == '.' || c == ',') kept += ',';
    }
    std::size_t comma = kept.find(',');
    if (comma != std::string::npos) {
        std::size_t second = kept.find(',', comma + 1);
        if (second != std::string::npos) kept.erase(second);
        if (kept.size() - comma - 1 > 2) kept.erase(comma + 3);
    }
    // Beyond this many whole digits the exact cent arithmetic would overflow; the extra digits
    // are dropped as the decimals beyond two are.
    std::size_t whole = comma == std::string::npos ? kept.size() : comma;
    // The cuts above only remove text behind the first comma, so its position still holds. This
    // erase takes digits from between the twelfth digit and the comma, and the decimals move left
    // unchanged.
    if (whole > MAX_WHOLE_DIGITS) kept.erase(MAX_WHOLE_DIGITS, whole - MAX_WHOLE_DIGITS);
    return kept;
}

// Expects text already cleaned by FormatInputFieldTextOnValueChanged. "007,5" becomes "7,50", ",5"
// becomes "0,50", "12," becomes "12" and "0,00" stays as it is.
std::string ConverterView::FormatInputFieldTextOnEndEdit(const std::string& text) {
    std::size_t firstNonZero = text.find_first_not_of('0');
    std::string out;
    // No character other than '0' was found, which covers both an empty text and a row of zeros.
    if (firstNonZero == std::string::npos) {
        out = "0";
    } else {
        if (text[firstNonZero] == ',') out = "0";
        out.append(text, firstNonZero, std::string::npos);
    }
    std::size_t comma = out.find(',');
    if (comma != std::string::npos && out.size() - comma - 1 == 1) out += '0';
    if (out.back() == ',') out.pop_back();
    return out;
}

// "12,5" gives whole 12 and fraction 5, scaled to 50, so 1250 cents. A second separator or any
// other character refuses the whole text, and so does a lone comma, because no digit was seen.
std::optional<std::int64_t> ConverterView::ParseCents(const std::string& text) {
    std::int64_t whole = 0;
    std::int64_t fraction = 0;
    int fractionDigits = 0;
    bool inFraction = false;
    bool anyDigit = false;
    for (char c : text) {
        if (c == ',' || c == '.') {
            if (inFraction) return std::nullopt;
            inFraction = true;
        } else if (IsDigit(c)) {
            anyDigit = true;
            if (!inFraction) {
                // Checked before the multiplication: a whole part of up to 14 digits may take one
                // more. The largest result, 15 digits times 100 plus 99, stays below 10^17 and
                // fits in 64 bits.
                if (whole > 99'999'999'999'999LL) return std::nullopt;
                whole = whole * 10 + (c - '0');
            } else if (fractionDigits < 2) {
                fraction = fraction * 10 + (c - '0');
                ++fractionDigits;
            }
        } else {
            return std::nullopt;
        }
    }
    if (!anyDigit) return std::nullopt;
    // A single decimal stands for tenths, so "0,5" must count as 50 cents and not 5. Decimals
    // after the second were dropped without rounding.
    if (fractionDigits == 1) fraction *= 10;
    return whole * 100 + fraction;
}

// Adding half the divisor before dividing rounds to the nearest cent: 100 cents at 75345 give
// 7,539,500 / 10,000 = 753. The largest amount a field takes is just under 10^14 cents, so the
// product fits in 64 bits only while the ratio stays below about 92,200.
std::int64_t ConverterView::EurToKnCents(std::int64_t eurCents, std::int64_t ratioTenThousandths) {
    // The field takes no sign, so halves away from zero are halves up.
    return (eurCents * ratioTenThousandths + 5000) / 10000;
}

// Numerator and divisor are doubled so that half the divisor is a whole number even for an odd
// ratio. 10,000 cents at 75345 give (200,000,000 + 75,345) / 150,690 = 1327, that is 13,27 euro.
std::int64_t ConverterView::KnToEurCents(std::int64_t knCents, std::int64_t ratioTenThousandths) {
    // A ratio that rounds to zero or is negative gives 0 instead of a division by zero.
    if (ratioTenThousandths <= 0) return 0;
    return (knCents * 20000 + ratioTenThousandths) / (2 * ratioTenThousandths);
}

std::string ConverterView::FormatCents(std::int64_t cents, const std::string& currency) {
    return Utility::AmountFormatter::Format(Engine::Decimal::FromParts(cents, 2), 2,
                                            Utility::AmountFormatter::CROATIAN_DECIMAL_CHARACTER) +
           " " + currency;
}

// A float holds 7.5345 only approximately, so the product lies slightly beside 75345. Rounding
// brings it back to the whole number, where cutting off could lose one.
std::int64_t ConverterView::RatioTenThousandths() const {
    return static_cast<std::int64_t>(std::llround(static_cast<double>(conversionRatio) * 10000.0));
}

void ConverterView::Awake() {
    View::Awake();
    // The listeners capture a reference they test before use, so an event arriving after the view
    // is gone does nothing.
    Engine::Ref<ConverterView> self(this);
    if (auto* field = eurToKnInputField ? eurToKnInputField->InputField() : nullptr) {
        field->onValueChanged.AddListener(this, [self](const std::string& text) {
            if (self) self->OnEurToKnInputFieldChangedEventHandler(text);
        });
        field->onEndEdit.AddListener(this, [self](const std::string& text) {
            if (self) self->OnEurToKnInputFieldEndEditEventHandler(text);
        });
    }
    if (auto* field = knToEurInputField ? knToEurInputField->InputField() : nullptr) {
        field->onValueChanged.AddListener(this, [self](const std::string& text) {
            if (self) self->OnKnToEurInputFieldChangedEventHandler(text);
        });
        field->onEndEdit.AddListener(this, [self](const std::string& text) {
            if (self) self->OnKnToEurInputFieldEndEditEventHandler(text);
        });
    }
}

// Runs both fields through the typing path once, so the results match the present texts before the
// first keystroke. An empty field shows a zero amount.
void ConverterView::OnEnable() {
    if (auto* field = eurToKnInputField ? eurToKnInputField->InputField() : nullptr)
        OnEurToKnInputFieldChangedEventHandler(field->GetText());
    if (auto* field = knToEurInputField ? knToEurInputField->InputField() : nullptr)
        OnKnToEurInputFieldChangedEventHandler(field->GetText());
    if (auto* windows = ApplicationManagement::WindowsController::Instance.Get()) {
        Engine::SceneObject* example = eurToKnInputField ? eurToKnInputField->Object() : nullptr;
        windows->ShowOnboarding(ONBOARDING_ID,
                                {ApplicationManagement::Tutorial("Converter.HomeIntro"),
                                 ApplicationManagement::Tutorial("Converter.Example", example, 0)},
                                false, nullptr);
    }
}

void ConverterView::OnChanged(InputFieldControl* field, TextControl* result, const std::string& text, bool fromEuro) {
    std::string kept = FormatInputFieldTextOnValueChanged(text);
    // Written without notification, because an ordinary set would raise onValueChanged and enter
    // this method again.
    if (field) field->SetValueWithoutNotify(kept);
    if (!result) return;
    std::optional<std::int64_t> cents = ParseCents(kept);
    const char* currency = fromEuro ? KUNA : EURO;
    // Without a digit there is nothing to convert, so the result falls back to zero in the target
    // currency instead of keeping the previous amount.
    if (!cents) {
        result->SetText(FormatCents(0, currency));
        return;
    }
    std::int64_t ratio = RatioTenThousandths();
    result->SetText(FormatCents(fromEuro ? EurToKnCents(*cents, ratio) : KnToEurCents(*cents, ratio), currency));
}

// The text is logged before tidying, and blank text is not logged. The result needs no update
// here, since tidying changes only how the amount is written.
void ConverterView::OnEndEdit(InputFieldControl* field, const std::string& text, const char* eventName) {
    if (text.find_first_not_of(" \t\r\n") != std::string::npos)
        EventLogging::AnalyticsEvent::Log(ConverterController::MODULE_NAME, eventName, text);
    if (field) field->SetValueWithoutNotify(FormatInputFieldTextOnEndEdit(text));
}

void ConverterView::OnEurToKnInputFieldChangedEventHandler(const std::string& text) {
    OnChanged(eurToKnInputField.Get(), eurToKnResultText.Get(), text, true);
}

void ConverterView::OnKnToEurInputFieldChangedEventHandler(const std::string& text) {
    OnChanged(knToEurInputField.Get(), knToEurResultText.Get(), text, false);
}

void ConverterView::OnEurToKnInputFieldEndEditEventHandler(const std::string& text) {
    OnEndEdit(eurToKnInputField.Get(), text, "eur_to_kn_input_field");
}

void ConverterView::OnKnToEurInputFieldEndEditEventHandler(const std::string& text) {
    OnEndEdit(knToEurInputField.Get(), text, "kn_to_eur_input_field");
}

}  // namespace Orvalis::UI::Views::Converter
