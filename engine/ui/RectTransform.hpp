#pragma once
// The placement of a UI object: a rectangle relative to the parent's rectangle, set by
// anchors (fractions of the parent), a pivot (fraction of the own rectangle), an anchored
// position (pivot relative to the anchor reference point) and a size delta (size beyond the
// anchors' span); plus a local scale and a rotation about the screen axis.
//
// Geometry is computed on demand from the parent chain, so it is always current. World space
// is screen pixels (origin lower left, y up): a root canvas maps its rectangle onto the screen.
// Size changes mark the layout for a rebuild (see LayoutRebuilder).
#include <array>
#include <cstdint>
#include <string>

#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"

namespace Engine {

class RectTransform : public Component {
public:
    enum class Axis { Horizontal = 0, Vertical = 1 };
    enum class Edge { Left = 0, Right = 1, Top = 2, Bottom = 3 };

    // A 2D affine map: p' = (a*x + c*y + tx, b*x + d*y + ty).
    struct Matrix {
        float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
        Vector2 Apply(Vector2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
        Matrix operator*(const Matrix& o) const;  // this after o
        // False when the map is degenerate (a zero scale); `out` is then left unchanged.
        bool Inverse(Matrix& out) const;
    };

    // Creates an object with a rect transform under `parent` (the scene root when null).
    static RectTransform* Create(std::string name, SceneObject* parent = nullptr);
    // The object's rect transform, added when it has none.
    static RectTransform* Of(SceneObject* object);

    // Anchors, pivot, position and size.
    Vector2 AnchorMin() const { return anchorMin_; }
    Vector2 AnchorMax() const { return anchorMax_; }
    Vector2 Pivot() const { return pivot_; }
    Vector2 AnchoredPosition() const { return anchoredPosition_; }
    Vector2 SizeDelta() const { return sizeDelta_; }
    void SetAnchorMin(Vector2 v);
    void SetAnchorMax(Vector2 v);
    void SetAnchors(Vector2 min, Vector2 max);
    void SetPivot(Vector2 v);
    void SetAnchoredPosition(Vector2 v);
    void SetSizeDelta(Vector2 v);

    // Edges relative to the anchors: offsetMin is the lower-left corner, offsetMax the upper-right.
    Vector2 OffsetMin() const;
    Vector2 OffsetMax() const;
    void SetOffsetMin(Vector2 v);
    void SetOffsetMax(Vector2 v);

    // Size along one axis as it stands with the current anchors.
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    // Anchors to one edge of the parent, at `inset` from it, with the given size along that axis.
    void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);

    // Local scale (x and y take part in the geometry) and rotation about the screen axis.
    Vector3 LocalScale() const { return localScale_; }
    void SetLocalScale(Vector3 v);
    float LocalRotationZ() const { return localRotationZ_; }  // degrees, counter-clockwise
    void SetLocalRotationZ(float degrees);
    Vector3 LocalEulerAngles() const { return {0, 0, localRotationZ_}; }
    void SetLocalEulerAngles(Vector3 euler) { SetLocalRotationZ(euler.z); }

    // The pivot's position in the parent's rectangle space (its z is kept but plays no part).
    Vector3 LocalPosition() const;
    void SetLocalPosition(Vector3 v);
    // The pivot's position in world (screen) space.
    Vector3 Position() const;
    void SetPosition(Vector3 world);

    // The rectangle in its own space (the pivot at the origin).
    Engine::Rect GetRect() const;
    // The parent's rectangle, or an empty one at the origin for a root without a canvas.
    Engine::Rect ParentRect() const;
    RectTransform* ParentRectTransform() const;

    // Maps.
    Matrix LocalToParent() const;
    Matrix LocalToWorld() const;
    // Corners in world space: lower left, upper left, upper right, lower right.
    std::array<Vector2, 4> GetWorldCorners() const;
    std::array<Vector2, 4> GetLocalCorners() const;
    // Axis-aligned bounds of the world corners.
    Engine::Rect WorldRect() const;

    // Screen points (pixels, origin lower left).
    bool ScreenPointToLocalPoint(Vector2 screenPoint, Vector2& localPoint) const;
    bool ContainsScreenPoint(Vector2 screenPoint) const;

    // The size may have changed: marks the layouts that depend on it (its own, its parent
    // group's, and those of descendants that stretch with it) for the next layout pass.
    void MarkLayoutDirty();

    // Component hooks.
    void OnEnable() override;
    void OnDisable() override;
    void OnParentChanged() override;
    void OnChildrenChanged() override;

private:
    friend class LayoutRebuilder;
    // Root canvas: the rectangle is the screen's, scaled by the canvas.
    bool DrivenByRootCanvas(float& scaleFactor) const;
    // The map into the parent, and the own rectangle, given the parent's rectangle.
    Matrix LocalToParentWithin(const Engine::Rect& parent, Engine::Rect& rect) const;

    Vector2 anchorMin_{0.5f, 0.5f};
    Vector2 anchorMax_{0.5f, 0.5f};
    Vector2 pivot_{0.5f, 0.5f};
    Vector2 anchoredPosition_{0, 0};
    Vector2 sizeDelta_{100, 100};
    Vector3 localScale_{1, 1, 1};
    float localRotationZ_ = 0;
    float localZ_ = 0;
    std::uint64_t layoutPending_ = 0;  // queued with the layout rebuilder (its generation)
};

}  // namespace Engine
