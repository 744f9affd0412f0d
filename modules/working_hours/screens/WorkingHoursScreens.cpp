/*
 * Registers the module's screens by name and puts the favourites manager on the main scene's
 * settings object. Nothing is built while registering: the saveables callback waits for a scene
 * context, and the module builder runs when the module resource is opened. That builder makes the
 * module root with its tabs, hides the buttons of the two map tabs, and then adds the controller
 * to the root's own object.
 */
#include "modules/working_hours/screens/WorkingHoursScreens.hpp"

#include "engine/core/Resources.hpp"
#include "framework/controls/ButtonControl.hpp"
#include "modules/working_hours/controller/WorkingHoursController.hpp"
#include "modules/working_hours/favorites/WorkingHoursFavoritesManager.hpp"
#include "modules/working_hours/screens/WorkingHoursFilterScreens.hpp"
#include "modules/working_hours/screens/WorkingHoursMapScreen.hpp"
#include "modules/working_hours/screens/WorkingHoursRadiusScreens.hpp"
#include "modules/working_hours/screens/WorkingHoursViewScreens.hpp"
#include "modules/working_hours/screens/WorkingHoursWindowScreens.hpp"
#include "shell/modules/ModuleRoot.hpp"

namespace Orvalis::WorkingHours {

void AddToMainScene(MainSceneParts& parts) {
    // The callback captures nothing; the manager is created on whichever settings object the
    // context carries when the callback runs.
    parts.saveables.push_back(
        [](MainSceneContext& context) { context.settingsObject->AddComponent<WorkingHoursFavoritesManager>(); });
}

void RegisterWorkingHoursScreens() {
    RegisterWorkingHoursMapScreen();
    RegisterWorkingHoursWindowScreens();
    RegisterWorkingHoursRadiusScreens();
    RegisterWorkingHoursRowScreens();
    RegisterWorkingHoursFilterScreens();
    using namespace ApplicationManagement::Modules;
    // Built when the module opens, so that its texts are in the language of that moment.
    Engine::Resources::RegisterScreen("Modules/WorkingHoursModule", [](Engine::SceneObject* parent) {
        Engine::BuildScope scope;
        // The order of the tabs matters, because the loop below picks them by index: 0 is home, 1
        // Sunday and 2 all stores. A tab inserted before those two would leave the wrong buttons
        // hidden.
        Module* module = BuildModuleRoot(parent, {.name = "WorkingHoursModule",
                                                  .tag = "working_hours_module",
                                                  .appearance = {{0.37f, 0.21f, 0.69f, 1}, {0.19f, 0.11f, 0.45f, 1}},
                                                  .tabs = {{"HomeButton", BuildHomeView, ByLocale("Početna", "Home")},
                                                           {"SundayButton", BuildSundayView, ByLocale("Nedjelja", "Sunday")},
                                                           {"AllButton", BuildAllView, ByLocale("Sve", "All")},
                                                           {"FavoritesButton", BuildFavoritesView, ByLocale("Favoriti", "Favourites")},
                                                           {"SearchButton", BuildSearchView, ByLocale("Pretraga", "Search")}}});
        // The map views open from the home view's buttons, each with the filter window over it,
        // and step back to it: no tab buttons of their own.
        for (int tab : {1, 2})
            if (auto* button = module->tabGroup->Tabs()[static_cast<std::size_t>(tab)].Button.Get())
                button->Object()->SetActive(false);
        auto* controller = module->Object()->AddComponent<UI::Views::WorkingHours::WorkingHoursController>();
        // The controller gets the name of the map resource, not a built map, so opening the module
        // does not build one here.
        controller->mapPrefab = WORKING_HOURS_MAP;
        return module->Object();
    });
}

}  // namespace Orvalis::WorkingHours
