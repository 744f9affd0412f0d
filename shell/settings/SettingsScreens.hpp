#pragma once
// The shell's saveables on the settings object of the main scene (the text size).
#include "shell/screens/MainScene.hpp"

namespace Orvalis::Settings {

void AddToMainScene(MainSceneParts& parts);

}  // namespace Orvalis::Settings
