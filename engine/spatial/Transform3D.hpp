#pragma once
// Position, rotation and scale of an object in the 3D scene, relative to the nearest
// ancestor that has one (objects between without a Transform3D add nothing).
#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"
#include "engine/spatial/Matrix4x4.hpp"

namespace Engine {

class Transform3D : public Component {
public:
    Vector3 LocalPosition() const { return localPosition_; }
    void SetLocalPosition(Vector3 position) { localPosition_ = position; }
    Quaternion LocalRotation() const { return localRotation_; }
    void SetLocalRotation(Quaternion rotation) { localRotation_ = rotation; }
    Vector3 LocalScale() const { return localScale_; }
    void SetLocalScale(Vector3 scale) { localScale_ = scale; }

    // The nearest Transform3D above this object, or null at the top of the 3D tree.
    Transform3D* ParentTransform() const;
    // The Transform3D that places `object`: its own, else its nearest ancestor's; null if none.
    static Transform3D* Of(const SceneObject* object);

    Matrix4x4 LocalMatrix() const { return Matrix4x4::TRS(localPosition_, localRotation_, localScale_); }
    Matrix4x4 LocalToWorldMatrix() const;
    // Identity when the object is scaled to nothing on some axis.
    Matrix4x4 WorldToLocalMatrix() const;

    // World position and rotation (rotations of the ancestors applied in turn).
    Vector3 Position() const;
    Quaternion Rotation() const;
    Vector3 Forward() const { return Rotation() * Vector3::Forward(); }
    Vector3 Up() const { return Rotation() * Vector3::Up(); }
    Vector3 Right() const { return Rotation() * Vector3::Right(); }

    Vector3 TransformPoint(Vector3 local) const { return LocalToWorldMatrix().MultiplyPoint3x4(local); }
    Vector3 InverseTransformPoint(Vector3 world) const { return WorldToLocalMatrix().MultiplyPoint3x4(world); }

private:
    Vector3 localPosition_;
    Quaternion localRotation_;
    Vector3 localScale_ = Vector3::One();
};

}  // namespace Engine
