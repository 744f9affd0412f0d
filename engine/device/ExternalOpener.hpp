#pragma once
// Hands a web address or a file to the desktop's default program (xdg-open). The target is
// passed as one argument of its own, never through a shell. Without a display it only logs.
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace Engine {

class ExternalOpener {
public:
    // Starts a program from its argument list; false when it could not be started.
    using Launcher = std::function<bool(const std::vector<std::string>& argv)>;

    // A display is there when $DISPLAY or $WAYLAND_DISPLAY is set (or a test says so).
    static bool HasDisplay();
    // Opens `target`; false, with the reason logged, when headless or the launch failed.
    static bool Open(const std::string& target);

    // For tests, for the current player: a launcher that starts nothing, and whether a
    // display is there. Null / nothing restores the real ones.
    static void SetLauncher(Launcher launcher);
    static void SetDisplay(std::optional<bool> hasDisplay);
};

}  // namespace Engine
