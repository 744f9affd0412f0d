#pragma once
// Steps a player on a virtual clock: every frame lasts exactly `dt` seconds, so timings are
// tested exactly and fast. Work handed back from worker threads or network transfers is
// given a few milliseconds of real time per frame to arrive.
#include <functional>

#include "engine/core/Player.hpp"

namespace Engine {

class TestDriver {
public:
    explicit TestDriver(Player& player, double dt = 1.0 / 60.0) : player_(player), dt_(dt) {}

    double FrameLength() const { return dt_; }
    void SetFrameLength(double dt) { dt_ = dt; }

    void Step(int frames = 1);
    void Step(int frames, double dt);
    // Steps frames until `condition` holds (checked before each frame); false after maxFrames.
    bool RunUntil(const std::function<bool()>& condition, int maxFrames = 2000);
    // Steps as many frames as `seconds` of virtual time take.
    void RunFor(double seconds);

private:
    Player& player_;
    double dt_;
};

}  // namespace Engine
