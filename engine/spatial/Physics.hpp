#pragma once
// Ray casts against the box colliders of the running scene.
#include <cstdint>
#include <limits>
#include <optional>

#include "engine/spatial/LayerMask.hpp"
#include "engine/spatial/Ray.hpp"
#include "engine/spatial/RaycastHit.hpp"

namespace Engine {

class Physics {
public:
    // Every layer but "Ignore Raycast".
    static constexpr std::uint32_t DEFAULT_RAYCAST_LAYERS = ~LayerMask::Bit(LayerMask::IGNORE_RAYCAST_LAYER);

    // The nearest hit within `maxDistance` among enabled colliders of active objects on the
    // layers of `layerMask`; of equally near hits, the collider first in the scene tree.
    static std::optional<RaycastHit> Raycast(const Ray& ray,
                                             float maxDistance = std::numeric_limits<float>::infinity(),
                                             std::uint32_t layerMask = DEFAULT_RAYCAST_LAYERS);
};

}  // namespace Engine
