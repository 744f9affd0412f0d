/*
 * Assembles the main scene from its subsystems and then creates it. Each subsystem first adds its
 * contribution to one shared MainSceneParts, which is handed over whole to the shell's
 * registration; the windows and screens of the modules are registered after that. Nothing is
 * instantiated until all of this is done, so StartMainScene is the path that both registers and
 * shows the scene.
 */
#include "app/scene/AppScene.hpp"

#include "app/scene/PushDeepLinks.hpp"
#include "app/scene/UserDataSources.hpp"
#include "account/screens/AccountScreens.hpp"
#include "data/controller/BackendConfig.hpp"
#include "data/models/NoImage.hpp"
#include "engine/core/Resources.hpp"
#include "modules/catalogs/screens/CatalogsScreens.hpp"
#include "modules/converter/screens/ConverterScreens.hpp"
#include "modules/invoices/screens/InvoicesScreens.hpp"
#include "modules/loyalty/screens/LoyaltyScreens.hpp"
#include "modules/offers/screens/OffersScreens.hpp"
#include "modules/promotions/screens/BannerScreens.hpp"
#include "modules/promotions/screens/PromotionsScreens.hpp"
#include "modules/working_hours/screens/WorkingHoursScreens.hpp"
#include "shell/screens/MainMenuScreen.hpp"
#include "shell/screens/MainScene.hpp"
#include "shell/settings/SettingsScreens.hpp"
#include "userdata/screens/UserDataScreens.hpp"

namespace Orvalis::App {

void RegisterAppScreens(const std::vector<std::string>& args) {
    MainSceneParts parts;
    // The callback keeps its own copy of `args`, because it is stored in `parts` and can run after
    // this function has returned. Backend and analytics get the same arguments, so both are
    // configured from the same choice of file.
    parts.configureBackend = [args](Database::Controller::DatabaseContext& backend) {
        Database::Controller::BackendConfig::LoadAndApply(backend, args);
    };
    parts.configureAnalytics = [args](Nimbrel::Analytics::NimbrelAnalytics& analytics) {
        Database::Controller::BackendConfig::LoadAndApply(analytics, args);
    };
    UserData::AddToMainScene(parts);
    ConnectUserDataSources();
    AddPushDeepLinksToMainScene(parts);
    Loyalty::AddToMainScene(parts);
    Catalogs::AddToMainScene(parts);
    Invoices::AddToMainScene(parts);
    Offers::AddToMainScene(parts);
    Promotions::AddToMainScene(parts);
    WorkingHours::AddToMainScene(parts);
    Settings::AddToMainScene(parts);
    Account::AddToMainScene(parts);
    AddMainMenuToMainScene(parts);
    // `parts` is moved away here, so a subsystem that adds itself to the scene must do so above
    // this line.
    RegisterShellScreens(std::move(parts));
    // The placeholder records show for a picture that is missing or failed to download.
    Database::Models::NoImage::Register();
    UserData::RegisterUserDataScreens();
    Account::RegisterAccountScreens();
    Promotions::RegisterPromotionsScreens();
    Promotions::RegisterBannerScreens();
    Offers::RegisterOffersScreens();
    Catalogs::RegisterCatalogsScreens();
    Loyalty::RegisterLoyaltyScreens();
    WorkingHours::RegisterWorkingHoursScreens();
    Invoices::RegisterInvoicesScreens();
    Converter::RegisterConverterScreens();
}

void StartMainScene(const std::vector<std::string>& args) {
    RegisterAppScreens(args);
    // Registration has to come first, since the scene is requested by its path and the callbacks
    // it needs were set up there.
    Engine::Resources::Instantiate(std::string(MAIN_SCENE_PATH));
}

}  // namespace Orvalis::App
