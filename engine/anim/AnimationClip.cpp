/*
 * Keeps a clip's events sorted by time, works out its length and hands one clip time to each track
 * in turn.
 */
#include "engine/anim/AnimationClip.hpp"

#include <algorithm>

namespace Engine {

float AnimationClip::Length() const {
    if (length_ >= 0) return length_;
    float end = 0;
    for (const AnimationTrack& track : tracks_) end = std::max(end, track.Curve().EndTime());
    for (const AnimationEvent& event : events_) end = std::max(end, event.time);
    return end;
}

void AnimationClip::AddEvent(AnimationEvent event) {
    // upper_bound lands after events of equal time: adding 1.0 to 0.5, 1.0, 2.0 inserts at index
    // 2.
    auto at = std::upper_bound(events_.begin(), events_.end(), event.time,
                               [](float t, const AnimationEvent& e) { return t < e.time; });
    events_.insert(at, std::move(event));
}

void AnimationClip::SampleAt(SceneObject& root, float time) const {
    for (const AnimationTrack& track : tracks_) track.Apply(root, time);
}

}  // namespace Engine
