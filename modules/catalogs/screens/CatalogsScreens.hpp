#pragma once
// The catalogues module's part of the main scene: its saveables on the settings object.
#include "shell/screens/MainScene.hpp"

namespace Orvalis::Catalogs {

void AddToMainScene(MainSceneParts& parts);

}  // namespace Orvalis::Catalogs
