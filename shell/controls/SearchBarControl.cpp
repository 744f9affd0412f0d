/*
 * Leads both ways of submitting, the input's submit event and the search button, into Submit,
 * which trims the text, logs it and raises OnSubmit. OverrideSearchInputFieldSubmit enters the
 * same path from code. The input and the button are checked at each use; without an input the text
 * reads as empty.
 */
#include "shell/controls/SearchBarControl.hpp"

#include <algorithm>
#include <cctype>

#include "data/analytics/AnalyticsEvent.hpp"
#include "engine/ui/widgets/InputField.hpp"
#include "framework/controls/ButtonControl.hpp"
#include "shell/modules/Module.hpp"

namespace Orvalis::UI::Controls {

namespace {

// Takes an unsigned char because std::isspace is undefined for negative values, which the bytes of
// letters such as "č" can have as plain char.
bool IsSpace(unsigned char c) { return std::isspace(c) != 0; }

std::string Trimmed(const std::string& text) {
    auto first = std::find_if_not(text.begin(), text.end(), IsSpace);
    auto last = std::find_if_not(text.rbegin(), text.rend(), IsSpace).base();
    // For "  milk " the range is "milk". For a text of spaces only, first stands at the end and
    // last at the beginning, so the comparison fails and an empty string is returned.
    return first < last ? std::string(first, last) : std::string();
}

bool IsBlank(const std::string& text) { return std::all_of(text.begin(), text.end(), IsSpace); }

}  // namespace

void SearchBarControl::Awake() {
    Control::Awake();
    if (Engine::InputField* input = searchInputField.Get())
        input->onSubmit.AddListener(this, [this](const std::string&) { Submit(); });
    if (auto* button = searchButton.Get()) button->OnClick().AddListener(this, [this] { Submit(); });
}

std::string SearchBarControl::Text() const {
    Engine::InputField* input = searchInputField.Get();
    return input ? input->GetText() : std::string();
}

void SearchBarControl::SetTextWithoutNotify(const std::string& text) {
    if (Engine::InputField* input = searchInputField.Get()) input->SetTextWithoutNotify(text);
}

void SearchBarControl::ClearText() {
    if (Engine::InputField* input = searchInputField.Get()) input->SetText("");
}

void SearchBarControl::OverrideSearchInputFieldSubmit(const std::string& overrideText) {
    if (Engine::InputField* input = searchInputField.Get()) input->SetText(overrideText);
    Submit();
}

Engine::UIEvent<std::string>* SearchBarControl::OnSelect() const {
    Engine::InputField* input = searchInputField.Get();
    return input ? &input->onSelect : nullptr;
}

void SearchBarControl::SetInteractable(bool value) {
    // Kept apart from the widgets, so Interactable() answers even when neither is set.
    interactable = value;
    if (Engine::InputField* input = searchInputField.Get()) input->SetInteractable(value);
    if (auto* button = searchButton.Get()) button->SetInteractableFlag(value);
}

void SearchBarControl::Focus() {
    Control::Focus();
    if (Engine::InputField* input = searchInputField.Get()) input->ActivateInputField();
}

void SearchBarControl::Submit() {
    std::string text = Trimmed(Text());
    // The trimmed text goes back into the field, so the user sees exactly what is submitted.
    if (Engine::InputField* input = searchInputField.Get()) input->SetText(text);
    // Only the logging depends on an open module and a text that is not blank; OnSubmit below is
    // raised in either case.
    if (Module* module = GetModule(); module && !IsBlank(text)) {
        // A prefix "shop" gives "shop_search_text_submit"; a blank one leaves out the prefix and
        // its underscore.
        std::string eventName =
            IsBlank(parameterPrefix) ? "search_text_submit" : parameterPrefix + "_search_text_submit";
        EventLogging::AnalyticsEvent::Log(module->ModuleTag(), eventName, text);
    }
    OnSubmit.Raise(text);
}

}  // namespace Orvalis::UI::Controls
