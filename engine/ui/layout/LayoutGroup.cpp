/*
 * Supplies what the concrete groups share: the list of children to lay out, the stored size totals
 * per axis, and the conversion from a distance off the top left corner to an anchored position.
 * The list is refreshed in horizontal input and then reused until the next pass, so the later
 * steps all see the same children. Changes do not move anything at once; they mark the rectangle,
 * and the rebuilder calls back later.
 */
#include "engine/ui/layout/LayoutGroup.hpp"

#include "engine/ui/RectTransform.hpp"
#include "engine/ui/layout/LayoutRebuilder.hpp"
#include "engine/ui/layout/LayoutUtility.hpp"

namespace Engine {

namespace {
// The reference overload lets one axis be written while the other keeps its value.
float& At(Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }
float At(const Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }
}  // namespace

void LayoutGroup::SetPadding(RectOffset padding) {
    if (padding_ == padding) return;
    padding_ = padding;
    SetDirty();
}

void LayoutGroup::SetChildAlignment(TextAnchor alignment) {
    if (childAlignment_ == alignment) return;
    childAlignment_ = alignment;
    SetDirty();
}

RectTransform* LayoutGroup::GetRectTransform() const { return Object() ? Object()->GetComponent<RectTransform>() : nullptr; }

void LayoutGroup::Awake() { RectTransform::Of(Object()); }

void LayoutGroup::SetDirty() {
    if (!IsActiveAndEnabled() || !GetRectTransform()) return;
    LayoutRebuilder::MarkLayoutForRebuild(GetRectTransform());
}

// Keeps sibling order, which is the order of placement. The list holds plain pointers and does not
// own the children.
void LayoutGroup::CollectRectChildren() {
    rectChildren_.clear();
    if (!Object()) return;
    for (SceneObject* child : Object()->Children()) {
        if (!child->ActiveInHierarchy()) continue;
        auto* rect = child->GetComponent<RectTransform>();
        if (!rect || LayoutUtility::IgnoresLayout(rect)) continue;
        rectChildren_.push_back(rect);
    }
}

void LayoutGroup::CalculateLayoutInputHorizontal() { CollectRectChildren(); }

void LayoutGroup::SetLayoutInputForAxis(float totalMin, float totalPreferred, float totalFlexible, int axis) {
    totalMinSize_[axis] = totalMin;
    totalPreferredSize_[axis] = totalPreferred;
    totalFlexibleSize_[axis] = totalFlexible;
}

float LayoutGroup::GetAlignmentOnAxis(int axis) const {
    return axis == 0 ? HorizontalFraction(childAlignment_) : VerticalFraction(childAlignment_);
}

// With a width of 200, padding of 10 on both sides and 100 required, 80 is left over, and centre
// alignment starts at 10 + 40 = 50. If the content is too large the surplus is negative, so
// centred content sticks out on both sides.
float LayoutGroup::GetStartOffset(int axis, float requiredSpaceWithoutPadding) const {
    float requiredSpace = requiredSpaceWithoutPadding + (axis == 0 ? padding_.Horizontal() : padding_.Vertical());
    RectTransform* rect = GetRectTransform();
    float availableSpace = rect ? At(rect->GetRect().Size(), axis) : 0.f;
    float surplusSpace = availableSpace - requiredSpace;
    return (axis == 0 ? padding_.left : padding_.top) + surplusSpace * GetAlignmentOnAxis(axis);
}

void LayoutGroup::SetChildAlongAxis(RectTransform* child, int axis, float pos) const {
    SetChildAlongAxisWithScale(child, axis, pos, 1.f);
}

void LayoutGroup::SetChildAlongAxis(RectTransform* child, int axis, float pos, float size) const {
    SetChildAlongAxisWithScale(child, axis, pos, size, 1.f);
}

void LayoutGroup::SetChildAlongAxisWithScale(RectTransform* child, int axis, float pos, float scaleFactor) const {
    if (!child) return;
    // Passes the present size back in, so only the anchors and the position change.
    SetChildAlongAxisWithScale(child, axis, pos, At(child->SizeDelta(), axis), scaleFactor);
}

void LayoutGroup::SetChildAlongAxisWithScale(RectTransform* child, int axis, float pos, float size,
                                             float scaleFactor) const {
    if (!child) return;
    child->SetAnchors({0, 1}, {0, 1});
    Vector2 sizeDelta = child->SizeDelta();
    At(sizeDelta, axis) = size;
    child->SetSizeDelta(sizeDelta);
    Vector2 position = child->AnchoredPosition();
    float pivot = At(child->Pivot(), axis);
    // Positions are measured to the pivot, and y grows upwards while pos counts down from the top,
    // hence the negation and 1 - pivot. For pos 10, size 40, pivot 0.5 and scale 1, x becomes 30
    // and y becomes -30.
    At(position, axis) = axis == 0 ? (pos + size * pivot * scaleFactor) : (-pos - size * (1 - pivot) * scaleFactor);
    child->SetAnchoredPosition(position);
}

void LayoutGroup::OnEnable() { SetDirty(); }

void LayoutGroup::OnDisable() {
    // Drops the child pointers, since no pass refreshes them while the group is disabled.
    rectChildren_.clear();
    // Marks directly because SetDirty does nothing for a component that is not active and enabled,
    // and a parent group still has to close the gap.
    if (auto* rect = Object() ? Object()->GetComponent<RectTransform>() : nullptr)
        LayoutRebuilder::MarkLayoutForRebuild(rect);
}

void LayoutGroup::OnChildrenChanged() { SetDirty(); }

}  // namespace Engine
