#pragma once
// An input field for a password with a button that shows or hides the text. The text is
// hidden again whenever the control goes away.
#include <memory>

#include "engine/core/Ref.hpp"
#include "framework/controls/InputFieldControl.hpp"

namespace Engine {
class Button;
class Image;
class Sprite;
}  // namespace Engine

namespace Nimbrel::UI::Controls {

class PasswordInputFieldControl : public InputFieldControl {
public:
    // Set on the screen resource.
    Engine::Ref<Engine::Button> showButton;
    Engine::Ref<Engine::Image> showIconImage;
    std::shared_ptr<Engine::Sprite> isHiddenIcon;
    std::shared_ptr<Engine::Sprite> isShownIcon;

    void SetPasswordMode(bool hidden);
    bool IsHidden() const;

    // Tints the show icon; the account forms call it (the control does not follow modules).
    void SetAppearance(const Appearance& appearance) override;
    void OnAppearanceChangedEventHandler(const Appearance& appearance) override;

    // Component
    void Awake() override;
    void OnDisable() override;
};

}  // namespace Nimbrel::UI::Controls
