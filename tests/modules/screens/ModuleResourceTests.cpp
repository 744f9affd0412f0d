// The seven module resources the main menu opens: each one is registered under the name its
// tile asks for, carries its tag, starts on its home view, shows its content and leaves with
// the back step.
#include <gtest/gtest.h>

#include "engine/ui/CanvasGroup.hpp"
#include "framework/controls/ButtonControl.hpp"
#include "modules/catalogs/screens/CatalogsScreens.hpp"
#include "modules/converter/screens/ConverterScreens.hpp"
#include "modules/invoices/screens/InvoicesScreens.hpp"
#include "modules/loyalty/screens/LoyaltyScreens.hpp"
#include "modules/offers/screens/OffersScreens.hpp"
#include "modules/promotions/screens/PromotionsScreens.hpp"
#include "modules/working_hours/screens/WorkingHoursScreens.hpp"
#include "shell/screens/MainMenuScreen.hpp"
#include "tests/shell/app/ShellFixture.hpp"

namespace {

using namespace ShellTesting;

// The name serves both to open the module and to name its test; the tag is what the opened module
// must report.
struct ModuleCase {
    const char* name;
    const char* tag;
};

const ModuleCase MODULES[] = {
    {"PromotionsModule", "promotions_module"},     {"OffersModule", "offers_module"},
    {"CatalogsModule", "catalogs_module"},         {"LoyaltyModule", "loyalty_module"},
    {"WorkingHoursModule", "working_hours_module"}, {"InvoicesModule", "invoices_module"},
    {"ConverterModule", "converter_module"},
};

// Has to run before a module is opened or looked up by name. Each test calls it for itself and
// does not rely on an earlier one, since the last test here clears the resources.
void RegisterModules() {
    Orvalis::Promotions::RegisterPromotionsScreens();
    Orvalis::Offers::RegisterOffersScreens();
    Orvalis::Catalogs::RegisterCatalogsScreens();
    Orvalis::Loyalty::RegisterLoyaltyScreens();
    Orvalis::WorkingHours::RegisterWorkingHoursScreens();
    Orvalis::Invoices::RegisterInvoicesScreens();
    Orvalis::Converter::RegisterConverterScreens();
}

class ModuleResourceTest : public ShellFixture, public ::testing::WithParamInterface<ModuleCase> {};

TEST_P(ModuleResourceTest, OpensOnItsHomeViewShowsItsContentAndLeavesWithTheBackStep) {
    const ModuleCase& c = GetParam();
    RegisterModules();
    // Modules that wait for their start-up data get an empty record.
    server.SetJson("GET", "/api/offers/initialization_optimized", "{}");
    // Here both lists are present but empty, and the products reply below is an empty array, where
    // the other modules are given an empty object.
    server.SetJson("GET", "/api/promotions/initialization", R"({"SpecialPromotions": [], "Retailers": []})");
    server.SetJson("GET", "/api/promotions/products", "[]");
    server.SetJson("GET", "/api/catalogs/initialization_optimized", "{}");
    server.SetJson("GET", "/api/workinghours/initialization_optimized", "{}");
    server.SetJson("GET", "/api/invoices/initialization_optimized", "{}");
    // The replies above are set before the start, so requests made at start-up or on opening
    // already find an answer.
    StartApp();
    driver->Step();
    app->OpenModule(c.name);
    Module* module = app->CurrentModule();
    ASSERT_NE(module, nullptr);
    EXPECT_EQ(module->ModuleTag(), c.tag);
    driver->Step();
    ASSERT_FALSE(module->tabGroup->Tabs().empty());
    // The trail must hold exactly one view, the content of the first tab, so opening has not
    // stacked anything on top of home.
    EXPECT_EQ(module->Trail(), std::vector<Nimbrel::UI::Views::View*>{module->tabGroup->Tabs()[0].Content.Get()});
    // The content appears over several steps; the limit makes a module that never finishes fail
    // instead of hanging the run.
    EXPECT_TRUE(driver->RunUntil([&] { return module->initializerScreenCanvasGroup->Alpha() == 1.f; }, 600));
    EXPECT_TRUE(module->exitToMainMenuButton->Object()->ActiveSelf());
    // The module pointer is not used after this call, because the app no longer has a current
    // module.
    module->OnExitButtonClickEventHandler(false);
    EXPECT_EQ(app->CurrentModule(), nullptr);
}

// Names each case after its module in place of a number. GoogleTest accepts only letters, digits
// and underscores here, and the names must be unique.
INSTANTIATE_TEST_SUITE_P(Modules, ModuleResourceTest, ::testing::ValuesIn(MODULES),
                         [](const auto& info) { return std::string(info.param.name); });

// Walks the menu's own list and not the table above, so a tile added to the menu without a
// registered module fails here.
TEST(ModuleResources, EveryTileOfTheMainMenuHasItsModule) {
    RegisterModules();
    for (const char* name : Orvalis::MAIN_MENU_MODULES)
        EXPECT_TRUE(Engine::Resources::Exists(std::string("Modules/") + name)) << name;
    // There is no fixture to tidy up after this test, so it removes the registered resources
    // itself.
    Engine::Resources::Clear();
}

}  // namespace
