/*
 * Recomputes the rectangle when a setting changes, on enable, on a layout pass, and from Update
 * when the parent's size differs from the last one seen. All these paths end in UpdateRect, which
 * does nothing while the component is inactive. The size-following modes change one axis only; the
 * parent modes also overwrite the anchors and position.
 */
#include "engine/ui/layout/AspectRatioFitter.hpp"

#include "engine/ui/RectTransform.hpp"

namespace Engine {

void AspectRatioFitter::Awake() { RectTransform::Of(Object()); }

void AspectRatioFitter::SetAspectMode(AspectMode mode) {
    if (mode_ == mode) return;
    mode_ = mode;
    UpdateRect();
}

void AspectRatioFitter::SetAspectRatio(float ratio) {
    if (aspectRatio_ == ratio) return;
    aspectRatio_ = ratio;
    UpdateRect();
}

void AspectRatioFitter::Update() {
    RectTransform* rect = Object() ? Object()->GetComponent<RectTransform>() : nullptr;
    if (!rect) return;
    Vector2 parentSize = rect->ParentRect().Size();
    if (parentSize.x != lastParentSize_.x || parentSize.y != lastParentSize_.y) UpdateRect();
}

void AspectRatioFitter::UpdateRect() {
    RectTransform* rect = Object() ? Object()->GetComponent<RectTransform>() : nullptr;
    if (!rect || !IsActiveAndEnabled()) return;
    Vector2 parentSize = rect->ParentRect().Size();
    // Stored before the mode check, so Update does not call again each frame when there is nothing
    // to fit.
    lastParentSize_ = parentSize;
    // Written as a negated test so that a NaN ratio is refused too, not just zero and negatives.
    if (mode_ == AspectMode::None || !(aspectRatio_ > 0)) return;
    switch (mode_) {
    case AspectMode::WidthControlsHeight:
        rect->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, rect->GetRect().width / aspectRatio_);
        break;
    case AspectMode::HeightControlsWidth:
        rect->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, rect->GetRect().height * aspectRatio_);
        break;
    case AspectMode::FitInParent:
    case AspectMode::EnvelopeParent: {
        // Height-limited when the parent is wider than the ratio (fit), or narrower (envelope).
        bool parentWider = parentSize.y * aspectRatio_ < parentSize.x;
        // For a 200x100 parent and ratio 1, 100 < 200 means the parent is wider: fit gives
        // 100x100, envelope 200x200.
        bool byHeight = mode_ == AspectMode::FitInParent ? parentWider : !parentWider;
        Vector2 size = byHeight ? Vector2{parentSize.y * aspectRatio_, parentSize.y}
                                : Vector2{parentSize.x, parentSize.x / aspectRatio_};
        rect->SetAnchors({0, 0}, {1, 1});
        rect->SetAnchoredPosition({0, 0});
        // With anchors stretched over the parent, the size delta is the difference from the
        // parent's size: (-100, 0) for that fit, (0, 100) for that envelope.
        rect->SetSizeDelta({size.x - parentSize.x, size.y - parentSize.y});
        break;
    }
    case AspectMode::None:
        break;
    }
}

}  // namespace Engine
