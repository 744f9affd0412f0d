/*
 * Builds the ready-made tracks and applies them. Each factory pairs a curve with a setter; Apply
 * looks up the object, evaluates the curve and passes the value to that setter. The transform
 * setters go through OnComponent, which skips an object lacking the component.
 */
#include "engine/anim/AnimationTrack.hpp"

#include "engine/spatial/Transform3D.hpp"

namespace Engine {

namespace {

float& AxisOf(Vector3& v, AnimationTrack::Axis axis) {
    switch (axis) {
        case AnimationTrack::Axis::X: return v.x;
        case AnimationTrack::Axis::Y: return v.y;
        default: return v.z;
    }
}

}  // namespace

AnimationTrack AnimationTrack::Active(std::string path, AnimationCurve curve) {
    return AnimationTrack(std::move(path), std::move(curve), [](SceneObject& target, float value) {
        bool active = value > 0.5f;
        // Called only on a change, so repeated sampling does not repeat SetActive; a value of
        // exactly 0.5 counts as inactive.
        if (target.ActiveSelf() != active) target.SetActive(active);
    });
}

AnimationTrack AnimationTrack::LocalPosition(std::string path, Axis axis, AnimationCurve curve) {
    return OnComponent<Transform3D>(std::move(path), std::move(curve), [axis](Transform3D& t, float value) {
        // Reads the whole vector and changes one axis, so separate X, Y and Z tracks can drive the
        // same object.
        Vector3 p = t.LocalPosition();
        AxisOf(p, axis) = value;
        t.SetLocalPosition(p);
    });
}

AnimationTrack AnimationTrack::LocalScale(std::string path, Axis axis, AnimationCurve curve) {
    return OnComponent<Transform3D>(std::move(path), std::move(curve), [axis](Transform3D& t, float value) {
        Vector3 s = t.LocalScale();
        AxisOf(s, axis) = value;
        t.SetLocalScale(s);
    });
}

AnimationTrack AnimationTrack::UniformScale(std::string path, AnimationCurve curve) {
    return OnComponent<Transform3D>(std::move(path), std::move(curve),
                                    [](Transform3D& t, float value) { t.SetLocalScale({value, value, value}); });
}

void AnimationTrack::Apply(SceneObject& root, float time) const {
    // Calling an empty std::function would throw.
    if (!setter_) return;
    SceneObject* target = path_.empty() ? &root : root.Find(path_);
    if (target) setter_(*target, curve_.Evaluate(time));
}

}  // namespace Engine
