#pragma once
// The working-hours module's part of the main scene: its saveables on the settings object.
#include "shell/screens/MainScene.hpp"

namespace Orvalis::WorkingHours {

void AddToMainScene(MainSceneParts& parts);

}  // namespace Orvalis::WorkingHours
