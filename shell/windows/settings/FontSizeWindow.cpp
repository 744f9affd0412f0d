/*
 * Links the toggles to the shared FontSizeManager: IsCurrent compares a toggle's value with the
 * group in use, and Apply hands that value over as the new group.
 */
#include "shell/windows/settings/FontSizeWindow.hpp"

#include "framework/controls/ToggleControl.hpp"
#include "shell/settings/FontSizeManager.hpp"

namespace Orvalis::UI::Windows {

using User::FontSizeGroup;
using User::FontSizeManager;

void FontSizeWindow::Start() {
    for (const auto& toggle : toggles) {
        if (!toggle) continue;
        int value = toggle->IntValue().value_or(-1);
        // Value 0 gives 50, 2 gives 63, and 1, a missing value or any other gives 55.
        toggle->SetFontSize(value == 2 ? 63.f : value == 0 ? 50.f : 55.f);
    }
}

bool FontSizeWindow::IsCurrent(int, const ToggleControl& toggle) const {
    FontSizeManager* manager = FontSizeManager::Instance.Get();
    // A toggle without a value matches no group.
    return manager && toggle.IntValue() == static_cast<int>(manager->FontSizeGroup);
}

void FontSizeWindow::Apply(int, const ToggleControl& toggle) {
    FontSizeManager* manager = FontSizeManager::Instance.Get();
    auto value = toggle.IntValue();
    if (manager && value) manager->SetFontSizeGroup(static_cast<FontSizeGroup>(*value));
}

}  // namespace Orvalis::UI::Windows
