/*
 * Hooks the invoices module into the app: it adds the module's long-lived objects to the main
 * scene and registers its screens as named resources. AddToMainScene only queues callbacks in the
 * scene parts, so the data manager and the PDF generator come into being when those callbacks run
 * with a context. RegisterInvoicesScreens stores builders in the same way: the module's tree, with
 * its tabs and its controller, is put together when the module resource is built.
 */
#include "modules/invoices/screens/InvoicesScreens.hpp"

#include "engine/image/Texture2D.hpp"
#include "modules/invoices/controller/InvoicesController.hpp"
#include "modules/invoices/data/InvoicesDataManager.hpp"
#include "modules/invoices/screens/CostCalculatorScreens.hpp"
#include "modules/invoices/screens/InvoiceImageScreens.hpp"
#include "modules/invoices/screens/InvoicesViewsScreens.hpp"
#include "modules/invoices/screens/InvoicesWindowScreens.hpp"
#include "modules/invoices/share/PDFGenerator.hpp"
#include "framework/controls/TabGroup.hpp"
#include "shell/localization/LocalizationController.hpp"
#include "shell/modules/Module.hpp"
#include "shell/modules/ModuleRoot.hpp"

namespace Orvalis::Invoices {

void AddToMainScene(MainSceneParts& parts) {
    parts.saveables.push_back(
        [](MainSceneContext& context) { context.settingsObject->AddComponent<User::InvoicesDataManager>(); });
    // The footer is drawn in the same callback that creates the generator, so the generator leaves
    // it with its image already set.
    parts.services.push_back([](MainSceneContext& context) {
        Engine::SceneObject* object = Engine::SceneObject::Create("PDFGenerator", context.servicesObject);
        auto* generator = object->AddComponent<PDFGenerator>();
        // The footer of every shared page: a strip in the module's colour, fading out to the right.
        constexpr int FOOTER_WIDTH = 240, FOOTER_HEIGHT = 12;
        auto footer = std::make_shared<Engine::Texture2D>(FOOTER_WIDTH, FOOTER_HEIGHT, Engine::TextureFormat::RGB24);
        // Each column has one colour, so the fade is worked out once per x: x = 0 gives the plain
        // (0, 0.54, 0.48), x = 120 gives (0.5, 0.77, 0.74), and the last column, x = 239, stops
        // just short of white with red at about 0.996.
        for (int x = 0; x < FOOTER_WIDTH; ++x) {
            float fade = static_cast<float>(x) / FOOTER_WIDTH;
            Engine::Color colour(fade, 0.54f + 0.46f * fade, 0.48f + 0.52f * fade, 1);
            for (int y = 0; y < FOOTER_HEIGHT; ++y) footer->SetPixel(x, y, colour);
        }
        // Comes after the last SetPixel, so that it covers the whole strip.
        footer->Apply();
        generator->_pdfPageBackgroundFooterImage = footer;
    });
}

void RegisterInvoicesScreens() {
    using namespace ApplicationManagement::Modules;
    RegisterInvoiceImageScreens();
    RegisterInvoicesViewsScreens();
    RegisterInvoicesWindowScreens();
    // Built when the module opens, so that its texts are in the locale of that moment.
    Engine::Resources::RegisterScreen("Modules/InvoicesModule", [](Engine::SceneObject* parent) {
        Engine::BuildScope scope;
        // Falls back to the entry's own key when there is no localization controller, so a tab
        // still gets a label.
        auto localized = [](const char* entry) {
            auto* localization = ApplicationManagement::LocalizationController::Instance.Get();
            return localization ? localization->GetLocalizedString("InvoicesModule", entry) : std::string(entry);
        };
        // The order of the tabs matters: the code below finds the list's tab by its index, 1. A
        // tab inserted before it would have its button hidden in the list's place.
        Module* module = BuildModuleRoot(parent, {.name = "InvoicesModule",
                                                  .tag = "invoices_module",
                                                  .appearance = {{0.0f, 0.54f, 0.48f, 1}, {0.0f, 0.33f, 0.29f, 1}},
                                                  .tabs = {{"HomeButton", BuildInvoicesHomeView, localized("HomeTab")},
                                                           {"InvoicesListButton", BuildInvoicesListView},
                                                           {"SearchButton", BuildInvoicesSearchView, localized("SearchTab")},
                                                           {"CostCalculatorButton", BuildCostCalculatorView, localized("CostCalculatorTab")},
                                                           {"CostCalculatorLimitsButton", BuildCostCalculatorLimitsView,
                                                            localized("LimitsTab")},
                                                           {"CostCalculatorSpendingsButton", BuildCostCalculatorSpendingsView,
                                                            localized("SpendingsTab")}}});
        // The list opens from the home view's buttons and steps back to it: no tab button.
        if (auto* listButton = module->tabGroup->Tabs()[1].Button.Get()) listButton->Object()->SetActive(false);
        // Added after the module root and its tabs exist, so the controller joins a module that is
        // already put together.
        module->Object()->AddComponent<UI::Views::InvoicesAndGuaranteesModule::InvoicesController>();
        return module->Object();
    });
}

}  // namespace Orvalis::Invoices
