#pragma once
// A perspective camera on the object's Transform3D, looking along its forward (+z) axis with
// y up. Its image covers the whole screen (UISpace), so its aspect is the screen's. The
// culling mask says which layers it shows, and which layers a tap through it may hit.
#include <cstdint>

#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"
#include "engine/spatial/LayerMask.hpp"
#include "engine/spatial/Matrix4x4.hpp"
#include "engine/spatial/Ray.hpp"

namespace Engine {

class Camera3D : public Component {
public:
    // Vertical field of view in degrees, kept within 0.00001..179.
    float FieldOfView() const { return fieldOfView_; }
    void SetFieldOfView(float degrees);
    float NearClipPlane() const { return nearClipPlane_; }
    void SetNearClipPlane(float distance);
    float FarClipPlane() const { return farClipPlane_; }
    void SetFarClipPlane(float distance);
    std::uint32_t CullingMask() const { return cullingMask_; }
    void SetCullingMask(std::uint32_t mask) { cullingMask_ = mask; }
    // Painted over the whole screen before this camera's objects; clear (the default) leaves
    // what is already there.
    Color BackgroundColor() const { return backgroundColor_; }
    void SetBackgroundColor(Color color) { backgroundColor_ = color; }

    // The camera draws and casts only while it is enabled and its object is active.
    bool IsActive() const { return IsActiveAndEnabled(); }
    Vector2 PixelSize() const;
    float Aspect() const;

    // World position and rotation of the camera (its object's Transform3D, scale left out).
    Vector3 Position() const;
    Quaternion Rotation() const;
    // World to camera space: x right, y up, z the distance in front of the camera.
    Matrix4x4 WorldToCameraMatrix() const;

    // The ray from the near plane through a screen point (pixels from the lower-left corner).
    Ray ScreenPointToRay(Vector2 screenPoint) const;
    // A world point on the screen: x and y in pixels from the lower-left corner, z its
    // distance in front of the camera (negative behind it).
    Vector3 WorldToScreenPoint(Vector3 world) const;

private:
    float fieldOfView_ = 60;
    float nearClipPlane_ = 0.3f;
    float farClipPlane_ = 1000;
    std::uint32_t cullingMask_ = LayerMask::EVERYTHING;
    Color backgroundColor_ = Color::Clear();
};

}  // namespace Engine
