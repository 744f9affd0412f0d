#pragma once
// The working-hours module's part of the main scene: its saveables on the settings object,
// and its module resource.
#include "shell/screens/MainScene.hpp"

namespace Orvalis::WorkingHours {

void AddToMainScene(MainSceneParts& parts);
// "Modules/WorkingHoursModule".
void RegisterWorkingHoursScreens();

}  // namespace Orvalis::WorkingHours
