#pragma once
// The offers module's part of the main scene: its saveables on the settings object.
#include "shell/screens/MainScene.hpp"

namespace Orvalis::Offers {

void AddToMainScene(MainSceneParts& parts);

}  // namespace Orvalis::Offers
