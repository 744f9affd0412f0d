#pragma once
// A box that rays can hit: a centre and a size in the object's local space, so it turns and
// stretches with the object's Transform3D. It is on its object's layer and takes part while
// it is enabled and its object is active.
#include <optional>

#include "engine/core/Component.hpp"
#include "engine/spatial/Ray.hpp"
#include "engine/spatial/RaycastHit.hpp"

namespace Engine {

class BoxCollider : public Component {
public:
    Vector3 Center() const { return center_; }
    void SetCenter(Vector3 center) { center_ = center; }
    // Negative extents count as their size.
    Vector3 Size() const { return size_; }
    void SetSize(Vector3 size) { size_ = size; }

    // Where `ray` enters this box within `maxDistance`, whether or not the collider takes part.
    // A ray that starts inside the box does not hit it; a box scaled to nothing is never hit.
    std::optional<RaycastHit> Raycast(const Ray& ray, float maxDistance) const;

private:
    Vector3 center_;
    Vector3 size_ = Vector3::One();
};

}  // namespace Engine
