#include "modules/invoices/screens/InvoicesScreens.hpp"

#include "modules/invoices/controller/InvoicesController.hpp"
#include "modules/invoices/data/InvoicesDataManager.hpp"
#include "shell/modules/ModuleRoot.hpp"

namespace Orvalis::Invoices {

void AddToMainScene(MainSceneParts& parts) {
    parts.saveables.push_back(
        [](MainSceneContext& context) { context.settingsObject->AddComponent<User::InvoicesDataManager>(); });
}

void RegisterInvoicesScreens() {
    using namespace ApplicationManagement::Modules;
    RegisterModuleScreen({.name = "InvoicesModule",
                          .tag = "invoices_module",
                          .appearance = {{0.0f, 0.54f, 0.48f, 1}, {0.0f, 0.33f, 0.29f, 1}},
                          .tabs = {{"HomeButton", [](Engine::SceneObject* views) { return AddModuleView(views, "Home"); }}}},
                         [](Module& module) {
                             module.Object()->AddComponent<UI::Views::InvoicesAndGuaranteesModule::InvoicesController>();
                         });
}

}  // namespace Orvalis::Invoices
