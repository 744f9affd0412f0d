#pragma once
// The promotions module's part of the main scene: its saveables on the settings object,
// and its module resource.
#include "shell/screens/MainScene.hpp"

namespace Orvalis::Promotions {

void AddToMainScene(MainSceneParts& parts);
inline constexpr const char* PROMOTIONS_MAP_RESOURCE = "Promotions/PromotionsMap";

// "Modules/PromotionsModule", its list row, its location map and its product windows.
void RegisterPromotionsScreens();

}  // namespace Orvalis::Promotions
