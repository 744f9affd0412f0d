#pragma once
// A window with one toggle per store-map radius (toggle i stands for radius index i): the
// toggle of the current radius is on; switching another on sets that radius and closes the
// window.
#include <vector>

#include "engine/core/Event.hpp"
#include "engine/core/Ref.hpp"
#include "framework/windows/Window.hpp"

namespace Nimbrel::UI::Controls {
class ToggleControl;
}
namespace Nimbrel::UI::Lists {
class ListAnimation;
}

namespace Orvalis::UI::Windows {

class MapRadiusWindow : public Nimbrel::UI::Views::Window {
public:
    // Set on the screen resource.
    std::vector<Engine::Ref<Nimbrel::UI::Controls::ToggleControl>> toggles;
    Engine::Ref<Nimbrel::UI::Lists::ListAnimation> listAnimation;

    void Open(bool fade) override;
    // Hands each toggle its index's handler and scales the toggles in one after another.
    void Refresh();
    // Marks the toggle of the current radius, without notifying.
    void Refr();
    void OnToggleValueChanged(int index, bool value);

    // Component
    void OnEnable() override;
    void OnDestroy() override;

private:
    void DetachToggles();

    std::vector<std::pair<Engine::Ref<Nimbrel::UI::Controls::ToggleControl>, Engine::Connection>> connections_;
};

}  // namespace Orvalis::UI::Windows
