/*
 * Ties an on/off choice to the windows controller's onboarding flag: one method compares a
 * toggle's integer with the flag, the other writes it, and without a controller nothing matches
 * and nothing is written.
 */
#include "shell/windows/settings/OnboardingSettingsWindow.hpp"

#include "framework/controls/ToggleControl.hpp"
#include "shell/app/WindowsController.hpp"

namespace Orvalis::UI::Windows {

using ApplicationManagement::WindowsController;

bool OnboardingSettingsWindow::IsCurrent(int, const ToggleControl& toggle) const {
    WindowsController* windows = WindowsController::Instance.Get();
    // IntValue is optional: a toggle without a number equals neither 1 nor 0 here, while Apply
    // reads it as 0 and turns onboarding off.
    return windows && toggle.IntValue() == (windows->IsOnboardingEnabled() ? 1 : 0);
}

void OnboardingSettingsWindow::Apply(int, const ToggleControl& toggle) {
    if (WindowsController* windows = WindowsController::Instance.Get())
        windows->EnableOnboarding(toggle.IntValue().value_or(0) != 0);
}

}  // namespace Orvalis::UI::Windows
