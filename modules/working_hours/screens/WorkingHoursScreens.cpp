#include "modules/working_hours/screens/WorkingHoursScreens.hpp"

#include "modules/working_hours/controller/WorkingHoursController.hpp"
#include "modules/working_hours/favorites/WorkingHoursFavoritesManager.hpp"
#include "modules/working_hours/screens/WorkingHoursMapScreen.hpp"
#include "modules/working_hours/screens/WorkingHoursRadiusScreens.hpp"
#include "modules/working_hours/screens/WorkingHoursWindowScreens.hpp"
#include "shell/modules/ModuleRoot.hpp"

namespace Orvalis::WorkingHours {

void AddToMainScene(MainSceneParts& parts) {
    parts.saveables.push_back(
        [](MainSceneContext& context) { context.settingsObject->AddComponent<WorkingHoursFavoritesManager>(); });
}

void RegisterWorkingHoursScreens() {
    RegisterWorkingHoursMapScreen();
    RegisterWorkingHoursWindowScreens();
    RegisterWorkingHoursRadiusScreens();
    using namespace ApplicationManagement::Modules;
    RegisterModuleScreen({.name = "WorkingHoursModule",
                          .tag = "working_hours_module",
                          .appearance = {{0.37f, 0.21f, 0.69f, 1}, {0.19f, 0.11f, 0.45f, 1}},
                          .tabs = {{"HomeButton", [](Engine::SceneObject* views) { return AddModuleView(views, "Home"); }}}},
                         [](Module& module) {
                             auto* controller =
                                 module.Object()->AddComponent<UI::Views::WorkingHours::WorkingHoursController>();
                             controller->mapPrefab = WORKING_HOURS_MAP;
                         });
}

}  // namespace Orvalis::WorkingHours
