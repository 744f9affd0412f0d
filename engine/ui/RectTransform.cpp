/*
 * Derives rectangles, maps and world geometry from anchors, pivot, position, size, scale and
 * rotation. No derived value is stored: a query climbs the parents until it meets a root canvas,
 * whose rectangle comes from the screen size, or runs out of rect transforms. LocalToWorld
 * composes the maps, and world corners, bounds, positions and hit tests go through it or an
 * inverse. Setters for anchors and size end in MarkLayoutDirty, which queues this rect and the
 * children that stretch with it; those for pivot, position, scale and rotation queue nothing.
 */
#include "engine/ui/RectTransform.hpp"

#include <cmath>
#include <vector>

#include "engine/ui/Canvas.hpp"
#include "engine/ui/UISpace.hpp"
#include "engine/ui/layout/LayoutRebuilder.hpp"

namespace Engine {

namespace {

// Each axis has its own t because the pivot's x and y differ. With no clamping, a pivot outside
// 0..1 gives a point beyond the anchors.
Vector2 LerpUnclamped(Vector2 a, Vector2 b, Vector2 t) {
    return {a.x + (b.x - a.x) * t.x, a.y + (b.y - a.y) * t.y};
}

float& At(Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }
float At(const Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }

}  // namespace

// The translation of `o` passes through this map's linear part before tx and ty are added, so the
// order of the operands matters.
RectTransform::Matrix RectTransform::Matrix::operator*(const Matrix& o) const {
    Matrix m;
    m.a = a * o.a + c * o.b;
    m.b = b * o.a + d * o.b;
    m.c = a * o.c + c * o.d;
    m.d = b * o.c + d * o.d;
    m.tx = a * o.tx + c * o.ty + tx;
    m.ty = b * o.tx + d * o.ty + ty;
    return m;
}

bool RectTransform::Matrix::Inverse(Matrix& out) const {
    float det = a * d - b * c;
    // The determinant is zero when either scale is zero, and dividing by it would spoil every
    // term.
    if (std::fabs(det) < 1e-12f) return false;
    Matrix m;
    m.a = d / det;
    m.b = -b / det;
    m.c = -c / det;
    m.d = a / det;
    // Uses the already inverted linear part: the translation is undone by mapping it back and
    // negating it.
    m.tx = -(m.a * tx + m.c * ty);
    m.ty = -(m.b * tx + m.d * ty);
    out = m;
    return true;
}

RectTransform* RectTransform::Create(std::string name, SceneObject* parent) {
    SceneObject* object = SceneObject::Create(std::move(name), parent);
    return object ? object->AddComponent<RectTransform>() : nullptr;
}

RectTransform* RectTransform::Of(SceneObject* object) {
    if (!object) return nullptr;
    if (auto* rect = object->GetComponent<RectTransform>()) return rect;
    return object->AddComponent<RectTransform>();
}

void RectTransform::SetAnchorMin(Vector2 v) {
    if (anchorMin_ == v) return;
    anchorMin_ = v;
    MarkLayoutDirty();
}

void RectTransform::SetAnchorMax(Vector2 v) {
    if (anchorMax_ == v) return;
    anchorMax_ = v;
    MarkLayoutDirty();
}

void RectTransform::SetAnchors(Vector2 min, Vector2 max) {
    if (anchorMin_ == min && anchorMax_ == max) return;
    anchorMin_ = min;
    anchorMax_ = max;
    MarkLayoutDirty();
}

void RectTransform::SetPivot(Vector2 v) { pivot_ = v; }

void RectTransform::SetAnchoredPosition(Vector2 v) { anchoredPosition_ = v; }

void RectTransform::SetSizeDelta(Vector2 v) {
    if (sizeDelta_ == v) return;
    sizeDelta_ = v;
    MarkLayoutDirty();
}

Vector2 RectTransform::OffsetMin() const { return anchoredPosition_ - Vector2::Scale(sizeDelta_, pivot_); }

Vector2 RectTransform::OffsetMax() const {
    return anchoredPosition_ + Vector2::Scale(sizeDelta_, Vector2::One() - pivot_);
}

void RectTransform::SetOffsetMin(Vector2 v) {
    // The upper-right corner stays put. With pivot 0.5, size 100 and position 0, moving
    // offsetMin.x from -50 to -30 gives size 80 and position 10, so offsetMax.x is still 50.
    Vector2 offset = v - OffsetMin();
    Vector2 size = sizeDelta_ - offset;
    anchoredPosition_ += Vector2::Scale(offset, Vector2::One() - pivot_);
    SetSizeDelta(size);
}

void RectTransform::SetOffsetMax(Vector2 v) {
    Vector2 offset = v - OffsetMax();
    Vector2 size = sizeDelta_ + offset;
    // The position takes the pivot's share of the move here, which keeps the lower-left corner
    // fixed.
    anchoredPosition_ += Vector2::Scale(offset, pivot_);
    SetSizeDelta(size);
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    int i = static_cast<int>(axis);
    Vector2 delta = sizeDelta_;
    // The size delta is what the anchors' span leaves over: for a size of 300 in a parent of 400
    // with anchors 0.25 and 0.75, it is 300 - 200 = 100.
    At(delta, i) = size - At(ParentRect().Size(), i) * (At(anchorMax_, i) - At(anchorMin_, i));
    SetSizeDelta(delta);
}

void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size) {
    int axis = (edge == Edge::Top || edge == Edge::Bottom) ? 1 : 0;
    bool end = edge == Edge::Top || edge == Edge::Right;
    float anchorValue = end ? 1.f : 0.f;
    Vector2 min = anchorMin_, max = anchorMax_;
    At(min, axis) = anchorValue;
    At(max, axis) = anchorValue;
    // With both anchors on the edge their span is zero, so the size delta below is the size itself
    // and the position counts from that edge.
    SetAnchors(min, max);
    Vector2 delta = sizeDelta_;
    At(delta, axis) = size;
    SetSizeDelta(delta);
    Vector2 position = anchoredPosition_;
    // Inset 10, size 50 and pivot 0.5 give 35 from the left or bottom edge and -35 from the right
    // or top one.
    At(position, axis) = end ? (-inset - size * (1 - At(pivot_, axis))) : (inset + size * At(pivot_, axis));
    anchoredPosition_ = position;
}

void RectTransform::SetLocalScale(Vector3 v) { localScale_ = v; }

void RectTransform::SetLocalRotationZ(float degrees) { localRotationZ_ = degrees; }

// `scaleFactor` is written only when the result is true; callers preset it.
bool RectTransform::DrivenByRootCanvas(float& scaleFactor) const {
    if (!Object()) return false;
    Canvas* canvas = Object()->GetComponent<Canvas>();
    if (!canvas || !canvas->IsRootCanvas()) return false;
    scaleFactor = canvas->ScaleFactor();
    return true;
}

// Looks at the direct parent alone, so an object without a rect transform ends the chain even if
// one stands higher up.
RectTransform* RectTransform::ParentRectTransform() const {
    if (!Object() || !Object()->Parent()) return nullptr;
    return Object()->Parent()->GetComponent<RectTransform>();
}

Engine::Rect RectTransform::ParentRect() const {
    RectTransform* parent = ParentRectTransform();
    return parent ? parent->GetRect() : Engine::Rect();
}

Engine::Rect RectTransform::GetRect() const {
    float scale = 1;
    if (DrivenByRootCanvas(scale)) {
        // Anchors and size delta play no part here: a 1920x1080 screen at factor 2 gives 960x540
        // units centred on the origin.
        Vector2 size = UISpace::ScreenSize() / scale;
        return {-size.x / 2, -size.y / 2, size.x, size.y};
    }
    Vector2 parentSize = ParentRect().Size();
    // In a parent 400 wide, anchors 0 and 1 with a size delta of -20 give 380; pivot 0.5 then
    // places it from -190 to 190.
    Vector2 size = Vector2::Scale(parentSize, anchorMax_ - anchorMin_) + sizeDelta_;
    return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

Vector3 RectTransform::LocalPosition() const {
    float scale = 1;
    if (DrivenByRootCanvas(scale)) {
        Vector2 centre = UISpace::ScreenSize() / 2;
        return {centre.x, centre.y, localZ_};
    }
    Engine::Rect parent = ParentRect();
    // The reference point lies between the anchors at the pivot's fraction: with a parent from x
    // -200 to 200, anchors 0 and 1 and pivot 0.25, it is -100.
    Vector2 reference = parent.Min() + Vector2::Scale(parent.Size(), LerpUnclamped(anchorMin_, anchorMax_, pivot_));
    Vector2 p = reference + anchoredPosition_;
    return {p.x, p.y, localZ_};
}

void RectTransform::SetLocalPosition(Vector3 v) {
    Vector3 current = LocalPosition();
    // Adding just the difference moves the pivot without touching anchors or size.
    anchoredPosition_ += Vector2(v.x - current.x, v.y - current.y);
    localZ_ = v.z;
}

RectTransform::Matrix RectTransform::LocalToParent() const {
    Engine::Rect rect;
    return LocalToParentWithin(ParentRect(), rect);
}

// Repeats the formulas of GetRect and LocalPosition with the parent's rectangle passed in, which
// saves the climb. The three must stay in step, or drawing maps and rectangles disagree.
RectTransform::Matrix RectTransform::LocalToParentWithin(const Engine::Rect& parent, Engine::Rect& rect) const {
    Matrix m;
    float scale = 1;
    if (DrivenByRootCanvas(scale)) {
        Vector2 screen = UISpace::ScreenSize();
        Vector2 size = screen / scale;
        rect = {-size.x / 2, -size.y / 2, size.x, size.y};
        // Turns canvas units into pixels: at scale 2 on a 1920x1080 screen the corner (-480, -270)
        // lands on (0, 0).
        m.a = scale;
        m.d = scale;
        m.tx = screen.x / 2;
        m.ty = screen.y / 2;
        return m;
    }
    Vector2 size = Vector2::Scale(parent.Size(), anchorMax_ - anchorMin_) + sizeDelta_;
    rect = {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
    Vector2 p = parent.Min() + Vector2::Scale(parent.Size(), LerpUnclamped(anchorMin_, anchorMax_, pivot_)) +
                anchoredPosition_;
    float radians = localRotationZ_ * DEG_TO_RAD;
    float cs = std::cos(radians), sn = std::sin(radians);
    // Scale applies before rotation: at 90 degrees with x scale 2, the point (1, 0) goes to (0,
    // 2).
    m.a = cs * localScale_.x;
    m.b = sn * localScale_.x;
    m.c = -sn * localScale_.y;
    m.d = cs * localScale_.y;
    m.tx = p.x;
    m.ty = p.y;
    return m;
}

RectTransform::Matrix RectTransform::LocalToWorld() const {
    // Walk down from the top once, handing each level its parent's rectangle, so the cost is
    // linear in the depth rather than quadratic.
    std::vector<const RectTransform*> chain;
    for (const RectTransform* r = this; r; r = r->ParentRectTransform()) chain.push_back(r);
    Matrix m;
    // The topmost level starts from an empty rectangle, as ParentRect gives for a rect without a
    // parent.
    Engine::Rect parentRect;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        Engine::Rect rect;
        // The parent's map stays on the left so that the child's map is applied first.
        m = m * (*it)->LocalToParentWithin(parentRect, rect);
        parentRect = rect;
    }
    return m;
}

Vector3 RectTransform::Position() const {
    // The pivot is the origin of the local space, so mapping (0, 0) yields it.
    Vector2 p = LocalToWorld().Apply({0, 0});
    return {p.x, p.y, localZ_};
}

void RectTransform::SetPosition(Vector3 world) {
    Matrix parentToWorld;
    if (RectTransform* parent = ParentRectTransform()) parentToWorld = parent->LocalToWorld();
    Matrix worldToParent;
    // A parent chain with a zero scale cannot be inverted; the position then stays as it was.
    if (!parentToWorld.Inverse(worldToParent)) return;
    Vector2 local = worldToParent.Apply({world.x, world.y});
    SetLocalPosition({local.x, local.y, world.z});
}

std::array<Vector2, 4> RectTransform::GetLocalCorners() const {
    Engine::Rect r = GetRect();
    return {Vector2{r.XMin(), r.YMin()}, Vector2{r.XMin(), r.YMax()}, Vector2{r.XMax(), r.YMax()},
            Vector2{r.XMax(), r.YMin()}};
}

std::array<Vector2, 4> RectTransform::GetWorldCorners() const {
    Matrix m = LocalToWorld();
    auto corners = GetLocalCorners();
    for (auto& c : corners) c = m.Apply(c);
    return corners;
}

Engine::Rect RectTransform::WorldRect() const {
    // Takes the extremes of all four corners because rotation can make any of them outermost: a
    // square of side 100 turned by 45 degrees has bounds about 141 wide.
    auto corners = GetWorldCorners();
    float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
    for (const auto& c : corners) {
        minX = std::min(minX, c.x);
        maxX = std::max(maxX, c.x);
        minY = std::min(minY, c.y);
        maxY = std::max(maxY, c.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

bool RectTransform::ScreenPointToLocalPoint(Vector2 screenPoint, Vector2& localPoint) const {
    Matrix inverse;
    if (!LocalToWorld().Inverse(inverse)) return false;
    localPoint = inverse.Apply(screenPoint);
    return true;
}

bool RectTransform::ContainsScreenPoint(Vector2 screenPoint) const {
    Vector2 local;
    // A rect collapsed by a zero scale contains no point.
    if (!ScreenPointToLocalPoint(screenPoint, local)) return false;
    return GetRect().Contains(local);
}

void RectTransform::MarkLayoutDirty() {
    // Inactive objects are not queued here; OnEnable does it when they return.
    if (!Object() || !Object()->ActiveInHierarchy()) return;
    // Inside a running pass the whole subtree is being laid out already.
    if (LayoutRebuilder::IsInsideRebuild(this)) return;
    LayoutRebuilder::MarkLayoutForRebuild(this);
    for (SceneObject* child : Object()->Children()) {
        auto* rect = child->GetComponent<RectTransform>();
        // A child with equal anchors on both axes has its size delta as its size, whatever the
        // parent's size, so the recursion stops there.
        if (rect && (rect->anchorMin_.x != rect->anchorMax_.x || rect->anchorMin_.y != rect->anchorMax_.y))
            rect->MarkLayoutDirty();
    }
}

void RectTransform::OnEnable() { LayoutRebuilder::MarkLayoutForRebuild(this); }

// Goes straight to the rebuilder, since MarkLayoutDirty would return early for an object that is
// already inactive.
void RectTransform::OnDisable() { LayoutRebuilder::MarkLayoutForRebuild(this); }

void RectTransform::OnParentChanged() { LayoutRebuilder::MarkLayoutForRebuild(this); }

void RectTransform::OnChildrenChanged() {}

}  // namespace Engine
