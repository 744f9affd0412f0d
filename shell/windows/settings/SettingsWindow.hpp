#pragma once
// The shape the language, haptics, hints and font size windows share: a list of toggles of
// which exactly one is on, grown in row by row each time the window shows, showing the setting
// in use. Choosing an entry applies it at once and closes the window.
#include <vector>

#include "engine/core/Ref.hpp"
#include "framework/windows/Window.hpp"

namespace Nimbrel::UI::Controls {
class ToggleControl;
}
namespace Nimbrel::UI::Lists {
class ListAnimation;
}

namespace Orvalis::UI::Windows {

class SettingsWindow : public Nimbrel::UI::Views::Window {
public:
    using ToggleControl = Nimbrel::UI::Controls::ToggleControl;

    // Set on the resource.
    std::vector<Engine::Ref<ToggleControl>> toggles;
    Engine::Ref<Nimbrel::UI::Lists::ListAnimation> listAnimation;

    void Open(bool fade) override { Window::Open(fade); }

    // Component
    void OnEnable() override;

protected:
    // Whether a toggle turned off runs the action too (the old entry's off comes first when
    // the user picks another one).
    virtual bool ActsOnEveryChange() const = 0;
    virtual bool IsCurrent(int index, const ToggleControl& toggle) const = 0;
    virtual void Apply(int index, const ToggleControl& toggle) = 0;

    void ShowCurrent();

    bool _didSubscribe = false;

private:
    void OnToggleValueChanged(int index, bool isOn);
};

}  // namespace Orvalis::UI::Windows
