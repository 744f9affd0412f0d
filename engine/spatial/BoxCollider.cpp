#include "engine/spatial/BoxCollider.hpp"

#include <cmath>
#include <limits>

#include "engine/spatial/Transform3D.hpp"

namespace Engine {

SceneObject* RaycastHit::Object() const {
    BoxCollider* c = collider.Get();
    return c ? c->Object() : nullptr;
}

std::optional<RaycastHit> BoxCollider::Raycast(const Ray& ray, float maxDistance) const {
    if (!(maxDistance >= 0) || ray.direction == Vector3::Zero()) return std::nullopt;
    Matrix4x4 toWorld;
    if (const Transform3D* t = Transform3D::Of(Object())) toWorld = t->LocalToWorldMatrix();
    Matrix4x4 toLocal;
    if (!toWorld.TryInverse(toLocal)) return std::nullopt;

    // Slabs in the box's own space. The local direction is not renormalised, so the ray
    // parameter stays the world distance.
    Vector3 origin = toLocal.MultiplyPoint3x4(ray.origin);
    Vector3 direction = toLocal.MultiplyVector(ray.direction);
    float o[3] = {origin.x, origin.y, origin.z};
    float d[3] = {direction.x, direction.y, direction.z};
    float c[3] = {center_.x, center_.y, center_.z};
    float h[3] = {std::fabs(size_.x) / 2, std::fabs(size_.y) / 2, std::fabs(size_.z) / 2};

    float enter = -std::numeric_limits<float>::infinity();
    float exit = std::numeric_limits<float>::infinity();
    int enterAxis = -1;
    float enterSign = 0;
    for (int i = 0; i < 3; ++i) {
        float lo = c[i] - h[i], hi = c[i] + h[i];
        if (std::fabs(d[i]) < 1e-12f) {
            if (o[i] < lo || o[i] > hi) return std::nullopt;
            continue;
        }
        float t1 = (lo - o[i]) / d[i], t2 = (hi - o[i]) / d[i];
        float sign = -1;  // entering through the low face, whose normal points down the axis
        if (t1 > t2) {
            std::swap(t1, t2);
            sign = 1;
        }
        if (t1 > enter) {
            enter = t1;
            enterAxis = i;
            enterSign = sign;
        }
        exit = std::min(exit, t2);
        if (enter > exit) return std::nullopt;
    }
    if (enterAxis < 0 || enter < 0 || enter > maxDistance) return std::nullopt;

    Vector3 localNormal;
    (enterAxis == 0 ? localNormal.x : enterAxis == 1 ? localNormal.y : localNormal.z) = enterSign;
    RaycastHit hit;
    hit.distance = enter;
    hit.point = ray.GetPoint(enter);
    // Normals go through the inverse transpose so that they stay upright under uneven scale.
    hit.normal = toLocal.Transpose().MultiplyVector(localNormal).Normalized();
    hit.collider = const_cast<BoxCollider*>(this);
    return hit;
}

}  // namespace Engine
