#pragma once
// The catalogues module's part of the main scene: its saveables on the settings object,
// and its module resource.
#include "shell/screens/MainScene.hpp"

namespace Orvalis::Catalogs {

void AddToMainScene(MainSceneParts& parts);
// "Modules/CatalogsModule".
void RegisterCatalogsScreens();

}  // namespace Orvalis::Catalogs
