/*
 * Leads from the calculator's start screen to the limits and the spendings views. Each opening
 * adds a click listener to both buttons and keeps the connections, and closing removes them by
 * those connections, so repeated openings don't pile up listeners and one click navigates once.
 * Opening also shows the tutorial, unless the windows controller already has it on record.
 */
#include "modules/invoices/views/InvoicesHomeView_CostCalculator.hpp"

#include "framework/controls/ButtonControl.hpp"
#include "modules/invoices/views/InvoicesHomeView_CostCalculator_Limits.hpp"
#include "modules/invoices/views/InvoicesHomeView_CostCalculator_Spendings.hpp"
#include "shell/app/ApplicationController.hpp"
#include "shell/app/Tutorial.hpp"
#include "shell/app/WindowsController.hpp"
#include "shell/modules/Module.hpp"

namespace Orvalis::UI::Views::InvoicesAndGuaranteesModule {

namespace {

// T is the menu view to open. Without an application controller or a current module the click does
// nothing.
template <class T>
void GoTo() {
    auto* app = ApplicationManagement::ApplicationController::Instance.Get();
    ApplicationManagement::Modules::Module* module = app ? app->CurrentModule() : nullptr;
    Nimbrel::UI::Views::View* opened = nullptr;
    if (module) module->TryGotoMenuView<T>(opened);
}

}  // namespace

void InvoicesHomeView_CostCalculator::OnViewOpened() {
    if (_addLimitsButtonControl)
        limitsClick_ = _addLimitsButtonControl->OnClick().AddListener(this, [] { GoTo<InvoicesHomeView_CostCalculator_Limits>(); });
    if (_viewSpendingsButtonControl)
        spendingsClick_ = _viewSpendingsButtonControl->OnClick().AddListener(
            this, [] { GoTo<InvoicesHomeView_CostCalculator_Spendings>(); });
    auto* windows = ApplicationManagement::WindowsController::Instance.Get();
    if (windows && !windows->HasOnboarding(ONBOARDING_ID))
        windows->ShowOnboarding(ONBOARDING_ID,
                                {ApplicationManagement::Tutorial("InvoicesAndGuarantees.CostCalculatorHomeScreen")}, false,
                                nullptr);
}

void InvoicesHomeView_CostCalculator::OnViewClosed() {
    if (_addLimitsButtonControl && limitsClick_) _addLimitsButtonControl->OnClick().RemoveListener(limitsClick_);
    if (_viewSpendingsButtonControl && spendingsClick_)
        _viewSpendingsButtonControl->OnClick().RemoveListener(spendingsClick_);
    // Zero stands for "not connected", so a closing with no opening before it removes nothing.
    limitsClick_ = spendingsClick_ = 0;
}

}  // namespace Orvalis::UI::Views::InvoicesAndGuaranteesModule
