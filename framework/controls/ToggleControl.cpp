/*
 * Keeps a toggle's look in step with its state and reads its string value as a number or truth
 * value. State changes reach RefreshLook through the listener added in Awake, through the setters,
 * and through OnEnable. Colours from the open module arrive separately, in
 * OnAppearanceChangedEventHandler.
 */
#include "framework/controls/ToggleControl.hpp"

#include <cctype>
#include <charconv>
#include <string_view>

#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/widgets/Toggle.hpp"
#include "framework/misc/LoadingIndicator.hpp"

namespace Nimbrel::UI::Controls {

namespace {

// The casts matter: std::isspace is undefined for negative char values, which bytes outside ASCII
// can be.
std::string_view Trimmed(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

// The whole text must be the number; a leading '+' is allowed as the invariant culture does.
template <class T>
std::optional<T> ParseNumber(std::string_view s) {
    s = Trimmed(s);
    // std::from_chars takes a minus sign but no plus, so "+5" is read as "5". "+-5" keeps its plus
    // and is refused, as is a lone "+".
    if (s.size() > 1 && s.front() == '+' && s[1] != '-') s.remove_prefix(1);
    if (s.empty()) return std::nullopt;
    T value{};
    auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), value);
    // Refuses values out of range for T and text left over after the number: "12px" gives nothing,
    // and so does "1.5" read as an int.
    if (error != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return value;
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
    return true;
}

}  // namespace

void ToggleControl::Awake() {
    Control::Awake();
    Engine::Ref<ToggleControl> self(this);
    if (toggle) toggle->onValueChanged.AddListener(this, [self](bool isOn) {
        if (self) self->RefreshLook(isOn);
    });
    if (applyAppearanceChanges) RegisterOnAppearanceChangedCallback();
}

// The listener hears only changes, so the state the toggle already has is drawn here.
void ToggleControl::OnEnable() {
    if (toggle) RefreshLook(toggle->IsOn());
}

bool ToggleControl::IsOn() const { return toggle && toggle->IsOn(); }

void ToggleControl::SetIsOn(bool value) {
    if (!toggle) return;
    toggle->SetIsOn(value);
    // Needed when the state was already the same and no listener ran. The state is read back in
    // case the toggle did not take the value.
    RefreshLook(toggle->IsOn());
}

void ToggleControl::SetIsOnWithoutNotify(bool value) {
    if (!toggle) return;
    toggle->SetIsOnWithoutNotify(value);
    // No listener is told, so the one added in Awake cannot refresh the look.
    RefreshLook(value);
}

Engine::UIEvent<bool>& ToggleControl::OnValueChanged() { return toggle ? toggle->onValueChanged : noToggleValueChanged_; }

std::optional<int> ToggleControl::IntValue() const { return ParseNumber<int>(_value); }

std::optional<float> ToggleControl::FloatValue() const {
    // from_chars reads the C locale's form whatever the process locale: '.' as the separator.
    return ParseNumber<float>(_value);
}

std::optional<bool> ToggleControl::BoolValue() const {
    // Surrounding spaces are ignored, so " True " is true, while "1" is neither and gives nothing.
    std::string_view s = Trimmed(_value);
    if (EqualsIgnoringCase(s, "true")) return true;
    if (EqualsIgnoringCase(s, "false")) return false;
    return std::nullopt;
}

std::string ToggleControl::Text() const { return text ? text->GetText() : std::string(); }

void ToggleControl::SetText(const std::string& value) {
    if (text) text->SetText(value);
}

float ToggleControl::FontSize() const { return text ? text->FontSize() : 0.f; }

void ToggleControl::SetFontSize(float size) {
    if (text) text->SetFontSize(size);
}

std::shared_ptr<Engine::Sprite> ToggleControl::Sprite() const { return image ? image->GetSprite() : nullptr; }

void ToggleControl::SetSprite(std::shared_ptr<Engine::Sprite> sprite) {
    if (image) image->SetSprite(std::move(sprite));
}

void ToggleControl::SetLoadingIndicatorState(bool show) {
    if (loadingIndicator) loadingIndicator->Show(show);
}

void ToggleControl::RefreshLook(bool isOn) {
    if (specialUseCase && text) text->SetColor(isOn ? Engine::Color::Black() : Engine::Color::White());
    if (applyAppearanceChangesToBackgroundImage2) {
        if (toggle)
            if (Engine::Graphic* target = toggle->TargetGraphic()) target->SetEnabled(!isOn);
        // In the second look the target image shows the state, so the background's alpha must stay
        // as it is.
        return;
    }
    if (backgroundImage) {
        Engine::Color color = backgroundImage->GetColor();
        // Only the alpha changes, so the background keeps its own colour.
        color.a = isOn ? 1.f : unselectedAlpha;
        backgroundImage->SetColor(color);
    }
}

void ToggleControl::OnAppearanceChangedEventHandler(const Appearance& appearance) {
    if (toggle)
        if (Engine::Graphic* check = toggle->GetGraphic()) check->SetColor(appearance.GradientColor1);
    // Limited to the second look, because this write replaces the alpha too, and in the first look
    // the alpha shows the state.
    if (applyAppearanceChangesToBackgroundImage2 && backgroundImage) backgroundImage->SetColor(appearance.GradientColor1);
}

}  // namespace Nimbrel::UI::Controls
