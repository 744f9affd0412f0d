#include "modules/loyalty/views/LoyaltyHomeView.hpp"

#include "framework/controls/ButtonControl.hpp"
#include "modules/loyalty/camera/DeviceCameraController.hpp"
#include "modules/loyalty/controller/LoyaltyController.hpp"
#include "modules/loyalty/views/CodeView.hpp"
#include "modules/loyalty/views/LoyaltyHomeView_AppsView.hpp"
#include "modules/loyalty/views/LoyaltyHomeView_CardsView.hpp"
#include "modules/promotions/controls/PromotionControl.hpp"
#include "shell/modules/Module.hpp"

namespace Orvalis::UI::Views::Loyalty {

namespace {

// The banners of the start-up record; the record comes before the module's views show.
void FillBanners(Controls::PromotionControl* carousel) {
    auto* controller = LoyaltyController::Instance.Get();
    if (!carousel || !controller || !controller->Data) return;
    carousel->Initialize(controller->Data->SpecialPromotions, 0);
}

template <class T>
void GoTo() {
    auto* module = Nimbrel::UI::Views::IModuleHost::Current();
    Nimbrel::UI::Views::View* opened = nullptr;
    if (module) module->TryGotoMenuView<T>(opened);
}

}  // namespace

void LoyaltyHomeView::Awake() {
    View::Awake();
    if (auto* cards = myCardsButton.Get()) cards->OnClick().AddListener(this, [] { GoTo<LoyaltyHomeView_CardsView>(); });
    if (auto* apps = myAppsButton.Get()) apps->OnClick().AddListener(this, [] { GoTo<LoyaltyHomeView_AppsView>(); });
}

void LoyaltyHomeView::Start() { FillBanners(promotionControl.Get()); }

void LoyaltyHomeView::OnViewOpened() {
    View::OnViewOpened();
    if (auto* camera = DeviceCameraController::Instance.Get()) camera->OnModuleViewOpened(CAMERA_STEP_TAG);
}

void LoyaltyHomeView_CardsView::Start() { FillBanners(promotionControl.Get()); }

void LoyaltyHomeView_CardsView::OnEnable() {
    View::OnEnable();
    if (CodeView* view = codeView.Get()) view->Close(false);
}

void LoyaltyHomeView_CardsView::OnDisable() {
    if (CodeView* view = codeView.Get()) view->Close(false);
    View::OnDisable();
}

void LoyaltyHomeView_CardsView::Close(bool fade) {
    View::Close(fade);
    if (auto* module = GetModule()) module->RemoveControlsFromHeader(this);
}

void LoyaltyHomeView_AppsView::Start() { FillBanners(promotionControl.Get()); }

void LoyaltyHomeView_AppsView::Close(bool fade) {
    View::Close(fade);
    if (auto* module = GetModule()) module->RemoveControlsFromHeader(this);
}

}  // namespace Orvalis::UI::Views::Loyalty
