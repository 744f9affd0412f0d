/*
 * Drives a player frame by frame, pausing briefly before a frame while worker jobs are still in
 * flight.
 */
#include "engine/core/TestDriver.hpp"

#include <cmath>

namespace Engine {

void TestDriver::Step(int frames) { Step(frames, dt_); }

void TestDriver::Step(int frames, double dt) {
    for (int i = 0; i < frames; ++i) {
        if (player_.WorkInFlight() > 0) player_.WaitForMainThreadWork(5);
        player_.Frame(dt);
    }
}

bool TestDriver::RunUntil(const std::function<bool()>& condition, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        if (condition()) return true;
        Step(1);
    }
    return condition();
}

void TestDriver::RunFor(double seconds) {
    // The small subtraction absorbs rounding: a quotient of 30.0000000001 gives 30 frames, not 31.
    int frames = static_cast<int>(std::ceil(seconds / dt_ - 1e-9));
    Step(frames);
}

}  // namespace Engine
