#pragma once
// The account subsystem's part of the main scene (the account manager among the services)
// and its window resources.
#include "shell/screens/MainScene.hpp"

namespace Orvalis::Account {

void AddToMainScene(MainSceneParts& parts);
// Registers "Windows/AccountWindow".
void RegisterAccountScreens();

}  // namespace Orvalis::Account
