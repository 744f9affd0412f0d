/*
 * Passes text and colour through to a text component, with an empty string and white as the
 * answers when none is set.
 */
#include "framework/controls/TextControl.hpp"

#include "engine/ui/Text.hpp"

namespace Nimbrel::UI::Controls {

void TextControl::Awake() {
    Control::Awake();
    // The flag is read only here, so setting it after Awake does not register the control.
    if (applyAppearanceChanges) RegisterOnAppearanceChangedCallback();
}

std::string TextControl::Text() const { return text ? text->GetText() : std::string(); }

void TextControl::SetText(const std::string& value) {
    if (text) text->SetText(value);
}

Engine::Color TextControl::TextColor() const {
    return text ? text->GetColor() : Engine::Color::White();
}

void TextControl::SetTextColor(Engine::Color color) {
    if (text) text->SetColor(color);
}

void TextControl::OnAppearanceChangedEventHandler(const Appearance& appearance) { SetTextColor(appearance.GradientColor1); }

}  // namespace Nimbrel::UI::Controls
