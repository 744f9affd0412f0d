#pragma once
// The promotions module's part of the main scene: its saveables on the settings object.
#include "shell/screens/MainScene.hpp"

namespace Orvalis::Promotions {

void AddToMainScene(MainSceneParts& parts);

}  // namespace Orvalis::Promotions
