#pragma once
// The catalogues module's part of the main scene: its saveables on the settings object,
// its module resource and its windows.
#include "shell/screens/MainScene.hpp"

namespace Orvalis::Catalogs {

void AddToMainScene(MainSceneParts& parts);
// "Modules/CatalogsModule" and "Windows/CatalogViewWindow".
void RegisterCatalogsScreens();

}  // namespace Orvalis::Catalogs
