#pragma once
// Haptic feedback on (a toggle's value 1) or off (0).
#include "shell/windows/settings/SettingsWindow.hpp"

namespace Orvalis::UI::Windows {

class HapticsWindow : public SettingsWindow {
protected:
    bool ActsOnEveryChange() const override { return false; }
    bool IsCurrent(int index, const ToggleControl& toggle) const override;
    void Apply(int index, const ToggleControl& toggle) override;
};

}  // namespace Orvalis::UI::Windows
