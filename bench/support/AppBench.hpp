#pragma once
// The whole app against the demo backend (in this process, on a loopback port), headless at
// 1080x1920 in a fresh data folder under the temporary folder, walked by a script to the
// screen a benchmark measures.
#include <filesystem>
#include <memory>
#include <string>

#include "app/demo_backend/RunningDemoBackend.hpp"
#include "engine/core/Player.hpp"
#include "engine/frontend/HeadlessFrontEnd.hpp"

namespace Bench {

// The first start's gallery and welcome tutorial, ending on the main menu.
extern const char* const FIRST_START_TO_MENU;

class AppBench {
public:
    // `name` tells this benchmark's data folder from others'.
    explicit AppBench(const std::string& name);
    ~AppBench();
    AppBench(const AppBench&) = delete;
    AppBench& operator=(const AppBench&) = delete;

    // Starts the backend, the player, the front end and the app and replays `walk` (the
    // commands of a headless script); false with the reason in `error` when one of them fails.
    bool Start(const std::string& walk, std::string& error);

    Engine::Player& GetPlayer() { return *player_; }
    Engine::HeadlessFrontEnd& FrontEnd() { return *frontEnd_; }

private:
    std::filesystem::path folder_;
    std::unique_ptr<Testing::RunningDemoBackend> server_;
    std::unique_ptr<Engine::Player> player_;
    std::unique_ptr<Engine::HeadlessFrontEnd> frontEnd_;
};

}  // namespace Bench
