/*
 * Leads from the home buttons to the cards and apps tabs, fills the banner carousel at Start and
 * tells the camera controller of each opening. The button listeners are added once, in Awake.
 */
#include "modules/loyalty/views/LoyaltyHomeView.hpp"

#include "framework/controls/ButtonControl.hpp"
#include "modules/loyalty/camera/DeviceCameraController.hpp"
#include "modules/loyalty/controller/LoyaltyController.hpp"
#include "modules/loyalty/views/LoyaltyHomeView_AppsView.hpp"
#include "modules/loyalty/views/LoyaltyHomeView_CardsView.hpp"
#include "modules/promotions/controls/PromotionControl.hpp"
#include "shell/modules/Module.hpp"

namespace Orvalis::UI::Views::Loyalty {

// Leaves the carousel as it is when the carousel, the controller or its Data is missing.
void LoyaltyHomeView::FillBanners(Controls::PromotionControl* carousel) {
    auto* controller = LoyaltyController::Instance.Get();
    if (!carousel || !controller || !controller->Data) return;
    carousel->Initialize(controller->Data->SpecialPromotions, 0);
}

namespace {

// The target is chosen by its view type. The current module is looked up at the click, so the
// listeners hold no pointer to it, and without a module the click does nothing.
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

}  // namespace Orvalis::UI::Views::Loyalty
