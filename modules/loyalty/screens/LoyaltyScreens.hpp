#pragma once
// The loyalty module's part of the main scene: its saveable and the camera service.
#include "shell/screens/MainScene.hpp"

namespace Orvalis::Loyalty {

void AddToMainScene(MainSceneParts& parts);

}  // namespace Orvalis::Loyalty
