#pragma once
// The invoices module's part of the main scene: its saveables on the settings object.
#include "shell/screens/MainScene.hpp"

namespace Orvalis::Invoices {

void AddToMainScene(MainSceneParts& parts);

}  // namespace Orvalis::Invoices
