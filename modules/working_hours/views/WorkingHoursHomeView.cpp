/*
 * Fills the banner from the controller's data and leads to the two map tabs. The start and each
 * opening both try to fill it; while the data is missing, a single routine waits and tries again
 * once it is there. Each button switches the module to its tab first and then opens the retailer
 * filter, telling it whether only Sunday stores are wanted.
 */
#include "modules/working_hours/views/WorkingHoursHomeView.hpp"

#include "engine/core/Service.hpp"
#include "framework/controls/ButtonControl.hpp"
#include "modules/promotions/controls/PromotionControl.hpp"
#include "modules/working_hours/controller/WorkingHoursController.hpp"
#include "modules/working_hours/views/WorkingHoursHomeView_AllView.hpp"
#include "modules/working_hours/views/WorkingHoursHomeView_SundayView.hpp"
#include "modules/working_hours/windows/WorkingHoursRetailersSearchFilterWindow.hpp"
#include "shell/app/ShellServices.hpp"
#include "shell/app/WindowsController.hpp"
#include "shell/modules/Module.hpp"

namespace Orvalis::UI::Views::WorkingHours {

namespace {

void OpenFilterWindow(bool sundayOnly) {
    auto* windows = ApplicationManagement::WindowsController::Instance.Get();
    // Without a windows controller or the window itself no filter opens, and the map tab stays as
    // it is.
    if (auto* filter = windows ? windows->GetWindow<Windows::WorkingHoursRetailersSearchFilterWindow>() : nullptr)
        filter->Open(sundayOnly, true);
}

}  // namespace

void WorkingHoursHomeView::Awake() {
    View::Awake();
    if (auto* button = thisSundayButton.Get())
        button->OnClick().AddListener(this, [this] { OnSundayButtonClickEventHandler(); });
    if (auto* button = allButton.Get()) button->OnClick().AddListener(this, [this] { OnAllButtonClickEventHandler(); });
}

void WorkingHoursHomeView::Start() {
    View::Start();
    FillBanner();
}

// The view may start while the start-up answer is still on its way: the banner then fills once
// the answer is there.
void WorkingHoursHomeView::FillBanner() {
    auto* banner = promotionControl.Get();
    auto* controller = WorkingHoursController::Instance.Get();
    // The banner is optional: without one there is nothing to fill, and no wait is started either.
    if (!banner) return;
    if (controller && controller->IsInitialized()) {
        // Start and OnViewOpened both come through here, so a banner filled by the first is left
        // untouched by the second.
        if (!banner->IsInitialized()) banner->Initialize(controller->Data->SpecialPromotions, 0);
        return;
    }
    // A wait cut off while the module's content was hidden starts again at the next opening.
    if (Object()->ActiveInHierarchy() && !dataWait_.IsRunning()) dataWait_ = StartRoutine(WaitForData(), "WaitForData");
}

// The wait ends on an error as well as on success, since waiting for data alone would never finish
// after a failed load. After an error the banner stays unfilled and the next opening may start a
// new wait.
Engine::Routine WorkingHoursHomeView::WaitForData() {
    auto arrived = Engine::Until([] {
        // The controller is looked up again at each check, so the wait may begin before there is
        // one.
        auto* controller = WorkingHoursController::Instance.Get();
        return controller && (controller->IsInitialized() || controller->HasError());
    });
    co_await arrived;
    auto* controller = WorkingHoursController::Instance.Get();
    // With the controller initialized FillBanner takes its filling branch, so this call cannot
    // start a second wait from inside the first.
    if (controller && controller->IsInitialized()) FillBanner();
}

void WorkingHoursHomeView::OnViewOpened() {
    View::OnViewOpened();
    FillBanner();
    if (auto* location = Engine::Service<ApplicationManagement::IModuleViewLocationRequests>::Get())
        location->OnModuleViewOpened(VIEW_TAG);
    if (auto* module = GetModule(); module && module->ModuleTag() == WorkingHoursController::MODULE_NAME)
        module->ToggleBottomMenu(true);
}

void WorkingHoursHomeView::OnSundayButtonClickEventHandler() {
    auto* module = GetModule();
    if (!module) return;
    Nimbrel::UI::Views::View* opened = nullptr;
    module->TryGotoMenuView<WorkingHoursHomeView_SundayView>(opened);
    OpenFilterWindow(true);
}

void WorkingHoursHomeView::OnAllButtonClickEventHandler() {
    auto* module = GetModule();
    if (!module) return;
    Nimbrel::UI::Views::View* opened = nullptr;
    module->TryGotoMenuView<WorkingHoursHomeView_AllView>(opened);
    OpenFilterWindow(false);
}

}  // namespace Orvalis::UI::Views::WorkingHours
