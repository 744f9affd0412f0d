#pragma once
// The loyalty module's part of the main scene: its saveable and the camera service,
// and its module resource.
#include "shell/screens/MainScene.hpp"

namespace Orvalis::Loyalty {

void AddToMainScene(MainSceneParts& parts);
// "Modules/LoyaltyModule".
void RegisterLoyaltyScreens();

}  // namespace Orvalis::Loyalty
