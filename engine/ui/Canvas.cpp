/*
 * Decides which canvases and graphics are drawn and in what order by walking the scene tree afresh
 * on each call. AllGraphicsInDrawOrder first gathers and sorts the sorting canvases, then lets
 * each collect its own graphics. Both walks stop at inactive objects and disabled canvases; the
 * second also stops at nested sorting canvases, which keeps their graphics out of the outer list.
 */
#include "engine/ui/Canvas.hpp"

#include <algorithm>
#include <limits>

#include "engine/core/Player.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/RectTransform.hpp"

namespace Engine {

void Canvas::SetSortingOrder(int order) {
    // Clamping must come before the cast: 40000 would otherwise wrap to -25536 and sort near the
    // bottom.
    sortingOrder_ = static_cast<std::int16_t>(
        std::clamp(order, int(std::numeric_limits<std::int16_t>::min()), int(std::numeric_limits<std::int16_t>::max())));
}

void Canvas::SetOverrideSorting(bool value) { overrideSorting_ = value; }

float Canvas::ScaleFactor() const {
    Canvas* root = RootCanvas();
    return root && root != this ? root->scaleFactor_ : scaleFactor_;
}

void Canvas::SetScaleFactor(float factor) {
    // The negated test also refuses NaN, which factor <= 0 would let through. An unchanged value
    // returns early and leaves the layout alone.
    if (!(factor > 0) || factor == scaleFactor_) return;
    scaleFactor_ = factor;
    // ScaleFactor reads the root's value, so a nested canvas stores its own without any effect on
    // layout.
    if (IsRootCanvas())
        if (RectTransform* rect = GetRectTransform()) rect->MarkLayoutDirty();
}

bool Canvas::IsRootCanvas() const {
    if (!Object()) return true;
    for (SceneObject* o = Object()->Parent(); o; o = o->Parent())
        if (o->GetComponent<Canvas>()) return false;
    return true;
}

Canvas* Canvas::RootCanvas() const {
    Canvas* root = const_cast<Canvas*>(this);
    if (!Object()) return root;
    // The loop has no early exit: each canvas found higher up replaces the last, so the topmost
    // one wins.
    for (SceneObject* o = Object()->Parent(); o; o = o->Parent())
        if (auto* c = o->GetComponent<Canvas>()) root = c;
    return root;
}

Canvas* Canvas::SortingCanvas() const {
    if (overrideSorting_ || !Object()) return const_cast<Canvas*>(this);
    // Plain nested canvases are passed over until one overrides sorting or is the root. A canvas
    // with none above it falls through and returns itself.
    for (SceneObject* o = Object()->Parent(); o; o = o->Parent())
        if (auto* c = o->GetComponent<Canvas>())
            if (c->overrideSorting_ || c->IsRootCanvas()) return c;
    return const_cast<Canvas*>(this);
}

int Canvas::EffectiveSortingOrder() const { return SortingCanvas()->sortingOrder_; }

bool Canvas::IsVisible() const {
    if (!IsActiveAndEnabled()) return false;
    for (SceneObject* o = Object()->Parent(); o; o = o->Parent())
        for (Canvas* c : o->GetComponents<Canvas>())
            if (!c->Enabled()) return false;
    return true;
}

RectTransform* Canvas::GetRectTransform() const { return Object() ? Object()->GetComponent<RectTransform>() : nullptr; }

void Canvas::Awake() { RectTransform::Of(Object()); }

namespace {

// Depth-first walk collecting sorting canvases in hierarchy order.
void CollectSortingCanvases(SceneObject* object, std::vector<Canvas*>& out) {
    if (!object->ActiveInHierarchy()) return;
    for (Canvas* c : object->GetComponents<Canvas>()) {
        if (!c->Enabled()) return;  // a disabled canvas hides its whole subtree
        if (c->IsSortingCanvas()) out.push_back(c);
    }
    for (SceneObject* child : object->Children()) CollectSortingCanvases(child, out);
}

void CollectGraphics(SceneObject* object, const Canvas* owner, std::vector<Graphic*>& out) {
    if (!object->ActiveInHierarchy()) return;
    for (Canvas* c : object->GetComponents<Canvas>()) {
        if (!c->Enabled()) return;
        // The owner sits on the object where the walk starts and is usually a sorting canvas
        // itself, so without the exemption the walk would end at once. Plain nested canvases pass,
        // and their graphics join the owner's list.
        if (c != owner && c->IsSortingCanvas()) return;  // drawn in its own turn
    }
    // An object's own graphics go in before its children's, so children paint over their parent.
    for (Graphic* g : object->GetComponents<Graphic>())
        if (g->Enabled()) out.push_back(g);
    for (SceneObject* child : object->Children()) CollectGraphics(child, owner, out);
}

}  // namespace

std::vector<Canvas*> Canvas::SortingCanvasesInDrawOrder() {
    std::vector<Canvas*> canvases;
    Player* player = Player::Current();
    if (!player) return canvases;
    CollectSortingCanvases(player->SceneRoot(), canvases);
    // Stability keeps hierarchy order among equals: A, B, C with orders 1, 0, 1 become B, A, C.
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortingOrder_ < b->sortingOrder_; });
    return canvases;
}

std::vector<Graphic*> Canvas::GraphicsInDrawOrder() const {
    std::vector<Graphic*> out;
    // The walk below only looks downwards, so IsVisible is what catches a disabled canvas above
    // this one.
    if (!Object() || !IsVisible()) return out;
    CollectGraphics(Object(), this, out);
    return out;
}

std::vector<Graphic*> Canvas::AllGraphicsInDrawOrder() {
    std::vector<Graphic*> out;
    for (Canvas* canvas : SortingCanvasesInDrawOrder()) {
        auto graphics = canvas->GraphicsInDrawOrder();
        // Lists are joined whole, so everything on one canvas lies beneath everything on the next,
        // however deep in the tree.
        out.insert(out.end(), graphics.begin(), graphics.end());
    }
    return out;
}

void Canvas::OnEnable() {
    if (RectTransform* rect = GetRectTransform()) rect->MarkLayoutDirty();
}

void Canvas::OnDisable() {}

}  // namespace Engine
