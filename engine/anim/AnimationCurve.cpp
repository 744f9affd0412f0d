/*
 * Builds keyframe curves and evaluates them by cubic Hermite interpolation. Keys stay sorted by
 * time with no two sharing one, which Evaluate needs for its binary search and for dividing by the
 * gap between neighbours.
 */
#include "engine/anim/AnimationCurve.hpp"

#include <algorithm>
#include <cmath>

namespace Engine {

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) {
    // A stable sort keeps keys of equal time in the order given, so the first one listed wins
    // below.
    std::stable_sort(keys.begin(), keys.end(), [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
    for (const Keyframe& key : keys) {
        if (std::isnan(key.time)) continue;
        if (!keys_.empty() && keys_.back().time == key.time) continue;
        keys_.push_back(key);
    }
}

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
    if (t0 == t1) return AnimationCurve({Keyframe{t0, v0}});
    return AnimationCurve({Keyframe{t0, v0, 0, 0}, Keyframe{t1, v1, 0, 0}});
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
    if (t0 == t1) return AnimationCurve({Keyframe{t0, v0}});
    // Equal times have returned above, so this cannot divide by zero.
    float slope = (v1 - v0) / (t1 - t0);
    return AnimationCurve({Keyframe{t0, v0, 0, slope}, Keyframe{t1, v1, slope, 0}});
}

AnimationCurve AnimationCurve::Bell(float base, float peak) {
    return AnimationCurve({Keyframe{0, base}, Keyframe{0.5f, peak}, Keyframe{1, base}});
}

float AnimationCurve::Evaluate(float time) const {
    if (keys_.empty()) return 0;
    if (std::isnan(time) || time <= keys_.front().time) return keys_.front().value;
    if (time >= keys_.back().time) return keys_.back().value;

    // The checks above leave a time strictly between the first and last keys, so both neighbours
    // exist.
    auto next = std::upper_bound(keys_.begin(), keys_.end(), time,
                                 [](float t, const Keyframe& k) { return t < k.time; });
    const Keyframe& k1 = *next;
    const Keyframe& k0 = *(next - 1);
    if (std::isinf(k0.outTangent) || std::isinf(k1.inTangent)) return k0.value;

    // Slopes are per unit of time while u runs from 0 to 1, so they are scaled by span. Bell(1, 2)
    // at 0.25: u is 0.5, h00 and h01 are both 0.5, giving 1.5.
    float span = k1.time - k0.time;
    float u = (time - k0.time) / span;
    float u2 = u * u, u3 = u2 * u;
    float h00 = 2 * u3 - 3 * u2 + 1;
    float h10 = u3 - 2 * u2 + u;
    float h01 = -2 * u3 + 3 * u2;
    float h11 = u3 - u2;
    return h00 * k0.value + h10 * span * k0.outTangent + h01 * k1.value + h11 * span * k1.inTangent;
}

int AnimationCurve::AddKey(Keyframe key) {
    if (std::isnan(key.time)) return -1;
    // Finds the first key not earlier than the new one: either a clash or the place that keeps the
    // order.
    auto at = std::lower_bound(keys_.begin(), keys_.end(), key.time,
                               [](const Keyframe& k, float t) { return k.time < t; });
    if (at != keys_.end() && at->time == key.time) return -1;
    auto index = at - keys_.begin();
    keys_.insert(at, key);
    return static_cast<int>(index);
}

void AnimationCurve::RemoveKey(int index) {
    if (index >= 0 && index < Length()) keys_.erase(keys_.begin() + index);
}

}  // namespace Engine
