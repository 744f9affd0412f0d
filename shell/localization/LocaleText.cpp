/*
 * Paints one of two literals on waking and again at every locale change, and remembers the
 * controller it subscribed to so that it unsubscribes from that same one.
 */
#include "shell/localization/LocaleText.hpp"

#include "engine/ui/Text.hpp"
#include "shell/localization/LocalizationController.hpp"

namespace Orvalis::ApplicationManagement {

// Croatian also without a controller. The result refers to one of the arguments, so it must not be
// kept longer than they live.
const std::string& LocaleText::Pick(const std::string& hr, const std::string& en) {
    LocalizationController* localization = LocalizationController::Instance.Get();
    return !localization || localization->CurrentLocale() == Locale::HR ? hr : en;
}

void LocaleText::Awake() {
    if (LocalizationController* localization = LocalizationController::Instance.Get()) {
        localization->OnLocaleChanged.Subscribe(this, &LocaleText::Paint);
        subscribedTo_ = localization;
    }
    // The argument is ignored: Paint asks Pick, which reads the current locale.
    Paint(Locale::HR);
}

void LocaleText::OnDestroy() {
    if (LocalizationController* localization = subscribedTo_.Get())
        localization->OnLocaleChanged.Unsubscribe(this, &LocaleText::Paint);
}

void LocaleText::Paint(Locale) {
    if (text) text->SetText(Pick(hr, en));
}

}  // namespace Orvalis::ApplicationManagement
