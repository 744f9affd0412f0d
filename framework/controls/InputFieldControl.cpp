#include "framework/controls/InputFieldControl.hpp"

#include <algorithm>
#include <charconv>

#include "engine/ui/widgets/InputField.hpp"
#include "framework/controls/ButtonControl.hpp"

namespace Nimbrel::UI::Controls {

namespace {

using ContentType = Engine::InputField::ContentType;

// The whole text as a 32-bit integer (an optional sign, then digits), or nothing.
std::optional<int> ParseInteger(const std::string& text) {
    if (text.empty()) return std::nullopt;
    const char* first = text.data();
    const char* last = first + text.size();
    if (*first == '+') ++first;
    int value = 0;
    auto [end, ec] = std::from_chars(first, last, value);
    if (ec != std::errc() || end != last || first == last) return std::nullopt;
    return value;
}

}  // namespace

void InputFieldControl::Awake() {
    Control::Awake();
    Engine::InputField* field = inputField.Get();
    if (!field) return;
    Engine::Ref<InputFieldControl> self(this);
    if (field->GetContentType() == ContentType::IntegerNumber) {
        field->onValueChanged.AddListener(this, [self](std::string text) {
            if (self) self->CheckInteger(text);
        });
        if (ButtonControl* add = addButton.Get()) add->OnClick().AddListener(this, [self] {
            if (self) self->Step(1);
        });
        if (ButtonControl* subtract = subtractButton.Get()) subtract->OnClick().AddListener(this, [self] {
            if (self) self->Step(-1);
        });
    }
    field->onEndEdit.AddListener(this, [self](std::string text) {
        if (self) self->OnEndEdit(text);
    });
    field->onValueChanged.AddListener(this, [self](std::string text) {
        if (self) self->TrackEdit(text);
    });
    field->onKeyboardStatusChanged.AddListener(this, [self](Engine::InputField::KeyboardStatus status) {
        if (self) self->OnKeyboardStatus(static_cast<int>(status));
    });
}

void InputFieldControl::SetValueWithoutNotify(const std::string& value) {
    if (Engine::InputField* field = inputField.Get()) field->SetTextWithoutNotify(value);
}

int InputFieldControl::DefaultInteger() const { return std::clamp(0, std::min(minValue, maxValue), maxValue); }

void InputFieldControl::CheckInteger(const std::string& text) {
    // An integer outside the bounds stays as typed: only the buttons clamp.
    if (ParseInteger(text)) return;
    SetValueWithoutNotify(std::to_string(DefaultInteger()));
}

void InputFieldControl::Step(int delta) {
    Engine::InputField* field = inputField.Get();
    if (!field) return;
    int next = DefaultInteger();
    if (auto value = ParseInteger(field->GetText())) {
        long long stepped = static_cast<long long>(*value) + delta;
        next = static_cast<int>(std::clamp<long long>(stepped, minValue, maxValue));
    }
    field->SetText(std::to_string(next));
}

void InputFieldControl::TrackEdit(const std::string& text) {
    _oldEditText = _editText;
    _editText = text;
}

void InputFieldControl::OnKeyboardStatus(int status) {
    if (status != static_cast<int>(Engine::InputField::KeyboardStatus::Cancelled)) return;
    _keepOldTextInField = true;
    // What the user typed, before the field reverts it: a revert then leaves it in
    // _oldEditText, and a field with nothing to revert restores the same text.
    if (Engine::InputField* field = inputField.Get()) _oldEditText = _editText = field->GetText();
}

void InputFieldControl::OnEndEdit(const std::string& /*text*/) {
    // The flag belongs to this end of editing only: left set, a later submitted entry would
    // be put back to its text before the last keystroke.
    bool keep = _keepOldTextInField;
    _keepOldTextInField = false;
    if (!keep || _oldEditText.empty()) return;
    Engine::InputField* field = inputField.Get();
    if (!field) return;
    _editText = _oldEditText;
    field->SetText(_oldEditText);
}

}  // namespace Nimbrel::UI::Controls
