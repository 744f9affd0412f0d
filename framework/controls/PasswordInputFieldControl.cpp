/*
 * Switches a text field between the password and standard content types and keeps an icon in line
 * with it. The field's content type is the sole record of the mode: the button reads it through
 * IsHidden and asks for the opposite. Awake and OnDisable both force the hidden mode.
 */
#include "framework/controls/PasswordInputFieldControl.hpp"

#include "engine/ui/Image.hpp"
#include "engine/ui/widgets/Button.hpp"
#include "engine/ui/widgets/InputField.hpp"

namespace Nimbrel::UI::Controls {

using ContentType = Engine::InputField::ContentType;

void PasswordInputFieldControl::Awake() {
    // The base must go first: it reads the content type set on the resource to choose its
    // listeners, and SetPasswordMode below overwrites that type.
    InputFieldControl::Awake();
    Engine::Ref<PasswordInputFieldControl> self(this);
    if (Engine::Button* button = showButton.Get()) button->onClick.AddListener(this, [self] {
        if (self) self->SetPasswordMode(!self->IsHidden());
    });
    SetPasswordMode(true);
}

void PasswordInputFieldControl::OnDisable() { SetPasswordMode(true); }

bool PasswordInputFieldControl::IsHidden() const {
    Engine::InputField* field = InputField();
    return field && field->GetContentType() == ContentType::Password;
}

void PasswordInputFieldControl::SetPasswordMode(bool hidden) {
    Engine::InputField* field = InputField();
    // Without a field the icon is left alone too, so it does not show a mode that nothing is in.
    if (!field) return;
    // The field redraws its text for the new content type itself, and stays in editing.
    field->SetContentType(hidden ? ContentType::Password : ContentType::Standard);
    if (Engine::Image* icon = showIconImage.Get()) icon->SetSprite(hidden ? isHiddenIcon : isShownIcon);
}

void PasswordInputFieldControl::SetAppearance(const Appearance& appearance) {
    if (Engine::Image* icon = showIconImage.Get()) icon->SetColor(appearance.GradientColor1);
}

void PasswordInputFieldControl::OnAppearanceChangedEventHandler(const Appearance& appearance) { SetAppearance(appearance); }

}  // namespace Nimbrel::UI::Controls
