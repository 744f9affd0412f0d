// The app's entry point: starts the player and shows it through a front end, a desktop window
// when a display exists, else headless (PNG screenshots, replay scripts), until it quits.
#include <iostream>
#include <string>
#include <vector>

#include "app/scene/AppScene.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Player.hpp"
#include "engine/core/Time.hpp"
#include "engine/frontend/FrontEnd.hpp"
#include "engine/frontend/FrontEndOptions.hpp"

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
    Orvalis::App::StartMainScene(frontEnd.rest);
    int exitCode = Engine::RunFrontEnd(player, frontEnd.options);
    Engine::Log::Info("Orvalis ran " + std::to_string(Engine::Time::FrameCount()) + " frames; quitting");
    player.Shutdown();
    return exitCode;
}
