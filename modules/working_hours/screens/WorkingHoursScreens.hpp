#pragma once
// The working-hours module's part of the main scene: its saveables on the settings object,
// and its module resource.
#include "shell/screens/MainScene.hpp"

namespace Orvalis::WorkingHours {

// The store map's screen resource, which the controller instantiates on demand.
inline constexpr const char* WORKING_HOURS_MAP = "WorkingHours/StoreMap";

void AddToMainScene(MainSceneParts& parts);
// "Modules/WorkingHoursModule".
void RegisterWorkingHoursScreens();

}  // namespace Orvalis::WorkingHours
