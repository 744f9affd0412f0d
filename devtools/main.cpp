// The developer program: the app as the product starts it, with the developer test screens
// over it. It takes the app's command line; the staging address, the test account and the
// analytics endpoint come from the environment (see DeveloperSettings and the README).
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "app/scene/AppCommandLine.hpp"
#include "app/scene/AppScene.hpp"
#include "data/controller/BackendConfig.hpp"
#include "devtools/screens/DeveloperScreens.hpp"
#include "devtools/testing/DeveloperSettings.hpp"
#include "engine/core/DataFolderLock.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Paths.hpp"
#include "engine/core/Player.hpp"
#include "engine/core/Resources.hpp"
#include "engine/frontend/FrontEnd.hpp"

using Orvalis::App::AppCommandLine;

int main(int argc, char** argv) {
    AppCommandLine line = AppCommandLine::Parse(std::vector<std::string>(argv + 1, argv + argc));
    if (!line.Ok()) {
        std::cerr << "orvalis-devtools: " << line.error << "\n\n" << AppCommandLine::Usage();
        return AppCommandLine::EXIT_USAGE;
    }
    if (line.help) {
        std::cout << AppCommandLine::Usage();
        return 0;
    }
    if (auto problem = Orvalis::Database::Controller::BackendConfig::CheckForStart(line.appArgs)) {
        std::cerr << "orvalis-devtools: " << *problem << "\n";
        return AppCommandLine::EXIT_USAGE;
    }
    if (auto problem = Engine::Paths::DataPathProblem()) {
        std::cerr << "orvalis-devtools: " << *problem << "\n";
        return AppCommandLine::EXIT_REFUSED;
    }
    std::string lockError;
    std::optional<Engine::DataFolderLock> lock =
        Engine::DataFolderLock::Acquire(Engine::Paths::PersistentDataPath(), lockError);
    if (!lock) {
        std::cerr << "orvalis-devtools: " << lockError << "\n";
        return AppCommandLine::EXIT_REFUSED;
    }

    Engine::Player player;
    Engine::Log::Info("Orvalis developer program starting");
    Orvalis::Testing::RegisterDeveloperScreens(Orvalis::Testing::DeveloperSettings::FromEnvironment());
    Orvalis::App::StartMainScene(line.appArgs);
    Engine::Resources::Instantiate(std::string(Orvalis::Testing::DEVELOPER_SCENE_PATH));
    int exitCode = Engine::RunFrontEnd(player, line.frontEnd);
    player.Shutdown();
    return exitCode;
}
