/*
 * Setters and enabling only mark the layout for rebuild; the size is written later, when the
 * layout pass calls SetLayoutHorizontal and SetLayoutVertical. Both go through one routine, with
 * axis 0 as horizontal and 1 as vertical. An unconstrained axis is left untouched.
 */
#include "engine/ui/layout/ContentSizeFitter.hpp"

#include "engine/ui/RectTransform.hpp"
#include "engine/ui/layout/LayoutRebuilder.hpp"
#include "engine/ui/layout/LayoutUtility.hpp"

namespace Engine {

void ContentSizeFitter::SetHorizontalFit(FitMode mode) {
    if (horizontalFit_ == mode) return;
    horizontalFit_ = mode;
    SetDirty();
}

void ContentSizeFitter::SetVerticalFit(FitMode mode) {
    if (verticalFit_ == mode) return;
    verticalFit_ = mode;
    SetDirty();
}

void ContentSizeFitter::SetLayoutHorizontal() { HandleSelfFittingAlongAxis(0); }

void ContentSizeFitter::SetLayoutVertical() { HandleSelfFittingAlongAxis(1); }

void ContentSizeFitter::HandleSelfFittingAlongAxis(int axis) {
    FitMode fit = axis == 0 ? horizontalFit_ : verticalFit_;
    RectTransform* rect = Object() ? Object()->GetComponent<RectTransform>() : nullptr;
    if (fit == FitMode::Unconstrained || !rect) return;
    // Unconstrained has already returned, so anything other than MinSize here is PreferredSize.
    float size = fit == FitMode::MinSize ? LayoutUtility::GetMinSize(rect, axis) : LayoutUtility::GetPreferredSize(rect, axis);
    rect->SetSizeWithCurrentAnchors(axis == 0 ? RectTransform::Axis::Horizontal : RectTransform::Axis::Vertical, size);
}

void ContentSizeFitter::SetDirty() {
    if (!Object() || !IsActiveAndEnabled()) return;
    LayoutRebuilder::MarkLayoutForRebuild(Object()->GetComponent<RectTransform>());
}

void ContentSizeFitter::Awake() { RectTransform::Of(Object()); }

void ContentSizeFitter::OnEnable() { SetDirty(); }

void ContentSizeFitter::OnDisable() {
    // Marks the rebuild directly instead of through SetDirty, so the request does not depend on
    // the active check there and the layout is worked out again without this fitter.
    if (auto* rect = Object() ? Object()->GetComponent<RectTransform>() : nullptr)
        LayoutRebuilder::MarkLayoutForRebuild(rect);
}

}  // namespace Engine
