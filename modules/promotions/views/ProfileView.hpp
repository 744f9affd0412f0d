#pragma once
// The profile and settings view of the promotions module, opened from the main menu's profile
// button; it carries its own leave button for a module that hides its exit button.
#include "engine/core/Event.hpp"
#include "engine/core/Ref.hpp"
#include "framework/views/View.hpp"
#include "shell/app/ShellServices.hpp"

namespace Nimbrel::UI::Controls {
class ButtonControl;
}

namespace Orvalis::UI::Views::Shared {

class ProfileView : public Nimbrel::UI::Views::View, public ApplicationManagement::IProfileView {
public:
    // Set on the resource; may be absent.
    Engine::Ref<Nimbrel::UI::Controls::ButtonControl> backButton;

    // With a module open that hides its exit button, puts the back button into the module
    // header's left container as this view's header control; its tap leaves the module.
    void AddExitModuleBackButton() override;

private:
    Engine::Connection backListener_ = 0;
};

}  // namespace Orvalis::UI::Views::Shared
