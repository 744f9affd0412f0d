/*
 * Derives world placement by climbing the ancestors on each call. Nothing is cached, so a change
 * to an ancestor shows at once.
 */
#include "engine/spatial/Transform3D.hpp"

namespace Engine {

Transform3D* Transform3D::ParentTransform() const {
    for (SceneObject* o = Object() ? Object()->Parent() : nullptr; o; o = o->Parent())
        if (auto* t = o->GetComponent<Transform3D>()) return t;
    return nullptr;
}

Transform3D* Transform3D::Of(const SceneObject* object) {
    for (const SceneObject* o = object; o; o = o->Parent())
        if (auto* t = o->GetComponent<Transform3D>()) return t;
    return nullptr;
}

Matrix4x4 Transform3D::LocalToWorldMatrix() const {
    Matrix4x4 world = LocalMatrix();
    // The parent goes on the left so that the child's own transform acts first. A child at x = 1
    // under a parent at x = 5 with scale 2 lands at 7.
    for (const Transform3D* p = ParentTransform(); p; p = p->ParentTransform()) world = p->LocalMatrix() * world;
    return world;
}

Matrix4x4 Transform3D::WorldToLocalMatrix() const {
    Matrix4x4 inverse;
    LocalToWorldMatrix().TryInverse(inverse);
    return inverse;
}

Vector3 Transform3D::Position() const { return LocalToWorldMatrix().MultiplyPoint3x4(Vector3::Zero()); }

Quaternion Transform3D::Rotation() const {
    Quaternion world = localRotation_;
    // Rotations are combined directly, not extracted from the world matrix, so zero or uneven
    // scale cannot distort them.
    for (const Transform3D* p = ParentTransform(); p; p = p->ParentTransform()) world = p->localRotation_ * world;
    return world;
}

}  // namespace Engine
