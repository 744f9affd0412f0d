/*
 * Chooses between two built-in texts once, in Awake.
 */
#include "shell/windows/settings/AboutWindow.hpp"

#include "engine/ui/Text.hpp"
#include "shell/localization/LocalizationController.hpp"

namespace Orvalis::UI::Windows {

void AboutWindow::Awake() {
    Window::Awake();
    auto* localization = ApplicationManagement::LocalizationController::Instance.Get();
    // Any locale other than EN, or no localization controller at all, gives hrText.
    bool english = localization && localization->CurrentLocale() == ApplicationManagement::Locale::EN;
    if (text) text->SetText(english ? enText : hrText);
}

}  // namespace Orvalis::UI::Windows
