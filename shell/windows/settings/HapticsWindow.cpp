/*
 * Maps toggle values to the application controller's haptics switch, in both directions.
 */
#include "shell/windows/settings/HapticsWindow.hpp"

#include "framework/controls/ToggleControl.hpp"
#include "shell/app/ApplicationController.hpp"

namespace Orvalis::UI::Windows {

using ApplicationManagement::ApplicationController;

bool HapticsWindow::IsCurrent(int, const ToggleControl& toggle) const {
    ApplicationController* app = ApplicationController::Instance.Get();
    // Only exactly 1 or 0 can match; without a controller no toggle is current.
    return app && toggle.IntValue() == (app->HapticsEnabled() ? 1 : 0);
}

void HapticsWindow::Apply(int, const ToggleControl& toggle) {
    // Any value but 0 turns haptics on; a missing value turns them off.
    if (ApplicationController* app = ApplicationController::Instance.Get()) app->EnableHaptics(toggle.IntValue().value_or(0) != 0);
}

}  // namespace Orvalis::UI::Windows
