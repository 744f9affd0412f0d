// The app's entry point: starts the player and shows it through a front end, a desktop window
// when a display exists, else headless (PNG screenshots, replay scripts), until it quits.
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "app/scene/AppCommandLine.hpp"
#include "app/scene/AppScene.hpp"
#include "data/controller/BackendConfig.hpp"
#include "engine/core/AtomicFile.hpp"
#include "engine/core/DataFolderLock.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Paths.hpp"
#include "engine/core/Player.hpp"
#include "engine/core/Time.hpp"
#include "engine/frontend/FrontEnd.hpp"

using Orvalis::App::AppCommandLine;

int main(int argc, char** argv) {
    AppCommandLine line = AppCommandLine::Parse(std::vector<std::string>(argv + 1, argv + argc));
    if (!line.Ok()) {
        std::cerr << "orvalis: " << line.error << "\n\n" << AppCommandLine::Usage();
        return AppCommandLine::EXIT_USAGE;
    }
    if (line.help) {
        std::cout << AppCommandLine::Usage();
        return 0;
    }
    // A configuration the user named must be the one used: never fall back to production.
    if (auto problem = Orvalis::Database::Controller::BackendConfig::CheckForStart(line.appArgs)) {
        std::cerr << "orvalis: " << *problem << "\n";
        return AppCommandLine::EXIT_USAGE;
    }
    if (auto problem = Engine::Paths::DataPathProblem()) {
        std::cerr << "orvalis: " << *problem << "\n";
        return AppCommandLine::EXIT_REFUSED;
    }
    // One instance per data folder, held until the process ends.
    std::string lockError;
    std::optional<Engine::DataFolderLock> lock =
        Engine::DataFolderLock::Acquire(Engine::Paths::PersistentDataPath(), lockError);
    if (!lock) {
        std::cerr << "orvalis: " << lockError << "\n";
        return AppCommandLine::EXIT_REFUSED;
    }
    // Holding the lock, nothing of ours writes there: any temporary file is a killed write's.
    if (int stale = Engine::AtomicFile::RemoveStaleTemporaries(lock->Folder()))
        Engine::Log::Info("Removed " + std::to_string(stale) + " temporary files left by an interrupted save");

    Engine::Player player;
    Engine::Log::Info("Orvalis starting");
    Orvalis::App::StartMainScene(line.appArgs);
    int exitCode = Engine::RunFrontEnd(player, line.frontEnd);
    Engine::Log::Info("Orvalis ran " + std::to_string(Engine::Time::FrameCount()) + " frames; quitting");
    player.Shutdown();
    return exitCode;
}
