#pragma once
// Where a ray met a collider: the point and surface normal in world space, the distance
// along the ray, and the collider (a handle: it reads null once the collider is destroyed).
#include "engine/core/Math.hpp"
#include "engine/core/Ref.hpp"

namespace Engine {

class BoxCollider;
class SceneObject;

struct RaycastHit {
    Vector3 point;
    Vector3 normal;
    float distance = 0;
    Ref<BoxCollider> collider;

    // The object of the collider, or null once it is gone.
    SceneObject* Object() const;
};

}  // namespace Engine
