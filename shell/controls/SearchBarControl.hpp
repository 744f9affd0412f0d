#pragma once
// The search field of the modules' search views and filter bars: a text input with a search
// button. A submit (the keyboard's submit key or the button) trims the text, logs it under the
// open module's name and hands it to the screen through OnSubmit.
#include <string>

#include "engine/core/Event.hpp"
#include "engine/core/Ref.hpp"
#include "framework/controls/Control.hpp"

namespace Engine {
class InputField;
}
namespace Nimbrel::UI::Controls {
class ButtonControl;
}

namespace Orvalis::UI::Controls {

class SearchBarControl : public Nimbrel::UI::Controls::Control {
public:
    // Set on the screen resource.
    Engine::Ref<Engine::InputField> searchInputField;
    Engine::Ref<Nimbrel::UI::Controls::ButtonControl> searchButton;
    std::string parameterPrefix;  // the analytics event is "<prefix>_search_text_submit"

    // Raised with the trimmed text on every submit, also an empty one.
    Engine::Event<std::string> OnSubmit;

    std::string Text() const;
    void SetTextWithoutNotify(const std::string& text);
    // Empties the text; the input's value-changed listeners run.
    void ClearText();
    // Puts the text in (with notification) and submits it as the user would.
    void OverrideSearchInputFieldSubmit(const std::string& overrideText);
    // The input's select event (it gained the focus); null without an input.
    Engine::UIEvent<std::string>* OnSelect() const;

    bool Interactable() const { return interactable; }
    // Both the input and the search button, without any tint.
    void SetInteractable(bool value);

    // Control: selects the input and opens the on-screen keyboard.
    void Focus() override;

    // Component
    void Awake() override;

private:
    void Submit();

    bool interactable = true;
};

}  // namespace Orvalis::UI::Controls
