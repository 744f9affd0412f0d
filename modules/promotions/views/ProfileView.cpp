#include "modules/promotions/views/ProfileView.hpp"

#include "framework/controls/ButtonControl.hpp"
#include "shell/app/WindowsController.hpp"
#include "shell/modules/Module.hpp"
#include "shell/windows/settings/AboutWindow.hpp"
#include "shell/windows/settings/FontSizeWindow.hpp"
#include "shell/windows/settings/HapticsWindow.hpp"
#include "shell/windows/settings/LanguageWindow.hpp"
#include "shell/windows/settings/OnboardingSettingsWindow.hpp"
#include "userdata/inbox/InboxWindow.hpp"

namespace Orvalis::UI::Views::Shared {

using ApplicationManagement::Modules::Module;

template <class W>
void ProfileView::OpenWindow() {
    auto* windows = ApplicationManagement::WindowsController::Instance.Get();
    if (W* window = windows ? windows->GetWindow<W>() : nullptr) window->Open(true);
}

void ProfileView::Awake() {
    View::Awake();
    const std::pair<ButtonRef*, void (*)()> buttons[] = {
        {&languageButton, &OpenWindow<Windows::LanguageWindow>},
        {&hapticsButton, &OpenWindow<Windows::HapticsWindow>},
        {&onboardingButton, &OpenWindow<Windows::OnboardingSettingsWindow>},
        {&fontSizeButton, &OpenWindow<Windows::FontSizeWindow>},
        {&termsOfUseButton, &OpenWindow<Windows::AboutWindow_TermsOfUse>},
        {&privacyPolicyButton, &OpenWindow<Windows::AboutWindow_PrivacyPolicy>},
        {&inboxButton, &OpenWindow<Windows::InboxWindow>},
    };
    // The pair is taken apart by hand: clang 14 cannot capture a structured binding.
    for (const auto& entry : buttons) {
        auto open = entry.second;
        if (*entry.first) (*entry.first)->OnClick().AddListener(this, [open] { open(); });
    }
}

void ProfileView::AddExitModuleBackButton() {
    Module* module = GetModule();
    if (!module || module->ShowExitToMainMenuButton() || !backButton) return;
    module->AddControlsToHeader(this, true, {backButton.Get()});
    backButton->Object()->SetActive(true);
    // One listener however often the view opens.
    if (backListener_) backButton->OnClick().RemoveListener(backListener_);
    Engine::Ref<ProfileView> self(this);
    backListener_ = backButton->OnClick().AddListener(this, [self] {
        if (!self) return;
        if (Module* open = self->GetModule()) open->OnExitButtonClickEventHandler(true);
    });
}

}  // namespace Orvalis::UI::Views::Shared
