// The app's entry point. Until the app has screens it runs headless: it starts the player,
// logs its start-up, runs a number of frames and quits.
#include <cstdlib>
#include <iostream>
#include <string>

#include "engine/core/Log.hpp"
#include "engine/core/Player.hpp"
#include "engine/core/Time.hpp"

int main(int argc, char** argv) {
    int frames = 120;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--frames" && i + 1 < argc) frames = std::atoi(argv[++i]);
        else if (arg == "--help") {
            std::cout << "usage: orvalis [--frames N]\n";
            return 0;
        }
    }
    Engine::Player player;
    Engine::Log::Info("Orvalis starting (headless)");
    for (int i = 0; i < frames && !player.QuitRequested(); ++i) player.Frame(1.0 / 60.0);
    Engine::Log::Info("Orvalis ran " + std::to_string(Engine::Time::FrameCount()) + " frames; quitting");
    player.Shutdown();
    return 0;
}
