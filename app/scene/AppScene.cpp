#include "app/scene/AppScene.hpp"

#include "account/screens/AccountScreens.hpp"
#include "data/controller/BackendConfig.hpp"
#include "engine/core/Resources.hpp"
#include "modules/catalogs/screens/CatalogsScreens.hpp"
#include "modules/converter/screens/ConverterScreens.hpp"
#include "modules/loyalty/camera/DeviceCameraController.hpp"
#include "modules/invoices/screens/InvoicesScreens.hpp"
#include "modules/loyalty/screens/LoyaltyScreens.hpp"
#include "modules/offers/screens/OffersScreens.hpp"
#include "modules/promotions/screens/PromotionsScreens.hpp"
#include "modules/promotions/views/ProfileView.hpp"
#include "modules/working_hours/screens/WorkingHoursScreens.hpp"
#include "shell/app/WindowsController.hpp"
#include "shell/modules/Module.hpp"
#include "shell/screens/MainMenuScreen.hpp"
#include "shell/screens/MainScene.hpp"
#include "shell/settings/SettingsScreens.hpp"
#include "userdata/inbox/InboxWindow.hpp"
#include "userdata/location/UserDataLocationServiceController.hpp"
#include "userdata/push/FirebaseCloudMessagingManagerSingleton.hpp"
#include "userdata/screens/UserDataScreens.hpp"

namespace Orvalis::App {

namespace {

// What the menu and the permission galleries reach in the subsystems above the shell.
ShellLinks MainMenuLinks() {
    ShellLinks links;
    links.initializeCloudMessaging = [] {
        if (auto* push = FirebaseCloudMessaging::FirebaseCloudMessagingManagerSingleton::Instance.Get())
            push->InitializeCloudMessaging();
    };
    links.initializeCamera = [] {
        if (auto* camera = ::DeviceCameraController::Instance.Get()) camera->InitializeCamera();
    };
    links.initializeLocationService = [] {
        if (auto* location = UserData::UserDataLocationServiceController::Instance.Get())
            location->InitializeLocationService();
    };
    links.inboxWindow = []() -> Nimbrel::UI::Views::Window* {
        auto* windows = ApplicationManagement::WindowsController::Instance.Get();
        return windows ? windows->GetWindow<UI::Windows::InboxWindow>() : nullptr;
    };
    links.findProfileView = [](ApplicationManagement::Modules::Module& module) -> Nimbrel::UI::Views::View* {
        return module.GetView<UI::Views::Shared::ProfileView>();
    };
    links.addExitModuleBackButton = [](Nimbrel::UI::Views::View& view) {
        if (auto* profile = dynamic_cast<UI::Views::Shared::ProfileView*>(&view)) profile->AddExitModuleBackButton();
    };
    return links;
}

}  // namespace

void RegisterAppScreens(const std::vector<std::string>& args) {
    MainSceneParts parts;
    parts.configureBackend = [args](Database::Controller::DatabaseContext& backend) {
        Database::Controller::BackendConfig::LoadAndApply(backend, args);
    };
    UserData::AddToMainScene(parts);
    Loyalty::AddToMainScene(parts);
    Catalogs::AddToMainScene(parts);
    Invoices::AddToMainScene(parts);
    Offers::AddToMainScene(parts);
    Promotions::AddToMainScene(parts);
    WorkingHours::AddToMainScene(parts);
    Settings::AddToMainScene(parts);
    Account::AddToMainScene(parts);
    AddMainMenuToMainScene(parts, MainMenuLinks());
    RegisterShellScreens(std::move(parts));
    UserData::RegisterUserDataScreens();
    Account::RegisterAccountScreens();
    Promotions::RegisterPromotionsScreens();
    Offers::RegisterOffersScreens();
    Catalogs::RegisterCatalogsScreens();
    Loyalty::RegisterLoyaltyScreens();
    WorkingHours::RegisterWorkingHoursScreens();
    Invoices::RegisterInvoicesScreens();
    Converter::RegisterConverterScreens();
}

void StartMainScene(const std::vector<std::string>& args) {
    RegisterAppScreens(args);
    Engine::Resources::Instantiate(std::string(MAIN_SCENE_PATH));
}

}  // namespace Orvalis::App
