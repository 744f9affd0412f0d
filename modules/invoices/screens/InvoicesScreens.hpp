#pragma once
// The invoices module's part of the main scene: its saveables on the settings object,
// and its module resource.
#include "shell/screens/MainScene.hpp"

namespace Orvalis::Invoices {

void AddToMainScene(MainSceneParts& parts);
// "Modules/InvoicesModule".
void RegisterInvoicesScreens();

}  // namespace Orvalis::Invoices
