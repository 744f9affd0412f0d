/*
 * Flips the controller's locale between HR and EN on a tap and colours the halves of the switch to
 * match. OnTap changes no colours itself; Paint does that, once from Awake and then from
 * OnLocaleChanged. The listener holds a Ref, so a tap that comes after the component is gone does
 * nothing.
 */
#include "shell/localization/LocalizationToggleButton.hpp"

#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/widgets/Button.hpp"
#include "shell/localization/LocalizationController.hpp"

namespace Orvalis {

using ApplicationManagement::Locale;
using ApplicationManagement::LocalizationController;

void LocalizationToggleButton::Awake() {
    Engine::Ref<LocalizationToggleButton> self(this);
    if (button) button->onClick.AddListener(this, [self] {
        if (self) self->OnTap();
    });
    LocalizationController* localization = LocalizationController::Instance.Get();
    if (localization) {
        localization->OnLocaleChanged.Subscribe(this, &LocalizationToggleButton::Paint);
        subscribedTo_ = localization;
    }
    // Without a controller the HR half is painted as current, and no event repaints it later.
    Paint(localization ? localization->CurrentLocale() : Locale::HR);
}

void LocalizationToggleButton::OnDestroy() {
    // subscribedTo_ is the controller Awake subscribed to; Instance may by now hold another one or
    // none.
    if (LocalizationController* localization = subscribedTo_.Get())
        localization->OnLocaleChanged.Unsubscribe(this, &LocalizationToggleButton::Paint);
}

void LocalizationToggleButton::Paint(Locale locale) {
    for (const LocaleOption& option : options) {
        bool current = option.Locale == locale;
        if (option.BackgroundImage) option.BackgroundImage->SetColor(current ? activeColor : normalColor);
        if (option.Text) option.Text->SetColor(current ? normalColor : activeColor);
    }
}

void LocalizationToggleButton::OnTap() {
    LocalizationController* localization = LocalizationController::Instance.Get();
    if (!localization) return;
    localization->SetLocale(localization->CurrentLocale() == Locale::HR ? Locale::EN : Locale::HR);
}

}  // namespace Orvalis
