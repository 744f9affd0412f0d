/*
 * Settles on a window or a headless run, runs it to the end and hands back its exit code.
 */
#include "engine/frontend/FrontEnd.hpp"

#include "engine/core/Log.hpp"
#include "engine/core/Player.hpp"
#include "engine/frontend/HeadlessFrontEnd.hpp"
#include "engine/frontend/WindowFrontEnd.hpp"

namespace Engine {

int RunFrontEnd(Player& player, const FrontEndOptions& options) {
    using Mode = FrontEndOptions::Mode;
    Mode mode = options.mode;
    if (mode == Mode::Auto) {
        if (FrontEndOptions::DisplayAvailable()) {
            mode = Mode::Window;
        } else {
            Log::Info("No display (DISPLAY and WAYLAND_DISPLAY are not set): running headless");
            mode = Mode::Headless;
        }
    }
    if (mode == Mode::Window) {
        WindowFrontEnd window(player, options);
        std::string error;
        if (window.Open(&error)) return window.Run();
        // Asks the original option, not mode, which is Window for Auto as well. An explicit window
        // request ends here with code 1; Auto goes on to the headless run below.
        if (options.mode == Mode::Window) {
            Log::Error("Cannot open a window: " + error);
            return 1;
        }
        Log::Warning("Cannot open a window (" + error + "): running headless");
    }
    HeadlessFrontEnd headless(player, options);
    return headless.Run();
}

}  // namespace Engine
