/*
 * Ties one blocker canvas to the side menu registered last. A click on the blocker goes to that
 * menu's CloseMenu, which comes back through UnRegisterSideMenu to hide it.
 */
#include "shell/sidemenu/SideMenuController.hpp"

#include "engine/core/SceneObject.hpp"
#include "engine/ui/Canvas.hpp"
#include "shell/sidemenu/SideMenu.hpp"

namespace Orvalis::ApplicationManagement {

void SideMenuController::Awake() {
    Instance = this;
    // With no argument this clears any registration, so the blocker starts hidden.
    UnRegisterSideMenu();
}

bool SideMenuController::BlockerShown() const {
    return blockerCanvas && blockerCanvas->Object()->ActiveSelf();
}

void SideMenuController::ShowBlocker(bool show) {
    if (blockerCanvas) blockerCanvas->Object()->SetActive(show);
}

void SideMenuController::RegisterSideMenu(UI::Controls::SideMenu* sideMenu) {
    sideMenu_ = sideMenu;
    ShowBlocker(true);
}

void SideMenuController::UnRegisterSideMenu(UI::Controls::SideMenu* sideMenu) {
    // A menu that has since been replaced by another leaves the blocker alone.
    if (sideMenu && sideMenu_.Get() != sideMenu) return;
    ShowBlocker(false);
    sideMenu_ = nullptr;
}

void SideMenuController::OnBlockerClickedEventHandler() {
    if (UI::Controls::SideMenu* menu = sideMenu_.Get(); menu && menu->IsOpen()) menu->CloseMenu();
}

}  // namespace Orvalis::ApplicationManagement
