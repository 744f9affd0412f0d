#include "modules/invoices/screens/InvoicesScreens.hpp"

#include "modules/invoices/data/InvoicesDataManager.hpp"

namespace Orvalis::Invoices {

void AddToMainScene(MainSceneParts& parts) {
    parts.saveables.push_back(
        [](MainSceneContext& context) { context.settingsObject->AddComponent<User::InvoicesDataManager>(); });
}

}  // namespace Orvalis::Invoices
