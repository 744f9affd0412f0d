#include "framework/controls/ButtonControl.hpp"

#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/widgets/Button.hpp"

namespace Nimbrel::UI::Controls {

void ButtonControl::Awake() {
    Control::Awake();
    // The resource's own colour is what a re-enabled button goes back to until a module's
    // colour arrives; a parent that set the button up before it woke has already chosen it.
    if (image && !colorRemembered_) {
        c = image->GetColor();
        colorRemembered_ = true;
    }
    if (applyAppearanceChanges) RegisterOnAppearanceChangedCallback();
}

Engine::UIEvent<>& ButtonControl::OnClick() { return button ? button->onClick : noButtonClick_; }

std::string ButtonControl::Text() const { return text ? text->GetText() : std::string(); }

void ButtonControl::SetText(const std::string& value) {
    if (text) text->SetText(value);
}

Engine::Color ButtonControl::BackgroundColor() const { return image ? image->GetColor() : Engine::Color::White(); }

void ButtonControl::SetBackgroundColor(Engine::Color color) {
    if (image) image->SetColor(color);
}

bool ButtonControl::Interactable() const { return button && button->Interactable(); }

void ButtonControl::SetInteractableFlag(bool value) {
    if (button) button->SetInteractable(value);
}

void ButtonControl::SetInteractable(bool state) {
    // Before the first tint, the shown colour is the one to come back to.
    if (image && !colorRemembered_) {
        c = image->GetColor();
        colorRemembered_ = true;
    }
    SetInteractableFlag(state);
    if (applyDisabledColor) SetBackgroundColor(Interactable() ? c : disabledColor);
}

void ButtonControl::SetIcon(std::shared_ptr<Engine::Sprite> sprite) {
    if (!icon) return;
    if (sprite) {
        icon->SetSprite(std::move(sprite));
        icon->Object()->SetActive(true);
    } else {
        icon->Object()->SetActive(false);
    }
}

void ButtonControl::SetActive(bool active) {
    isActive = active;
    if (!defaultStyle) defaultStyle = Style{image ? image->GetSprite() : nullptr};
    if (image && activeStyle.Sprite) image->SetSprite(active ? activeStyle.Sprite : defaultStyle->Sprite);
}

void ButtonControl::SetAppearance(const Appearance& appearance) { OnAppearanceChangedEventHandler(appearance); }

void ButtonControl::OnAppearanceChangedEventHandler(const Appearance& appearance) {
    if (!image) return;
    c = appearance.GradientColor1;
    colorRemembered_ = true;
    // A disabled button keeps its disabled tint; the new colour shows once it is enabled again.
    if (applyDisabledColor && button && !button->Interactable()) return;
    image->SetColor(c);
}

}  // namespace Nimbrel::UI::Controls
