#pragma once
// A curve of Hermite keys: each key has a time, a value and the slopes arriving at it and
// leaving it. Outside its keys the curve holds the first and last values. A key whose
// outgoing slope (or the next key's incoming slope) is infinite holds its value until the
// next key, which is how on/off properties step.
#include <vector>

namespace Engine {

struct Keyframe {
    float time = 0;
    float value = 0;
    float inTangent = 0;
    float outTangent = 0;
};

class AnimationCurve {
public:
    AnimationCurve() = default;
    // Keys in any order; they are sorted by time and a key at a time already taken is dropped.
    AnimationCurve(std::vector<Keyframe> keys);

    // From (t0, v0) to (t1, v1) with flat tangents at both ends: 3u² - 2u³ between them.
    static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);
    // A straight line from (t0, v0) to (t1, v1).
    static AnimationCurve Linear(float t0, float v0, float t1, float v1);
    // A pulse over 0..1 with flat tangents: base at 0, peak at 0.5, base again at 1.
    static AnimationCurve Bell(float base, float peak);

    // The value at `time`; 0 for a curve with no keys.
    float Evaluate(float time) const;
    float operator()(float time) const { return Evaluate(time); }

    // Adds a key and returns its index; -1 (and nothing added) when a key already has that time.
    int AddKey(Keyframe key);
    int AddKey(float time, float value) { return AddKey(Keyframe{time, value}); }
    void RemoveKey(int index);
    const std::vector<Keyframe>& Keys() const { return keys_; }
    int Length() const { return static_cast<int>(keys_.size()); }
    // Time of the last key (0 without keys).
    float EndTime() const { return keys_.empty() ? 0.f : keys_.back().time; }

private:
    std::vector<Keyframe> keys_;
};

}  // namespace Engine
