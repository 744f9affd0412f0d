// The app's entry point: starts the player and shows it through a front end, a desktop window
// when a display exists, else headless (PNG screenshots, replay scripts), until it quits.
#include <iostream>
#include <string>
#include <vector>

#include "data/controller/BackendConfig.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Player.hpp"
#include "engine/core/Resources.hpp"
#include "engine/core/Time.hpp"
#include "engine/frontend/FrontEnd.hpp"
#include "engine/frontend/FrontEndOptions.hpp"
#include "account/screens/AccountScreens.hpp"
#include "modules/catalogs/screens/CatalogsScreens.hpp"
#include "modules/invoices/screens/InvoicesScreens.hpp"
#include "modules/loyalty/screens/LoyaltyScreens.hpp"
#include "modules/offers/screens/OffersScreens.hpp"
#include "modules/promotions/screens/PromotionsScreens.hpp"
#include "modules/working_hours/screens/WorkingHoursScreens.hpp"
#include "shell/screens/MainScene.hpp"
#include "shell/settings/SettingsScreens.hpp"
#include "userdata/screens/UserDataScreens.hpp"

namespace {

// The main scene with the parts of every subsystem that has one, as the app starts it.
void StartMainScene(const std::vector<std::string>& args) {
    Orvalis::MainSceneParts parts;
    parts.configureBackend = [args](Orvalis::Database::Controller::DatabaseContext& backend) {
        Orvalis::Database::Controller::BackendConfig::LoadAndApply(backend, args);
    };
    Orvalis::UserData::AddToMainScene(parts);
    Orvalis::Loyalty::AddToMainScene(parts);
    Orvalis::Catalogs::AddToMainScene(parts);
    Orvalis::Invoices::AddToMainScene(parts);
    Orvalis::Offers::AddToMainScene(parts);
    Orvalis::Promotions::AddToMainScene(parts);
    Orvalis::WorkingHours::AddToMainScene(parts);
    Orvalis::Settings::AddToMainScene(parts);
    Orvalis::Account::AddToMainScene(parts);
    Orvalis::RegisterShellScreens(std::move(parts));
    Orvalis::UserData::RegisterUserDataScreens();
    Orvalis::Account::RegisterAccountScreens();
    Engine::Resources::Instantiate(std::string(Orvalis::MAIN_SCENE_PATH));
}

}  // namespace

int main(int argc, char** argv) {
    // Front-end options (window or headless, sizes, frames, screenshots, script) are taken
    // first; what is left belongs to the app.
    auto frontEnd = Engine::FrontEndOptions::Parse(std::vector<std::string>(argv + 1, argv + argc));
    if (!frontEnd.Ok()) {
        std::cerr << "orvalis: " << frontEnd.error << "\n";
        return 2;
    }
    for (const std::string& arg : frontEnd.rest) {
        if (arg == "--help") {
            std::cout << "usage: orvalis [options]\n" << Engine::FrontEndOptions::Usage();
            return 0;
        }
    }

    Engine::Player player;
    Engine::Log::Info("Orvalis starting");
    StartMainScene(frontEnd.rest);
    int exitCode = Engine::RunFrontEnd(player, frontEnd.options);
    Engine::Log::Info("Orvalis ran " + std::to_string(Engine::Time::FrameCount()) + " frames; quitting");
    player.Shutdown();
    return exitCode;
}
