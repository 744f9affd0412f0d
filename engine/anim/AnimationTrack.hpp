#pragma once
// One animated property of a clip: the object it drives, addressed by a path of names from
// the player's object ("" for that object itself), a curve over clip time, and the setter
// that writes the curve's value. A track whose object or component is missing does nothing.
#include <functional>
#include <string>
#include <utility>

#include "engine/anim/AnimationCurve.hpp"
#include "engine/core/SceneObject.hpp"

namespace Engine {

class AnimationTrack {
public:
    using Setter = std::function<void(SceneObject& target, float value)>;
    enum class Axis { X, Y, Z };

    AnimationTrack(std::string path, AnimationCurve curve, Setter setter)
        : path_(std::move(path)), curve_(std::move(curve)), setter_(std::move(setter)) {}

    // The object is active while the value is above one half.
    static AnimationTrack Active(std::string path, AnimationCurve curve);
    // One axis of the object's 3D local position or local scale.
    static AnimationTrack LocalPosition(std::string path, Axis axis, AnimationCurve curve);
    static AnimationTrack LocalScale(std::string path, Axis axis, AnimationCurve curve);
    // All three axes of the 3D local scale at once.
    static AnimationTrack UniformScale(std::string path, AnimationCurve curve);
    // Any property of a component T on the object: set(T&, value), e.g. a canvas group's alpha.
    template <class T, class F>
    static AnimationTrack OnComponent(std::string path, AnimationCurve curve, F set) {
        return AnimationTrack(std::move(path), std::move(curve), [set = std::move(set)](SceneObject& target, float value) {
            if (T* component = target.GetComponent<T>()) set(*component, value);
        });
    }

    const std::string& Path() const { return path_; }
    const AnimationCurve& Curve() const { return curve_; }
    // Writes the value at `time` to the track's object below `root`.
    void Apply(SceneObject& root, float time) const;

private:
    std::string path_;
    AnimationCurve curve_;
    Setter setter_;
};

}  // namespace Engine
