#pragma once
// A UI button with its label, background image and optional icon: an active and a default
// sprite style, a disabled tint, and the open module's main colour on its background.
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Event.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Ref.hpp"
#include "framework/controls/Control.hpp"

namespace Engine {
class Button;
class Image;
class RectTransform;
class Sprite;
class Text;
}  // namespace Engine

namespace Nimbrel::UI::Controls {

class ButtonControl : public Control {
public:
    struct Style {
        std::shared_ptr<Engine::Sprite> Sprite;
    };

    // Set on the screen resource; the icon may be absent.
    Engine::Ref<Engine::RectTransform> rect;
    Engine::Ref<Engine::Button> button;
    Engine::Ref<Engine::Text> text;
    Engine::Ref<Engine::Image> image;
    Engine::Ref<Engine::Image> icon;
    bool applyAppearanceChanges = true;
    bool applyDisabledColor = false;
    Style activeStyle;
    // Made from the sprite shown at the first SetActive when not set.
    std::optional<Style> defaultStyle;
    Engine::Color disabledColor{1, 1, 1, 1};

    // The wrapped button's click event (an unused one when no button is set).
    Engine::UIEvent<>& OnClick();
    std::string Text() const;
    void SetText(const std::string& value);
    Engine::Color BackgroundColor() const;
    void SetBackgroundColor(Engine::Color color);
    // The wrapped button's interactable flag, without any tint.
    bool Interactable() const;
    void SetInteractableFlag(bool value);
    // Sets the flag; with applyDisabledColor the background shows the disabled tint while not
    // interactable and the remembered colour when interactable again.
    void SetInteractable(bool state);
    // A sprite is put on the icon and the icon shown; none hides it (keeping its sprite).
    void SetIcon(std::shared_ptr<Engine::Sprite> sprite);
    // Marks the button active (the module menus' selected entry) and shows the matching style.
    virtual void SetActive(bool active);
    // Applies an appearance directly, whether or not the button follows the modules.
    void SetAppearance(const Appearance& appearance);

    Engine::RectTransform* Rect() const { return rect.Get(); }
    bool ApplyDisabledColor() const { return applyDisabledColor; }
    void SetApplyDisabledColor(bool value) { applyDisabledColor = value; }
    bool IsActive() const { return isActive; }
    // The colour restored when the button becomes interactable again.
    Engine::Color RememberedColor() const { return c; }

    // Control
    void OnAppearanceChangedEventHandler(const Appearance& appearance) override;

    // Component
    void Awake() override;

private:
    bool isActive = false;
    Engine::Color c{1, 1, 1, 1};
    bool colorRemembered_ = false;
    Engine::UIEvent<> noButtonClick_;
};

}  // namespace Nimbrel::UI::Controls
