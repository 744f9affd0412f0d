#include "modules/invoices/screens/InvoicesScreens.hpp"

#include "engine/image/Texture2D.hpp"
#include "modules/invoices/controller/InvoicesController.hpp"
#include "modules/invoices/data/InvoicesDataManager.hpp"
#include "modules/invoices/screens/CostCalculatorScreens.hpp"
#include "modules/invoices/screens/InvoiceImageScreens.hpp"
#include "modules/invoices/share/PDFGenerator.hpp"
#include "shell/modules/ModuleRoot.hpp"

namespace Orvalis::Invoices {

void AddToMainScene(MainSceneParts& parts) {
    parts.saveables.push_back(
        [](MainSceneContext& context) { context.settingsObject->AddComponent<User::InvoicesDataManager>(); });
    parts.services.push_back([](MainSceneContext& context) {
        Engine::SceneObject* object = Engine::SceneObject::Create("PDFGenerator", context.servicesObject);
        auto* generator = object->AddComponent<PDFGenerator>();
        // The footer of every shared page: a strip in the module's colour, fading out to the right.
        constexpr int FOOTER_WIDTH = 240, FOOTER_HEIGHT = 12;
        auto footer = std::make_shared<Engine::Texture2D>(FOOTER_WIDTH, FOOTER_HEIGHT, Engine::TextureFormat::RGB24);
        for (int x = 0; x < FOOTER_WIDTH; ++x) {
            float fade = static_cast<float>(x) / FOOTER_WIDTH;
            Engine::Color colour(fade, 0.54f + 0.46f * fade, 0.48f + 0.52f * fade, 1);
            for (int y = 0; y < FOOTER_HEIGHT; ++y) footer->SetPixel(x, y, colour);
        }
        footer->Apply();
        generator->_pdfPageBackgroundFooterImage = footer;
    });
}

void RegisterInvoicesScreens() {
    using namespace ApplicationManagement::Modules;
    RegisterInvoiceImageScreens();
    RegisterModuleScreen({.name = "InvoicesModule",
                          .tag = "invoices_module",
                          .appearance = {{0.0f, 0.54f, 0.48f, 1}, {0.0f, 0.33f, 0.29f, 1}},
                          .tabs = {{"HomeButton", [](Engine::SceneObject* views) { return AddModuleView(views, "Home"); }},
                                   {"CostCalculatorButton", BuildCostCalculatorView},
                                   {"CostCalculatorLimitsButton", BuildCostCalculatorLimitsView},
                                   {"CostCalculatorSpendingsButton", BuildCostCalculatorSpendingsView}}},
                         [](Module& module) {
                             module.Object()->AddComponent<UI::Views::InvoicesAndGuaranteesModule::InvoicesController>();
                         });
}

}  // namespace Orvalis::Invoices
