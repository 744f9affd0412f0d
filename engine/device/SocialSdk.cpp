/*
 * Models the SDK's start-up, activation count and hide callback in per-player state. Init stores
 * the hide callback at once but sets the initialised flag only when its completion runs.
 * ActivateApp counts nothing until that has succeeded.
 */
#include "engine/device/SocialSdk.hpp"

#include "engine/core/Log.hpp"
#include "engine/core/Player.hpp"
#include "engine/device/PerPlayer.hpp"

namespace Engine {

namespace {

struct SocialState {
    bool initialized = false;
    bool failInitialization = false;
    int activations = 0;
    SocialSdk::HideCallback onHide;
};

PerPlayer<SocialState>& State() {
    static PerPlayer<SocialState> state;
    return state;
}

}  // namespace

bool SocialSdk::IsInitialized() { return State().Get().initialized; }

void SocialSdk::Init(InitCallback onInitComplete, HideCallback onHideApp) {
    // Another Init replaces this callback, even with an empty one.
    State().Get().onHide = std::move(onHideApp);
    auto complete = [onInitComplete = std::move(onInitComplete)] {
        SocialState& state = State().Get();
        // The failure switch is read at completion, so setting it after Init but before the posted
        // callback runs still takes effect.
        state.initialized = !state.failInitialization;
        Log::Info(state.initialized ? "Social SDK: initialised" : "Social SDK: initialisation failed");
        // Called after a failure too; the callback has to ask IsInitialized for the outcome.
        if (onInitComplete) onInitComplete();
    };
    if (Player* player = Player::Current()) player->PostToMainThread(std::move(complete));
    else complete();
}

void SocialSdk::ActivateApp() {
    SocialState& state = State().Get();
    if (!state.initialized) {
        Log::Warning("Social SDK: ActivateApp before initialisation is ignored");
        return;
    }
    ++state.activations;
    Log::Info("Social SDK: app activated");
}

int SocialSdk::ActivationCount() { return State().Get().activations; }

void SocialSdk::SetFailInitialization(bool fail) { State().Get().failInitialization = fail; }

void SocialSdk::SimulateAppShown(bool isShown) {
    // Called through a copy, so that a callback which calls Init again does not replace the
    // function while it is running.
    auto onHide = State().Get().onHide;
    if (onHide) onHide(isShown);
}

}  // namespace Engine
