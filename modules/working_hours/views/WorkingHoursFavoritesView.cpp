/*
 * Offers the favourites onboarding when the view starts and brings up the bottom menu at each
 * opening inside the working-hours module.
 */
#include "modules/working_hours/views/WorkingHoursFavoritesView.hpp"

#include "modules/working_hours/controller/WorkingHoursController.hpp"
#include "shell/app/Tutorial.hpp"
#include "shell/app/WindowsController.hpp"
#include "shell/modules/Module.hpp"

namespace Orvalis::UI::Views::WorkingHours {

void WorkingHoursFavoritesView::Start() {
    View::Start();
    if (auto* windows = ApplicationManagement::WindowsController::Instance.Get())
        windows->ShowOnboarding("WorkingHoursFavorites", {ApplicationManagement::Tutorial("WorkingHours.Favorites")}, false, {});
}

void WorkingHoursFavoritesView::OnViewOpened() {
    View::OnViewOpened();
    // The tag check leaves the bottom menu alone when the view sits in a module with another tag.
    if (auto* module = GetModule(); module && module->ModuleTag() == WorkingHoursController::MODULE_NAME)
        module->ToggleBottomMenu(true);
}

}  // namespace Orvalis::UI::Views::WorkingHours
