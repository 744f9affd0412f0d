#pragma once
// The converter screen: an amount in euro with its value in kuna, and an amount in kuna with
// its value in euro, converted while the user types. The arithmetic is done on whole cents so
// that every result is exact to the cent however large the amount.
#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/Ref.hpp"
#include "framework/views/View.hpp"

namespace Nimbrel::UI::Controls {
class InputFieldControl;
class TextControl;
}  // namespace Nimbrel::UI::Controls

namespace Orvalis::UI::Views::Converter {

class ConverterView : public Nimbrel::UI::Views::View {
public:
    static constexpr const char* ONBOARDING_ID = "ConverterHomeIntro";
    // Digits a field takes before its comma: the largest amount still converts exactly.
    static constexpr std::size_t MAX_WHOLE_DIGITS = 12;

    // Set on the screen resource.
    Engine::Ref<Nimbrel::UI::Controls::InputFieldControl> eurToKnInputField;
    Engine::Ref<Nimbrel::UI::Controls::TextControl> eurToKnResultText;
    Engine::Ref<Nimbrel::UI::Controls::InputFieldControl> knToEurInputField;
    Engine::Ref<Nimbrel::UI::Controls::TextControl> knToEurResultText;
    // Kuna per euro; only its first four decimals count.
    float conversionRatio = 7.5345f;

    void OnEurToKnInputFieldChangedEventHandler(const std::string& text);
    void OnKnToEurInputFieldChangedEventHandler(const std::string& text);
    void OnEurToKnInputFieldEndEditEventHandler(const std::string& text);
    void OnKnToEurInputFieldEndEditEventHandler(const std::string& text);

    // What a field keeps of a typed text: digits and one decimal comma ("." typed becomes
    // ","), at most two decimals and at most MAX_WHOLE_DIGITS digits before the comma.
    static std::string FormatInputFieldTextOnValueChanged(const std::string& text);
    // The tidy form of a finished amount: no leading zeros, "0" before a leading comma, two
    // decimals or none.
    static std::string FormatInputFieldTextOnEndEdit(const std::string& text);

    // The amount of a field's text in cents; none for a text with no digit.
    static std::optional<std::int64_t> ParseCents(const std::string& text);
    // Conversions of whole cents at `ratioTenThousandths` kuna per 10,000 euro, the exact
    // result rounded to the cent with halves away from zero.
    static std::int64_t EurToKnCents(std::int64_t eurCents, std::int64_t ratioTenThousandths);
    static std::int64_t KnToEurCents(std::int64_t knCents, std::int64_t ratioTenThousandths);
    // "1234,50 kn": a decimal comma, no grouping.
    static std::string FormatCents(std::int64_t cents, const std::string& currency);

    // Component
    void Awake() override;
    void OnEnable() override;

private:
    std::int64_t RatioTenThousandths() const;
    void OnChanged(Nimbrel::UI::Controls::InputFieldControl* field, Nimbrel::UI::Controls::TextControl* result,
                   const std::string& text, bool fromEuro);
    void OnEndEdit(Nimbrel::UI::Controls::InputFieldControl* field, const std::string& text, const char* eventName);
};

}  // namespace Orvalis::UI::Views::Converter
