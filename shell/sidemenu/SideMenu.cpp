#include "shell/sidemenu/SideMenu.hpp"

namespace Orvalis::UI::Controls {

void SideMenu::OpenMenu() {
    isOpen_ = true;
    Instance = this;
}

void SideMenu::CloseMenu() {
    isOpen_ = false;
    Instance = nullptr;
}

}  // namespace Orvalis::UI::Controls
