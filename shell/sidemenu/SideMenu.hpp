#pragma once
// A category panel that slides in from the left of a module view. So far only its open state
// and Instance, which the back key closes; the panel itself comes with its own work.
#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"

namespace Orvalis::UI::Controls {

class SideMenu : public Engine::Component {
public:
    // The side menu that is open now, or none.
    static inline Engine::Ref<SideMenu> Instance;

    bool IsOpen() const { return isOpen_; }
    void OpenMenu();
    void CloseMenu();

private:
    bool isOpen_ = false;
};

}  // namespace Orvalis::UI::Controls
