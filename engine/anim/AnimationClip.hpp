#pragma once
// A named clip: tracks that animate properties of objects below the player's object, and
// events at clip times that call a handler, by name, on the components of that object.
#include <string>
#include <vector>

#include "engine/anim/AnimationTrack.hpp"

namespace Engine {

struct AnimationEvent {
    float time = 0;
    std::string functionName;
    float floatParameter = 0;
    int intParameter = 0;
    std::string stringParameter;
};

class AnimationClip {
public:
    explicit AnimationClip(std::string name) : name_(std::move(name)) {}

    const std::string& Name() const { return name_; }
    // The set length, or else the time of the last key or event.
    float Length() const;
    void SetLength(float seconds) { length_ = seconds; }
    // A looping clip starts over at its end; one that does not holds its last frame.
    bool Loop() const { return loop_; }
    void SetLoop(bool loop) { loop_ = loop; }

    void AddTrack(AnimationTrack track) { tracks_.push_back(std::move(track)); }
    // Events are kept in time order; events at the same time keep the order they were added.
    void AddEvent(AnimationEvent event);
    void AddEvent(float time, std::string functionName) {
        AnimationEvent event;
        event.time = time;
        event.functionName = std::move(functionName);
        AddEvent(std::move(event));
    }
    const std::vector<AnimationTrack>& Tracks() const { return tracks_; }
    const std::vector<AnimationEvent>& Events() const { return events_; }

    // Writes every track's value at `time` to the objects below `root`.
    void SampleAt(SceneObject& root, float time) const;

private:
    std::string name_;
    float length_ = -1;  // below 0: taken from the keys and events
    bool loop_ = false;
    std::vector<AnimationTrack> tracks_;
    std::vector<AnimationEvent> events_;
};

}  // namespace Engine
