#pragma once
// A text input field with optional integer checking (and plus and minus buttons), a silent
// setter, and the typed text kept when the on-screen keyboard is cancelled.
#include <climits>
#include <string>

#include "engine/core/Ref.hpp"
#include "framework/controls/Control.hpp"

namespace Engine {
class InputField;
}

namespace Nimbrel::UI::Controls {

class ButtonControl;

class InputFieldControl : public Control {
public:
    // Set on the screen resource; the buttons may be absent.
    Engine::Ref<Engine::InputField> inputField;
    Engine::Ref<ButtonControl> addButton;
    Engine::Ref<ButtonControl> subtractButton;
    int minValue = INT_MIN;
    int maxValue = INT_MAX;

    Engine::InputField* InputField() const { return inputField.Get(); }
    // Sets the text without calling any value-changed listener.
    void SetValueWithoutNotify(const std::string& value);
    virtual void SetAppearance(const Appearance& /*appearance*/) {}

    // 0 clamped into [minValue, maxValue]: what an integer field falls back to.
    int DefaultInteger() const;

    // Component
    void Awake() override;

private:
    void CheckInteger(const std::string& text);
    void Step(int delta);
    void TrackEdit(const std::string& text);
    void OnKeyboardStatus(int status);
    void OnEndEdit(const std::string& text);

    bool _keepOldTextInField = false;
    std::string _oldEditText;
    std::string _editText;
};

}  // namespace Nimbrel::UI::Controls
