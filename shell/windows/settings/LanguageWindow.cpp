/*
 * Reads and sets the locale by toggle position, ignoring the toggle's own value.
 */
#include "shell/windows/settings/LanguageWindow.hpp"

#include "shell/localization/LocalizationController.hpp"

namespace Orvalis::UI::Windows {

using ApplicationManagement::LocalizationController;

bool LanguageWindow::IsCurrent(int index, const ToggleControl&) const {
    LocalizationController* localization = LocalizationController::Instance.Get();
    // The toggles must stand in the order of the Locale numbers, since the index is compared here
    // and cast back in Apply.
    return localization && static_cast<int>(localization->CurrentLocale()) == index;
}

void LanguageWindow::Apply(int index, const ToggleControl&) {
    if (LocalizationController* localization = LocalizationController::Instance.Get())
        localization->SetLocale(static_cast<ApplicationManagement::Locale>(index));
}

}  // namespace Orvalis::UI::Windows
