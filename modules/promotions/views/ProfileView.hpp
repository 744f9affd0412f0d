#pragma once
// The profile and settings view of the promotions module. So far it carries only its own
// leave button for a module that hides its exit button; its windows come with the view's own
// work.
#include "engine/core/Event.hpp"
#include "engine/core/Ref.hpp"
#include "framework/views/View.hpp"

namespace Nimbrel::UI::Controls {
class ButtonControl;
}

namespace Orvalis::UI::Views::Shared {

class ProfileView : public Nimbrel::UI::Views::View {
public:
    // Set on the resource; may be absent.
    Engine::Ref<Nimbrel::UI::Controls::ButtonControl> backButton;

    // With a module open that hides its exit button, puts the back button into the module
    // header's left container as this view's header control; its tap leaves the module.
    void AddExitModuleBackButton();

private:
    Engine::Connection backListener_ = 0;
};

}  // namespace Orvalis::UI::Views::Shared
