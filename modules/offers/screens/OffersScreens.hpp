#pragma once
// The offers module's part of the main scene: its saveables on the settings object,
// and its module resource.
#include "shell/screens/MainScene.hpp"

namespace Orvalis::Offers {

void AddToMainScene(MainSceneParts& parts);
// "Modules/OffersModule".
void RegisterOffersScreens();

}  // namespace Orvalis::Offers
