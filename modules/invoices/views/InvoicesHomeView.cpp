/*
 * Runs the module's home screen: button listeners added in Awake lead to the list view or the cost
 * calculator, and a routine fills the banner carousel once the module's data is in. Both list
 * buttons go through ShowList, which writes the heading and the content type into the shared list
 * view before navigating to it. Start and OnViewOpened both ask for the banners, so FillBanners
 * and its routine check that the carousel is still unfilled.
 */
#include "modules/invoices/views/InvoicesHomeView.hpp"

#include "framework/controls/ButtonControl.hpp"
#include "modules/invoices/controller/InvoicesController.hpp"
#include "modules/invoices/views/InvoicesHomeView_CostCalculator.hpp"
#include "modules/invoices/views/InvoicesHomeView_List.hpp"
#include "modules/loyalty/camera/DeviceCameraController.hpp"
#include "modules/promotions/controls/PromotionControl.hpp"
#include "shell/localization/LocalizationController.hpp"
#include "shell/modules/Module.hpp"

namespace Orvalis::UI::Views::InvoicesAndGuaranteesModule {

namespace {

// Without a localization controller the entry's own key comes back, so a heading reads
// "MyInvoicesTitle" instead of staying blank.
std::string Localized(const std::string& entry) {
    auto* localization = ApplicationManagement::LocalizationController::Instance.Get();
    return localization ? localization->GetLocalizedString("InvoicesModule", entry) : entry;
}

void ShowList(const char* titleEntry, InvoiceContentType type) {
    auto* module = Nimbrel::UI::Views::IModuleHost::Current();
    if (!module) return;
    // The fields are set before the navigation, so the list has its heading and type by the time
    // it opens.
    if (auto* list = module->GetMenuView<InvoicesHomeView_List>()) {
        list->Title = Localized(titleEntry);
        list->ContentType = type;
    }
    Nimbrel::UI::Views::View* opened = nullptr;
    module->TryGotoMenuView<InvoicesHomeView_List>(opened);
}

}  // namespace

void InvoicesHomeView::Awake() {
    View::Awake();
    if (auto* b = myInvoicesButton.Get()) b->OnClick().AddListener(this, [this] { OnMyInvoicesButtonClickEventHandler(); });
    if (auto* b = myGuaranteesButton.Get()) b->OnClick().AddListener(this, [this] { OnMyGuaranteesButtonClickEventHandler(); });
    if (auto* b = costCalculator.Get()) b->OnClick().AddListener(this, [this] { OnCostCalculatorButtonClickEventHandler(); });
}

void InvoicesHomeView::Start() { FillBanners(); }

void InvoicesHomeView::FillBanners() {
    auto* carousel = promotionControl.Get();
    // A wait that is still running is left alone, so a second call can't start another beside it.
    if (!carousel || carousel->IsInitialized() || carousel->InitializeCount() > 0 || fillBanners_.IsRunning()) return;
    // Nothing starts while the object is inactive; the next opening calls here again.
    if (Object()->ActiveInHierarchy()) fillBanners_ = StartRoutine(FillBannersWhenDataArrives(), "FillBanners");
}

Engine::Routine InvoicesHomeView::FillBannersWhenDataArrives() {
    auto arrived = Engine::Until([] {
        auto* controller = InvoicesController::Instance.Get();
        return controller && controller->Data != nullptr;
    });
    co_await arrived;
    // Looked up afresh after the wait, since by then the controller or the carousel may be gone,
    // or the carousel already filled.
    auto* controller = InvoicesController::Instance.Get();
    if (auto* carousel = promotionControl.Get(); carousel && controller && controller->Data && carousel->InitializeCount() == 0)
        carousel->Initialize(controller->Data->SpecialPromotions, 0);
}

void InvoicesHomeView::OnViewOpened() {
    View::OnViewOpened();
    // Hidden views stop their routines: a wait cut short by a closing starts again here.
    FillBanners();
    if (auto* camera = ::DeviceCameraController::Instance.Get()) camera->OnModuleViewOpened(CAMERA_STEP_TAG);
}

void InvoicesHomeView::OnMyInvoicesButtonClickEventHandler() { ShowList("MyInvoicesTitle", InvoiceContentType::Invoice); }

void InvoicesHomeView::OnMyGuaranteesButtonClickEventHandler() {
    ShowList("MyGuaranteesTitle", InvoiceContentType::Guarantee);
}

void InvoicesHomeView::OnCostCalculatorButtonClickEventHandler() {
    auto* module = Nimbrel::UI::Views::IModuleHost::Current();
    Nimbrel::UI::Views::View* opened = nullptr;
    if (module) module->TryGotoMenuView<InvoicesHomeView_CostCalculator>(opened);
}

}  // namespace Orvalis::UI::Views::InvoicesAndGuaranteesModule
