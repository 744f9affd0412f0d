#pragma once
// The single holder of the side menus' blocker on the main scene: shown while a side menu is
// registered (open), and a tap on it closes that menu.
#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"

namespace Engine {
class Canvas;
}

namespace Orvalis::UI::Controls {
class SideMenu;
}

namespace Orvalis::ApplicationManagement {

class SideMenuController : public Engine::Component {
public:
    static inline Engine::Ref<SideMenuController> Instance;

    // Set on the scene: the canvas of a full-screen blocker whose click calls
    // OnBlockerClickedEventHandler.
    Engine::Ref<Engine::Canvas> blockerCanvas;

    UI::Controls::SideMenu* RegisteredSideMenu() const { return sideMenu_.Get(); }
    bool BlockerShown() const;

    // Remembers the menu and shows the blocker.
    void RegisterSideMenu(UI::Controls::SideMenu* sideMenu);
    // Hides the blocker and forgets `sideMenu` when it is the one registered; with none given,
    // whichever is registered. A panel never takes another panel's blocker away.
    void UnRegisterSideMenu(UI::Controls::SideMenu* sideMenu = nullptr);
    void OnBlockerClickedEventHandler();

    // Component
    void Awake() override;

private:
    void ShowBlocker(bool show);

    Engine::Ref<UI::Controls::SideMenu> sideMenu_;
};

}  // namespace Orvalis::ApplicationManagement
