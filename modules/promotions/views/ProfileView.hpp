#pragma once
// The profile and settings view of the promotions module: its buttons open the language,
// haptics, hints and font size windows, the two legal texts and the inbox; with a module open
// that hides its exit button it lends the module header a back button. The main menu's profile
// button opens it.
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
    using ButtonRef = Engine::Ref<Nimbrel::UI::Controls::ButtonControl>;

    // Set on the resource; each may be absent.
    ButtonRef backButton;
    ButtonRef languageButton;
    ButtonRef hapticsButton;
    ButtonRef onboardingButton;
    ButtonRef fontSizeButton;
    ButtonRef termsOfUseButton;
    ButtonRef privacyPolicyButton;
    ButtonRef inboxButton;

    // With a module open that hides its exit button, puts the back button into the module
    // header's left container as this view's header control; its tap leaves the module.
    void AddExitModuleBackButton() override;

    // Component
    void Awake() override;

private:
    template <class W>
    static void OpenWindow();

    Engine::Connection backListener_ = 0;
};

}  // namespace Orvalis::UI::Views::Shared
