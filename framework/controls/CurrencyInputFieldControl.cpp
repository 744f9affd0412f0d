/*
 * Cleans a money amount on each change of the field. The field's change event leads to
 * OnValueChanged, which sanitises the text with '.' as separator, swaps in the shown separator,
 * writes it back silently and raises the validated event. SetValueWithoutNotify bypasses that
 * path, while InitializeText sets the text with notification.
 */
#include "framework/controls/CurrencyInputFieldControl.hpp"

#include "engine/core/Routine.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/widgets/InputField.hpp"

namespace Nimbrel::UI::Controls {

namespace {

void ReplaceAll(std::string& text, char from, const std::string& to) {
    // The search resumes behind the inserted text, so a replacement that itself contains `from`
    // cannot loop forever.
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, 1, to);
}

}  // namespace

void CurrencyInputFieldControl::Awake() {
    Control::Awake();
    Engine::Ref<CurrencyInputFieldControl> self(this);
    if (Engine::InputField* field = _inputField.Get()) field->onValueChanged.AddListener(this, [self](std::string text) {
        if (self) self->OnValueChanged(text);
    });
    if (Engine::Text* placeholder = _inputFieldPlaceholderText.Get())
        placeholder->SetText("0" + _punctuationCharacter + "0" + _currencyCharacter);
}

// Keeps digits and the first separator and skips the rest; surplus decimals are cut, not rounded.
// With two decimals "12a,345" becomes "12.34", "," becomes "0." and "007" becomes "07".
std::string CurrencyInputFieldControl::Sanitize(const std::string& text, const std::string& punctuation, int decimals) {
    std::string s;
    bool seen = false;
    for (std::size_t i = 0; i < text.size();) {
        // Only ASCII digits: other scripts' digits would make an amount nothing can read.
        char c = text[i];
        if (c >= '0' && c <= '9') {
            s += c;
            ++i;
            continue;
        }
        bool separator = c == '.' || c == ',';
        std::size_t length = 1;
        if (!separator && !punctuation.empty() && text.compare(i, punctuation.size(), punctuation) == 0) {
            separator = true;
            // The separator may be longer than one byte, so all of it is skipped.
            length = punctuation.size();
        }
        if (separator) {
            if (!seen) s += '.';
            seen = true;
        }
        i += length;
    }
    if (s == ".") s = "0.";
    if (s.size() >= 2 && s[0] == '0' && s[1] != '.') s.erase(0, 1);
    std::size_t dot = s.find('.');
    if (dot != std::string::npos) {
        std::string fraction = s.substr(dot + 1, decimals > 0 ? static_cast<std::size_t>(decimals) : 0);
        s = s.substr(0, dot) + "." + fraction;
    }
    return s;
}

void CurrencyInputFieldControl::OnValueChanged(const std::string& text) {
    std::string s = Sanitize(text, _punctuationCharacter, _decimalSpaceCount);
    ReplaceAll(s, '.', _punctuationCharacter);
    // A notifying write would call this handler again from within itself.
    if (Engine::InputField* field = _inputField.Get()) field->SetTextWithoutNotify(s);
    OnCurrencyInputFieldValidated.Invoke(s.empty() ? "0" : s);
    if (!s.empty()) StartRoutine(MoveCaretToEndAtEndOfFrame(), "MoveCaretToEnd");
}

Engine::Routine CurrencyInputFieldControl::MoveCaretToEndAtEndOfFrame() {
    co_await Engine::EndOfFrame();
    if (Engine::InputField* field = _inputField.Get()) field->MoveTextEnd();
}

void CurrencyInputFieldControl::InitializeText(std::string text) {
    // "12" becomes "12,00" with a comma as separator; an empty text stays empty.
    if (!text.empty() && text.find(',') == std::string::npos && text.find('.') == std::string::npos)
        text += _punctuationCharacter + "00";
    if (Engine::InputField* field = _inputField.Get()) field->SetText(text);
}

void CurrencyInputFieldControl::SetValueWithoutNotify(const std::string& value) {
    std::string text = value;
    ReplaceAll(text, '.', _punctuationCharacter);
    // With "," as separator the commas are already right.
    if (_punctuationCharacter != ",") ReplaceAll(text, ',', _punctuationCharacter);
    if (Engine::InputField* field = _inputField.Get()) field->SetTextWithoutNotify(text);
}

}  // namespace Nimbrel::UI::Controls
