/*
 * Answers the dependency check with a status kept per player, and remembers whether the default
 * app was touched. The check returns its task at once and completes it from a callback posted to
 * the main thread. The two parts share the per-player state but do not depend on each other, so
 * they may be called in either order.
 */
#include "engine/device/MessagingDependencies.hpp"

#include <string>

#include "engine/core/Log.hpp"
#include "engine/core/Player.hpp"
#include "engine/device/PerPlayer.hpp"

namespace Engine {

namespace {

struct DependencyState {
    DependencyStatus status = DependencyStatus::Available;
    bool defaultApp = false;
};

PerPlayer<DependencyState>& State() {
    static PerPlayer<DependencyState> state;
    return state;
}

}  // namespace

const char* DependencyStatusName(DependencyStatus status) {
    switch (status) {
        case DependencyStatus::Available: return "Available";
        case DependencyStatus::UnavailableDisabled: return "UnavailableDisabled";
        case DependencyStatus::UnavailableInvalid: return "UnavailableInvalid";
        case DependencyStatus::UnavailableMissing: return "UnavailableMissing";
        case DependencyStatus::UnavailablePermission: return "UnavailablePermission";
        case DependencyStatus::UnavailableUpdaterequired: return "UnavailableUpdaterequired";
        case DependencyStatus::UnavailableUpdating: return "UnavailableUpdating";
        case DependencyStatus::UnavailableOther: return "UnavailableOther";
    }
    // Reached only by a value that is none of the enumerators, such as one cast from a number.
    return "";
}

Task<DependencyStatus> MessagingDependencies::CheckAndFixDependenciesAsync() {
    TaskSource<DependencyStatus> source;
    // The callback keeps its own copy of the source, because the local one is gone by the time a
    // posted callback runs.
    auto answer = [source] {
        // Read when the callback runs, not when the check was asked, so a SetStatus made in
        // between still decides the answer.
        DependencyStatus status = State().Get().status;
        Log::Info(std::string("Messaging dependencies: ") + DependencyStatusName(status));
        source.SetResult(status);
    };
    if (Player* player = Player::Current()) player->PostToMainThread(std::move(answer));
    else answer();
    return source.GetTask();
}

void MessagingDependencies::TouchDefaultApp() {
    DependencyState& state = State().Get();
    if (state.defaultApp) return;
    state.defaultApp = true;
    Log::Info("Messaging: default app created");
}

bool MessagingDependencies::DefaultAppCreated() { return State().Get().defaultApp; }

void MessagingDependencies::SetStatus(DependencyStatus status) { State().Get().status = status; }

}  // namespace Engine
