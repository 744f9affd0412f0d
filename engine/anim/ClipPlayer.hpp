#pragma once
// Plays named clips on the objects below its own: one state at a time on layer 0, advanced
// in Update on scaled time and the player's speed. A disabled player neither advances nor
// writes. Each clip event fires once when play crosses its time, however long the frame.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimationClip.hpp"
#include "engine/core/Component.hpp"

namespace Engine {

class ClipPlayer : public Component {
public:
    // A clip of a name already held replaces the earlier one.
    void AddClip(AnimationClip clip);
    bool HasState(const std::string& stateName) const;

    // Switches to `stateName` at `normalizedTime` (0 its start, 1 its end); the next update
    // writes that frame, advanced by the frame's time, and fires the events from there on.
    // An unknown state or a layer other than 0 is refused with a logged error.
    void Play(const std::string& stateName, int layer = 0, float normalizedTime = 0);

    // Empty until a state has been played.
    const std::string& CurrentStateName() const;
    float NormalizedTime() const;

    float Speed() const { return speed_; }
    // Play runs forwards only; a negative speed holds the state where it is.
    void SetSpeed(float speed) { speed_ = speed > 0 ? speed : 0; }

    void Update() override;

private:
    void FireEvents(const AnimationClip& clip, float from, float to, bool includeFrom, std::uint64_t serial);

    std::vector<std::shared_ptr<const AnimationClip>> clips_;
    std::shared_ptr<const AnimationClip> current_;
    float time_ = 0;            // seconds into the current clip
    bool entering_ = false;     // the frame at time_ has not been played yet
    float speed_ = 1;
    std::uint64_t playSerial_ = 0;
};

}  // namespace Engine
