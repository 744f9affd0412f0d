#include "modules/promotions/views/ProfileView.hpp"

#include "framework/controls/ButtonControl.hpp"
#include "shell/modules/Module.hpp"

namespace Orvalis::UI::Views::Shared {

using ApplicationManagement::Modules::Module;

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
