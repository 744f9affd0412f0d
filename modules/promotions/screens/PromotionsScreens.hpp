#pragma once
// The promotions module's part of the main scene: its saveables on the settings object,
// and its module resource.
#include "shell/screens/MainScene.hpp"

namespace Orvalis::Promotions {

void AddToMainScene(MainSceneParts& parts);
// "Modules/PromotionsModule".
void RegisterPromotionsScreens();

}  // namespace Orvalis::Promotions
