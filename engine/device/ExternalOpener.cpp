/*
 * Checks a target, then starts xdg-open on it and reports whether the start succeeded. Open
 * refuses malformed targets first and a missing display second, so nothing is launched in either
 * case. The launch goes through the launcher held in the per-player state when one is set,
 * otherwise through Spawn. The display answer is overridden in that same state, so both overrides
 * end when another player becomes current.
 */
#include "engine/device/ExternalOpener.hpp"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <thread>

#include "engine/core/Log.hpp"
#include "engine/device/PerPlayer.hpp"

extern char** environ;

namespace Engine {

namespace {

struct OpenerState {
    ExternalOpener::Launcher launcher;
    std::optional<bool> display;
};

PerPlayer<OpenerState>& State() {
    static PerPlayer<OpenerState> state;
    return state;
}

bool Spawn(const std::vector<std::string>& argv) {
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    // posix_spawnp finds the end of the argument list by this null pointer.
    args.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ) != 0) return false;
    // Reaped aside so that no finished child is left behind.
    std::thread([pid] { waitpid(pid, nullptr, 0); }).detach();
    return true;
}

bool Set(const char* name) {
    const char* value = std::getenv(name);
    // A variable that is set but empty counts as not set.
    return value && *value;
}

}  // namespace

bool ExternalOpener::HasDisplay() {
    if (auto display = State().Get().display) return *display;
    return Set("DISPLAY") || Set("WAYLAND_DISPLAY");
}

bool ExternalOpener::Open(const std::string& target) {
    if (target.empty() || target.front() == '-') {
        // A leading dash would be read as an option of the opener.
        Log::Error("Cannot open '" + target + "': not an address or a file path");
        return false;
    }
    // The cast matters where char is signed: the UTF-8 byte 0xC3 would be -61 and be refused, but
    // as unsigned it is 195 and passes.
    for (char c : target)
        if (static_cast<unsigned char>(c) < 32) {
            Log::Error("Cannot open an address with control characters");
            return false;
        }
    if (!HasDisplay()) {
        Log::Info("No display to open " + target);
        return false;
    }
    const std::vector<std::string> argv = {"xdg-open", target};
    const auto& launcher = State().Get().launcher;
    // True means only that the program started; Spawn does not wait for the exit status of
    // xdg-open.
    const bool started = launcher ? launcher(argv) : Spawn(argv);
    if (started) Log::Info("Opened " + target + " with the default program");
    else Log::Error("Could not start xdg-open for " + target);
    return started;
}

void ExternalOpener::SetLauncher(Launcher launcher) { State().Get().launcher = std::move(launcher); }

void ExternalOpener::SetDisplay(std::optional<bool> hasDisplay) { State().Get().display = hasDisplay; }

}  // namespace Engine
