/*
 * Logs and counts vibration patterns: both play calls describe their pattern as text and hand it
 * to Play, which alone checks for support.
 */
#include "engine/device/Haptics.hpp"

#include <string>

#include "engine/core/Log.hpp"
#include "engine/device/PerPlayer.hpp"

namespace Engine {

namespace {

struct HapticsState {
    bool supported = true;
    int played = 0;
};

PerPlayer<HapticsState>& State() {
    static PerPlayer<HapticsState> state;
    return state;
}

bool Play(const std::string& what) {
    HapticsState& state = State().Get();
    // The check comes before the count, so a skipped pattern leaves PlayedCount unchanged.
    if (!state.supported) {
        Log::Info("Haptics not supported: " + what + " skipped");
        return false;
    }
    ++state.played;
    Log::Info("Haptics: " + what);
    return true;
}

}  // namespace

void Haptics::PlayPreset(int preset) { Play("preset " + std::to_string(preset)); }

void Haptics::PlayConstant(float amplitude, float frequency, float duration) {
    Play("constant amplitude " + std::to_string(amplitude) + " frequency " + std::to_string(frequency) +
         " for " + std::to_string(duration) + " s");
}

int Haptics::PlayedCount() { return State().Get().played; }

// Switching support off keeps the count reached so far; only a new player's state starts again
// from 0.
void Haptics::SetSupported(bool supported) { State().Get().supported = supported; }

}  // namespace Engine
