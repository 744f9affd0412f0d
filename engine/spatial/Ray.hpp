#pragma once
// A half-line in the 3D scene: an origin and a unit direction.
#include "engine/core/Math.hpp"

namespace Engine {

struct Ray {
    Vector3 origin;
    Vector3 direction = Vector3::Forward();

    Ray() = default;
    // The direction is normalised; a zero direction stays zero and hits nothing.
    Ray(Vector3 origin_, Vector3 direction_) : origin(origin_), direction(direction_.Normalized()) {}
    Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace Engine
