/*
 * Runs a settings page whose rows open other windows and whose back button is on loan to the
 * module header. Awake wires the rows once; after that OnEnable shrinks them to nothing and
 * OnViewOpened brings them back to size, so the two must run in that order. Opening also lends the
 * back button, and closing or disabling takes it back. The exit flag set by
 * AddExitModuleBackButton lasts until that return, so it holds for one showing of the view.
 */
#include "modules/promotions/views/ProfileView.hpp"

#include "account/manager/AccountManager.hpp"
#include "account/windows/AccountWindow.hpp"
#include "engine/core/Prefs.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/device/Application.hpp"
#include "engine/ui/RectTransform.hpp"
#include "framework/controls/ButtonControl.hpp"
#include "framework/lists/ListAnimation.hpp"
#include "shell/app/WindowsController.hpp"
#include "shell/modules/Module.hpp"
#include "shell/windows/settings/AboutWindow.hpp"
#include "shell/windows/settings/FontSizeWindow.hpp"
#include "shell/windows/settings/HapticsWindow.hpp"
#include "shell/windows/settings/LanguageWindow.hpp"
#include "shell/windows/settings/OnboardingSettingsWindow.hpp"
#include "modules/working_hours/windows/MapRadiusWindow.hpp"
#include "userdata/inbox/InboxWindow.hpp"

namespace Orvalis::UI::Views::Shared {

using ApplicationManagement::AccountManager;
using ApplicationManagement::Modules::Module;

// Looks the window up at the time of the tap, so the view can wake before the windows exist; with
// no controller or no such window the tap does nothing.
template <class W>
void ProfileView::OpenWindow() {
    auto* windows = ApplicationManagement::WindowsController::Instance.Get();
    if (W* window = windows ? windows->GetWindow<W>() : nullptr) window->Open(true);
}

void ProfileView::Awake() {
    View::Awake();
    const std::pair<ButtonRef*, void (*)()> buttons[] = {
        {&inboxButton, &OpenWindow<Windows::InboxWindow>},
        {&shoppingRadiusButton, &OpenWindow<Windows::MapRadiusWindow>},
        {&fontSizeButton, &OpenWindow<Windows::FontSizeWindow>},
        {&hapticsButton, &OpenWindow<Windows::HapticsWindow>},
        {&languageButton, &OpenWindow<Windows::LanguageWindow>},
        {&onboardingButton, &OpenWindow<Windows::OnboardingSettingsWindow>},
        {&termsButton, &OpenWindow<Windows::AboutWindow_TermsOfUse>},
        {&privacyButton, &OpenWindow<Windows::AboutWindow_PrivacyPolicy>},
    };
    // The pair is taken apart by hand: clang 14 cannot capture a structured binding.
    for (const auto& entry : buttons) {
        auto open = entry.second;
        // Absent buttons are skipped, so a resource may leave out any row.
        if (*entry.first) (*entry.first)->OnClick().AddListener(this, [open] { open(); });
    }
    // The notifications button has no action.
    if (versionButton) versionLabel_ = versionButton->Text();
}

// Buttons that are absent or have no rectangle are left out, so the result may be shorter than the
// row list. The back button is not a row and keeps its scale.
std::vector<Engine::RectTransform*> ProfileView::ListRects() const {
    std::vector<Engine::RectTransform*> rects;
    for (const ButtonRef* button : {&inboxButton, &shoppingRadiusButton, &fontSizeButton, &hapticsButton,
                                    &notificationsButton, &languageButton, &onboardingButton, &termsButton,
                                    &privacyButton, &versionButton})
        if (*button)
            if (Engine::RectTransform* rect = Engine::RectTransform::Of((*button)->Object())) rects.push_back(rect);
    return rects;
}

void ProfileView::OnEnable() {
    View::OnEnable();
    // Ready for the list animation of the opening.
    for (Engine::RectTransform* rect : ListRects()) rect->SetLocalScale({0, 0, 0});
}

void ProfileView::OnDisable() {
    RemoveBackButton();
    View::OnDisable();
}

void ProfileView::OnViewOpened() {
    View::OnViewOpened();
    if (Object()->ActiveInHierarchy()) {
        // Built from the label kept in Awake, not from the button's present text, or a second
        // opening would turn "Version 1.0" into "Version 1.0 1.0".
        if (versionButton) versionButton->SetText(versionLabel_ + " " + Engine::Application::Version());
        std::vector<Engine::RectTransform*> rects = ListRects();
        // Without an animation the rows must be set to full size here, as OnEnable left them at
        // scale 0 and they would stay invisible.
        if (auto* animation = listAnimation.Get()) animation->Animate(rects, nullptr, false);
        else
            for (Engine::RectTransform* rect : rects) rect->SetLocalScale({1, 1, 1});
    }
    AccountManager* manager = AccountManager::Instance.Get();
    // The preference is written only when the offer is made, so an opening while signed in, or
    // before the account manager exists, does not use it up.
    if (manager && !manager->User() && Engine::Prefs::GetInt(LOG_IN_SHOWN, 0) == 0) {
        Windows::AccountWindow::OfferLogInOrRegisterWindowIfUserNotLoggedIn();
        Engine::Prefs::SetInt(LOG_IN_SHOWN, 1);
    }
    AddBackButton();
}

void ProfileView::OnViewClosed() {
    View::OnViewClosed();
    RemoveBackButton();
}

bool ProfileView::LendsBackButton() const {
    Module* module = GetModule();
    return module && !module->ShowExitToMainMenuButton() && backButton;
}

void ProfileView::AddBackButton() {
    if (!LendsBackButton()) return;
    GetModule()->AddControlsToHeader(this, this, true, {backButton.Get()});
    backButton->Object()->SetActive(true);
    // Calling again, as AddExitModuleBackButton does on an open view, must not add a second
    // listener, or one tap would take two steps back.
    if (backListener_) return;
    Engine::Ref<ProfileView> self(this);
    backListener_ = backButton->OnClick().AddListener(this, [self] {
        ProfileView* view = self.Get();
        Engine::Ref<Module> module(view ? view->GetModule() : nullptr);
        if (!module) return;
        // Read first: the back step may close this view, which takes the button back.
        const bool leave = view->exitModuleOnBack_;
        module->OnExitButtonClickEventHandler(false);
        // The ordinary step may have destroyed the module or the view, or moved the view
        // elsewhere, so the leaving step runs only if both remain and still belong together.
        if (leave && module && self && module.Get() == self->GetModule()) module->OnExitButtonClickEventHandler(true);
    });
}

void ProfileView::AddExitModuleBackButton() {
    if (!LendsBackButton()) return;
    AddBackButton();
    exitModuleOnBack_ = true;
}

void ProfileView::RemoveBackButton() {
    if (!LendsBackButton()) return;
    GetModule()->RemoveControlsFromHeader(this);
    backButton->Object()->SetActive(false);
    backButton->OnClick().RemoveAllListeners();
    backListener_ = 0;
    // Cleared so that the next ordinary opening gets a button that takes one step and does not
    // leave the module.
    exitModuleOnBack_ = false;
}

}  // namespace Orvalis::UI::Views::Shared
