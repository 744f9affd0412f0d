/*
 * Finds the closest box hit by testing the current player's colliders one after another, so the
 * cost grows with their number.
 */
#include "engine/spatial/Physics.hpp"

#include "engine/core/Player.hpp"
#include "engine/spatial/BoxCollider.hpp"

namespace Engine {

std::optional<RaycastHit> Physics::Raycast(const Ray& ray, float maxDistance, std::uint32_t layerMask) {
    Player* player = Player::Current();
    if (!player) return std::nullopt;
    std::optional<RaycastHit> nearest;
    for (BoxCollider* collider : player->FindObjectsOfType<BoxCollider>()) {
        if (!collider->Enabled() || !LayerMask::Contains(layerMask, collider->Object()->Layer())) continue;
        auto hit = collider->Raycast(ray, maxDistance);
        // The strict comparison keeps the earlier collider on a tie, so the order of
        // FindObjectsOfType decides between equal distances.
        if (hit && (!nearest || hit->distance < nearest->distance)) nearest = std::move(hit);
    }
    return nearest;
}

}  // namespace Engine
