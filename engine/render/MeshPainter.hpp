#pragma once
// The 3D half of the renderer: every active camera, in scene order, shows the boxes on the
// layers of its culling mask. Faces turned away are left out, faces are cut at the near plane,
// lit by one fixed light (Lambert with an ambient part), projected in perspective and painted
// far to near.
#include "engine/core/Math.hpp"
#include "engine/render/DrawList.hpp"

typedef struct _cairo cairo_t;

namespace Engine {

class Camera3D;
class SurfaceCache;

class MeshPainter {
public:
    // Direction towards the light, in world space (from above, the left and the viewer's side).
    static Vector3 LightDirection() { return Vector3(-0.35f, 0.8f, -0.5f).Normalized(); }
    static constexpr float AMBIENT = 0.4f;

    static void Collect(DrawList& list, Vector2 screenSize, Vector2 deviceSize);
    // Paints one Face operation.
    static void Paint(cairo_t* cr, const DrawOp& op, SurfaceCache& cache);

private:
    static void CollectCamera(DrawList& list, const Camera3D& camera, Vector2 screenSize, Vector2 scale);
};

}  // namespace Engine
