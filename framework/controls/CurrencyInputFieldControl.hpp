#pragma once
// An input field for money amounts, sanitised as they are typed: digits, one decimal
// separator (shown as PunctuationCharacter), at most two decimals, one leading zero dropped
// per change. Every sanitised value is raised with OnCurrencyInputFieldValidated.
#include <cfloat>
#include <string>

#include "engine/core/Event.hpp"
#include "engine/core/Ref.hpp"
#include "framework/controls/Control.hpp"

namespace Engine {
class InputField;
class Text;
}  // namespace Engine

namespace Nimbrel::UI::Controls {

class CurrencyInputFieldControl : public Control {
public:
    // Set on the screen resource.
    float _minValue = -FLT_MAX;
    float _maxValue = FLT_MAX;
    std::string _punctuationCharacter = ",";
    std::string _currencyCharacter;
    int _decimalSpaceCount = 2;
    Engine::Ref<Engine::InputField> _inputField;
    Engine::Ref<Engine::Text> _inputFieldPlaceholderText;  // may be absent

    // The shown text after each change, or "0" for an empty field.
    Engine::UIEvent<std::string> OnCurrencyInputFieldValidated;

    Engine::InputField* InputField() const { return _inputField.Get(); }
    const std::string& PunctuationCharacter() const { return _punctuationCharacter; }
    const std::string& CurrencyCharacter() const { return _currencyCharacter; }

    // A whole number gets the separator and "00"; the text then goes through the sanitiser.
    void InitializeText(std::string text);
    // Shows the value with its '.' and ',' as the separator, without the sanitiser or the event.
    void SetValueWithoutNotify(const std::string& value);

    // The sanitised form of `text`, with '.' as the separator.
    static std::string Sanitize(const std::string& text, const std::string& punctuation, int decimals);

    // Component
    void Awake() override;

private:
    void OnValueChanged(const std::string& text);
    Engine::Routine MoveCaretToEndAtEndOfFrame();
};

}  // namespace Nimbrel::UI::Controls
