#pragma once
// The module screens that push messages deep-link into, served to the push manager below the
// modules' layer.
#include "shell/screens/MainScene.hpp"

namespace Orvalis::App {

// Adds the component that serves the push manager's deep-link targets to the scene's services.
void AddPushDeepLinksToMainScene(MainSceneParts& parts);

}  // namespace Orvalis::App
