#pragma once
// Croatian or English: a toggle's position is the locale it stands for.
#include "shell/windows/settings/SettingsWindow.hpp"

namespace Orvalis::UI::Windows {

class LanguageWindow : public SettingsWindow {
protected:
    bool ActsOnEveryChange() const override { return true; }
    bool IsCurrent(int index, const ToggleControl& toggle) const override;
    void Apply(int index, const ToggleControl& toggle) override;
};

}  // namespace Orvalis::UI::Windows
