#include "modules/working_hours/screens/WorkingHoursScreens.hpp"

#include "modules/working_hours/favorites/WorkingHoursFavoritesManager.hpp"

namespace Orvalis::WorkingHours {

void AddToMainScene(MainSceneParts& parts) {
    parts.saveables.push_back(
        [](MainSceneContext& context) { context.settingsObject->AddComponent<WorkingHoursFavoritesManager>(); });
}

}  // namespace Orvalis::WorkingHours
