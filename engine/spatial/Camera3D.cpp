/*
 * Converts between screen pixels and world space for a perspective view placed by the nearest
 * Transform3D. ScreenPointToRay and WorldToScreenPoint use the same half-angle tangent and aspect,
 * so the two must change together. Pose and screen size are read afresh on each call.
 */
#include "engine/spatial/Camera3D.hpp"

#include <algorithm>
#include <cmath>

#include "engine/spatial/Transform3D.hpp"
#include "engine/ui/UISpace.hpp"

namespace Engine {

void Camera3D::SetFieldOfView(float degrees) {
    // NaN would pass straight through clamp, so input that is not finite is dropped and the old
    // angle kept.
    if (std::isfinite(degrees)) fieldOfView_ = std::clamp(degrees, 0.00001f, 179.f);
}

void Camera3D::SetNearClipPlane(float distance) {
    if (std::isfinite(distance)) nearClipPlane_ = std::max(distance, 0.00001f);
}

void Camera3D::SetFarClipPlane(float distance) {
    // Infinity is accepted here, and a distance short of the near plane is raised to it.
    if (!std::isnan(distance)) farClipPlane_ = std::max(distance, nearClipPlane_);
}

Vector2 Camera3D::PixelSize() const { return UISpace::ScreenSize(); }

float Camera3D::Aspect() const {
    Vector2 size = PixelSize();
    return size.y > 0 ? size.x / size.y : 1.f;
}

Vector3 Camera3D::Position() const {
    const Transform3D* t = Transform3D::Of(Object());
    return t ? t->Position() : Vector3::Zero();
}

Quaternion Camera3D::Rotation() const {
    const Transform3D* t = Transform3D::Of(Object());
    return t ? t->Rotation() : Quaternion::Identity();
}

Matrix4x4 Camera3D::WorldToCameraMatrix() const {
    Matrix4x4 inverse;
    Matrix4x4::TRS(Position(), Rotation(), Vector3::One()).TryInverse(inverse);
    return inverse;
}

Ray Camera3D::ScreenPointToRay(Vector2 screenPoint) const {
    Vector2 size = PixelSize();
    float tanHalf = std::tan(fieldOfView_ * DEG_TO_RAD / 2);
    // Pixels become -1..1 across the image: x = 600 on a screen 800 wide gives 2 * 600 / 800 - 1 =
    // 0.5.
    float nx = 2 * screenPoint.x / size.x - 1;
    float ny = 2 * screenPoint.y / size.y - 1;
    Vector3 through{nx * tanHalf * Aspect(), ny * tanHalf, 1};
    Quaternion rotation = Rotation();
    // through has z = 1, so scaling it by the near distance lands exactly on the near plane.
    // Distances along the ray therefore count from that plane, not from the camera position.
    return Ray(Position() + rotation * (through * nearClipPlane_), rotation * through);
}

Vector3 Camera3D::WorldToScreenPoint(Vector3 world) const {
    Vector3 local = Rotation().Inverse() * (world - Position());
    Vector2 size = PixelSize();
    float tanHalf = std::tan(fieldOfView_ * DEG_TO_RAD / 2);
    // A point in the camera's own plane has no image; keep the divide finite.
    float depth = std::fabs(local.z) < 1e-6f ? std::copysign(1e-6f, local.z) : local.z;
    // Behind the camera depth is negative, which mirrors x and y, so callers need the sign of the
    // returned z.
    float nx = local.x / (depth * tanHalf * Aspect());
    float ny = local.y / (depth * tanHalf);
    return {(nx + 1) / 2 * size.x, (ny + 1) / 2 * size.y, local.z};
}

}  // namespace Engine
