#pragma once
// The profile and settings view of the promotions module: its buttons open the inbox, the
// shopping radius, font size, haptics, language and hints windows and the two legal texts
// (the notifications button has no action), with the app's version at the bottom; the
// buttons scale in each time it opens. The first opening while nobody is signed in offers the account window, once per
// install. With a module open that hides its exit button, the view lends the module header a
// back button while it is open; the main menu's profile button makes that button leave the
// module.
#include <string>

#include "engine/core/Event.hpp"
#include "engine/core/Ref.hpp"
#include "framework/views/View.hpp"
#include "shell/app/ShellServices.hpp"

namespace Engine {
class RectTransform;
}
namespace Nimbrel::UI::Controls {
class ButtonControl;
}
namespace Nimbrel::UI::Lists {
class ListAnimation;
}

namespace Orvalis::UI::Views::Shared {

class ProfileView : public Nimbrel::UI::Views::View, public ApplicationManagement::IProfileView {
public:
    using ButtonRef = Engine::Ref<Nimbrel::UI::Controls::ButtonControl>;

    // The local preference that remembers the offer of the account window.
    static constexpr const char* LOG_IN_SHOWN = "LogInShown";

    // Set on the resource; each may be absent.
    ButtonRef backButton;
    ButtonRef inboxButton;
    ButtonRef shoppingRadiusButton;
    ButtonRef fontSizeButton;
    ButtonRef hapticsButton;
    ButtonRef notificationsButton;
    ButtonRef languageButton;
    ButtonRef onboardingButton;
    ButtonRef termsButton;
    ButtonRef privacyButton;
    ButtonRef versionButton;
    Engine::Ref<Nimbrel::UI::Lists::ListAnimation> listAnimation;

    // With a module open that hides its exit button, puts the back button into the module
    // header's left container as this view's header control; a tap is one step back in the
    // module.
    void AddBackButton();
    // The same, and the tap then leaves the module, after the ordinary step.
    void AddExitModuleBackButton() override;

    // Component
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

protected:
    void OnViewOpened() override;
    void OnViewClosed() override;

private:
    template <class W>
    static void OpenWindow();
    // The ten list rows, inbox to version, in the order they scale in.
    std::vector<Engine::RectTransform*> ListRects() const;
    void RemoveBackButton();
    bool LendsBackButton() const;

    std::string versionLabel_;
    Engine::Connection backListener_ = 0;
    // Set by the main menu's route: the tap also leaves the module.
    bool exitModuleOnBack_ = false;
};

}  // namespace Orvalis::UI::Views::Shared
