/*
 * Decides permission requests from a per-player record of refusals. Requests for one or several
 * permissions take the same path, which logs each decision and passes it to the callback. With a
 * player the callback is posted to the main thread; without one it runs inside the request call.
 */
#include "engine/device/Permissions.hpp"

#include <set>

#include "engine/core/Log.hpp"
#include "engine/core/Player.hpp"
#include "engine/device/PerPlayer.hpp"

namespace Engine {

namespace {

struct PermissionState {
    std::set<std::string> denied;
    bool allDenied = false;
    int requests = 0;
};

PerPlayer<PermissionState>& State() {
    static PerPlayer<PermissionState> state;
    return state;
}

}  // namespace

bool Permissions::HasUserAuthorizedPermission(const std::string& permission) {
    const PermissionState& state = State().Get();
    // The blanket refusal leaves the set alone, so lifting it brings back the refusals made one by
    // one.
    return !state.allDenied && !state.denied.contains(permission);
}

void Permissions::RequestUserPermission(const std::string& permission, Callback onAnswer) {
    RequestUserPermissions({permission}, std::move(onAnswer));
}

void Permissions::RequestUserPermissions(const std::vector<std::string>& permissions, Callback onAnswer) {
    // Counts calls, not permissions: asking for three names at once adds 1.
    ++State().Get().requests;
    for (const std::string& permission : permissions) {
        // Decided at the time of asking; a SetDenied made before the posted callback runs does not
        // change this answer.
        const bool granted = HasUserAuthorizedPermission(permission);
        Log::Info("Permission " + permission + " requested: " + (granted ? "granted" : "denied"));
        // Calling an empty std::function would throw, so a request without a callback is only
        // counted and logged.
        if (!onAnswer) continue;
        if (Player* player = Player::Current())
            player->PostToMainThread([onAnswer, permission, granted] { onAnswer(permission, granted); });
        else
            onAnswer(permission, granted);
    }
}

int Permissions::RequestCount() { return State().Get().requests; }

void Permissions::SetDenied(const std::string& permission, bool denied) {
    if (denied) State().Get().denied.insert(permission);
    else State().Get().denied.erase(permission);
}

void Permissions::SetAllDenied(bool denied) { State().Get().allDenied = denied; }

}  // namespace Engine
