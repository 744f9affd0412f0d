#pragma once
// Small, medium or large text: a toggle's value is the size group it stands for, and its label
// is drawn in that size.
#include "shell/windows/settings/SettingsWindow.hpp"

namespace Orvalis::UI::Windows {

class FontSizeWindow : public SettingsWindow {
public:
    // Component
    void Start() override;

protected:
    bool ActsOnEveryChange() const override { return true; }
    bool IsCurrent(int index, const ToggleControl& toggle) const override;
    void Apply(int index, const ToggleControl& toggle) override;
};

}  // namespace Orvalis::UI::Windows
