/*
 * Draws boxes in perspective as flat polygons, without a depth buffer. For each active camera,
 * Collect turns the visible box faces into Face operations: faces are built in world space,
 * culled, moved to camera space, cut at the near plane, sorted by depth and projected to device
 * pixels. Paint later draws one such operation with cairo, as a plain fill or as a fan of textured
 * triangles. Hiding depends on the order in the list, so operations must be painted in the order
 * they were added.
 */
#include "engine/render/MeshPainter.hpp"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Player.hpp"
#include "engine/image/Texture.hpp"
#include "engine/render/BoxRenderer.hpp"
#include "engine/render/SurfaceCache.hpp"
#include "engine/spatial/Camera3D.hpp"
#include "engine/spatial/LayerMask.hpp"
#include "engine/spatial/Transform3D.hpp"

namespace Engine {

namespace {

struct Vertex {
    Vector3 position;  // camera space
    Vector2 uv;        // 0..1 across the face, v down
};

// The box pointer is borrowed and used only until the camera's faces have become operations; depth
// is the mean camera-space z of the corners.
struct Face {
    std::vector<Vertex> vertices;
    float depth = 0;
    float shade = 1;
    const BoxRenderer* box = nullptr;
};

// Keeps the part of a convex polygon in front of the plane z = near.
std::vector<Vertex> ClipNear(const std::vector<Vertex>& in, float near) {
    std::vector<Vertex> out;
    for (std::size_t i = 0; i < in.size(); ++i) {
        const Vertex& a = in[i];
        const Vertex& b = in[(i + 1) % in.size()];
        // Every edge that crosses the plane adds a point there, so a quad with one corner behind
        // it becomes a pentagon: three kept corners and two crossings.
        bool aIn = a.position.z >= near, bIn = b.position.z >= near;
        if (aIn) out.push_back(a);
        if (aIn != bIn) {
            // The ends lie on different sides, so the divisor can't be zero. With near 0.5 and z
            // going from 2.5 to -1.5, t is -2 / -4 = 0.5. The texture position is cut at the same
            // fraction.
            float t = (near - a.position.z) / (b.position.z - a.position.z);
            out.push_back({a.position + (b.position - a.position) * t, a.uv + (b.uv - a.uv) * t});
        }
    }
    return out;
}

// The six faces: outward normal and the face's up direction (as seen from outside).
struct FaceAxes {
    Vector3 normal, up;
};
// Each up is perpendicular to its normal, so their cross product gives the face's right direction.
constexpr FaceAxes FACES[6] = {
    {{0, 0, -1}, {0, 1, 0}}, {{0, 0, 1}, {0, 1, 0}}, {{1, 0, 0}, {0, 1, 0}},
    {{-1, 0, 0}, {0, 1, 0}}, {{0, 1, 0}, {0, 0, 1}}, {{0, -1, 0}, {0, 0, -1}},
};

}  // namespace

void MeshPainter::Collect(DrawList& list, Vector2 screenSize, Vector2 deviceSize) {
    // Also protects the divisions that give the scale.
    if (screenSize.x <= 0 || screenSize.y <= 0) return;
    Player* player = Player::Current();
    if (!player) return;
    Vector2 scale{deviceSize.x / screenSize.x, deviceSize.y / screenSize.y};
    for (Camera3D* camera : player->FindObjectsOfType<Camera3D>())
        if (camera->IsActive()) CollectCamera(list, *camera, screenSize, scale);
}

void MeshPainter::CollectCamera(DrawList& list, const Camera3D& camera, Vector2 screenSize, Vector2 scale) {
    Player* player = Player::Current();
    Matrix4x4 view = camera.WorldToCameraMatrix();
    float tanHalf = std::tan(camera.FieldOfView() * DEG_TO_RAD / 2);
    float aspect = camera.Aspect();
    float near = camera.NearClipPlane(), far = camera.FarClipPlane();
    Vector3 toLight = LightDirection();

    // Added before this camera's faces so that it lies under them. The size is in device pixels
    // because the operation keeps the identity transform.
    if (camera.BackgroundColor().a > 0) {
        DrawOp& background = list.Add(DrawOp::Kind::Rect);
        background.size = {screenSize.x * scale.x, screenSize.y * scale.y};
        background.color = camera.BackgroundColor();
    }

    std::vector<Face> faces;
    for (BoxRenderer* box : player->FindObjectsOfType<BoxRenderer>()) {
        if (!box->Enabled() || !LayerMask::Contains(camera.CullingMask(), box->Object()->Layer())) continue;
        const Transform3D* transform = Transform3D::Of(box->Object());
        // A box without a 3D transform is taken to stand in world coordinates already.
        Matrix4x4 world = transform ? transform->LocalToWorldMatrix() : Matrix4x4::Identity();
        Vector3 half = box->Size() * 0.5f;
        Vector3 centreWorld = world.MultiplyPoint3x4(box->Center());
        for (const FaceAxes& axes : FACES) {
            Vector3 right = Vector3::Cross(axes.normal, axes.up);
            Vector3 local[4];
            // These signs pick the corners. For a size of 2,4,6 the first face's top-left is
            // (-1,1,-1) times the half size 1,2,3, so (-1,2,-3) from the centre.
            const float su[4] = {-1, 1, 1, -1}, sv[4] = {1, 1, -1, -1};  // top-left, clockwise
            for (int i = 0; i < 4; ++i)
                local[i] = box->Center() + Vector3::Scale(axes.normal + right * su[i] + axes.up * sv[i], half);
            Vector3 w[4];
            for (int i = 0; i < 4; ++i) w[i] = world.MultiplyPoint3x4(local[i]);
            Vector3 faceCentre = (w[0] + w[1] + w[2] + w[3]) * 0.25f;
            // Taken from the transformed edges rather than by rotating the axis, so it stays
            // perpendicular under uneven scaling.
            Vector3 normal = Vector3::Cross(w[1] - w[0], w[3] - w[0]);
            if (normal.Magnitude() < 1e-12f) continue;  // flattened to nothing
            // A mirroring transform reverses the corner order and with it the cross product; the
            // direction away from the box's centre settles which side is outside.
            if (Vector3::Dot(normal, faceCentre - centreWorld) < 0) normal = -normal;
            normal = normal.Normalized();
            Vector3 cameraPosition = camera.Position();
            // Compares with the line from the camera to the face, not the viewing direction, since
            // perspective can show a side that is parallel to the view. Edge-on faces are dropped
            // too.
            if (Vector3::Dot(normal, faceCentre - cameraPosition) >= 0) continue;  // turned away

            Face face;
            face.box = box;
            // A face turned away from the light gets a dot product below 0, held at 0, and so
            // keeps the AMBIENT share.
            face.shade = AMBIENT + (1 - AMBIENT) * std::max(0.f, Vector3::Dot(normal, toLight));
            const Vector2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
            std::vector<Vertex> vertices;
            for (int i = 0; i < 4; ++i) vertices.push_back({view.MultiplyPoint3x4(w[i]), uv[i]});
            // Faces are not cut at the far plane: one with a single corner within range is drawn
            // whole.
            bool allFar = std::all_of(vertices.begin(), vertices.end(), [&](const Vertex& v) { return v.position.z > far; });
            if (allFar) continue;
            face.vertices = ClipNear(vertices, near);
            if (face.vertices.size() < 3) continue;
            // Averaged after clipping, so parts behind the near plane don't pull a face forward in
            // the order. Faces of equal depth keep the order in which they were collected.
            for (const Vertex& v : face.vertices) face.depth += v.position.z;
            face.depth /= static_cast<float>(face.vertices.size());
            faces.push_back(std::move(face));
        }
    }
    // Painter's order: farthest first.
    std::stable_sort(faces.begin(), faces.end(), [](const Face& a, const Face& b) { return a.depth > b.depth; });

    for (const Face& face : faces) {
        DrawOp& op = list.Add(DrawOp::Kind::Face);
        op.color = face.box->GetColor();
        op.shade = face.shade;
        const auto& texture = face.box->GetTexture();
        // A texture without pixels is left out, and the face is then painted in its plain colour.
        if (texture && texture->Width() > 0 && texture->Height() > 0) {
            op.texture = texture;
            op.textureVersion = texture->Version();
        }
        for (const Vertex& v : face.vertices) {
            Vector3 p = v.position;
            // Maps the visible range to -1..1. With tanHalf 1, aspect 2 and p = (2,1,4) both
            // values are 0.25; on an 800 x 400 screen that is x = 500 and y = 250 from the bottom,
            // which the flip below makes 150 from the top.
            float nx = p.x / (p.z * tanHalf * aspect), ny = p.y / (p.z * tanHalf);
            float sx = (nx + 1) / 2 * screenSize.x, sy = (ny + 1) / 2 * screenSize.y;
            op.points.push_back({sx * scale.x, (screenSize.y - sy) * scale.y});
            // Kept in step with points, as Paint reads both lists with the same index.
            if (op.texture)
                op.texturePoints.push_back({v.uv.x * op.texture->Width(), v.uv.y * op.texture->Height()});
        }
    }
}

void MeshPainter::Paint(cairo_t* cr, const DrawOp& op, SurfaceCache& cache) {
    if (op.points.size() < 3) return;
    cairo_save(cr);
    // The points are device pixels already, so the current transform must not act on them again.
    cairo_identity_matrix(cr);
    auto polygon = [&](const std::vector<Vector2>& pts) {
        cairo_move_to(cr, pts[0].x, pts[0].y);
        for (std::size_t i = 1; i < pts.size(); ++i) cairo_line_to(cr, pts[i].x, pts[i].y);
        cairo_close_path(cr);
    };
    cairo_surface_t* surface = nullptr;
    if (op.texture) {
        Rect whole{0, 0, static_cast<float>(op.texture->Width()), static_cast<float>(op.texture->Height())};
        Color tint = op.color;
        // A white tint changes nothing, so the plain surface serves. Shade is not part of the
        // tint; it is applied after the texture is painted.
        surface = tint == Color::White() ? cache.Get(op.texture) : cache.GetTinted(op.texture, whole, Color32::From(tint));
    }
    if (!surface) {
        // A line of the face's own colour round it closes the seams between neighbouring faces.
        Color c = op.color;
        cairo_set_source_rgba(cr, c.r * op.shade, c.g * op.shade, c.b * op.shade, c.a);
        polygon(op.points);
        cairo_fill_preserve(cr);
        // Only for opaque colours: a translucent line would overlap the fill and show as a darker
        // or denser rim.
        if (c.a >= 1) {
            cairo_set_line_width(cr, 1);
            cairo_stroke(cr);
        }
        // The path is not part of what cairo saves and restores, so one kept by the fill would
        // otherwise run into the next drawing.
        cairo_new_path(cr);
        cairo_restore(cr);
        return;
    }
    // Each triangle of the fan maps the texture exactly at its corners.
    cairo_pattern_t* pattern = cairo_pattern_create_for_surface(surface);
    // The grown triangles reach slightly past the texture; repeating its edge pixels keeps their
    // rims from turning transparent.
    cairo_pattern_set_extend(pattern, CAIRO_EXTEND_PAD);
    cairo_pattern_set_filter(pattern, CAIRO_FILTER_GOOD);
    // The fan relies on the polygon being convex; a pentagon from near clipping gives three
    // triangles.
    for (std::size_t i = 1; i + 1 < op.points.size(); ++i) {
        const Vector2 d[3] = {op.points[0], op.points[i], op.points[i + 1]};
        const Vector2 t[3] = {op.texturePoints[0], op.texturePoints[i], op.texturePoints[i + 1]};
        // Device from texture: solve the affine map that sends t[k] to d[k].
        double tx1 = t[1].x - t[0].x, ty1 = t[1].y - t[0].y, tx2 = t[2].x - t[0].x, ty2 = t[2].y - t[0].y;
        double det = tx1 * ty2 - tx2 * ty1;
        // Texture corners on one line, or falling together, define no map.
        if (std::fabs(det) < 1e-9) continue;
        double dx1 = d[1].x - d[0].x, dy1 = d[1].y - d[0].y, dx2 = d[2].x - d[0].x, dy2 = d[2].y - d[0].y;
        cairo_matrix_t toDevice;
        // Solved from the two edges leaving corner 0. Texture edges (10,0) and (10,10) with device
        // edges (20,0) and (20,20) give det 100, xx = yy = 2 and no skew.
        toDevice.xx = (dx1 * ty2 - dx2 * ty1) / det;
        toDevice.xy = (dx2 * tx1 - dx1 * tx2) / det;
        toDevice.yx = (dy1 * ty2 - dy2 * ty1) / det;
        toDevice.yy = (dy2 * tx1 - dy1 * tx2) / det;
        toDevice.x0 = d[0].x - toDevice.xx * t[0].x - toDevice.xy * t[0].y;
        toDevice.y0 = d[0].y - toDevice.yx * t[0].x - toDevice.yy * t[0].y;
        // A cairo pattern matrix leads from the drawing to the pattern, so the inverse is what
        // must be set.
        cairo_matrix_t toTexture = toDevice;
        if (cairo_matrix_invert(&toTexture) != CAIRO_STATUS_SUCCESS) continue;
        cairo_pattern_set_matrix(pattern, &toTexture);
        // Triangles grown by half a pixel so that the diagonal leaves no seam.
        Vector2 centre = (d[0] + d[1] + d[2]) / 3;
        std::vector<Vector2> grown;
        for (Vector2 p : d) {
            Vector2 out = p - centre;
            float length = out.Magnitude();
            // Moves the corner half a pixel away from the centre; one lying on the centre has no
            // direction and stays put.
            grown.push_back(length > 0 ? p + out * (0.5f / length) : p);
        }
        // Clips only ever shrink until restored, so each triangle needs its own save, or the next
        // would be cut to this one.
        cairo_save(cr);
        polygon(grown);
        cairo_clip(cr);
        cairo_set_source(cr, pattern);
        cairo_paint(cr);
        // With a shade of 0.6, black at 0.4 leaves 0.6 of an opaque texel; masking with the
        // pattern leaves transparent texels untouched.
        if (op.shade < 1) {
            // Darken where the texture covers: texel x shade for opaque texels.
            cairo_set_source_rgba(cr, 0, 0, 0, 1 - op.shade);
            cairo_mask(cr, pattern);
        }
        cairo_restore(cr);
    }
    cairo_pattern_destroy(pattern);
    cairo_restore(cr);
}

}  // namespace Engine
