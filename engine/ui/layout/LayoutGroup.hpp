#pragma once
// Base of the layout groups: places the active children that do not ignore layout (the
// "rect children") inside its own rectangle less the padding, aligned by the child alignment.
// It is itself a layout element whose sizes come from its children.
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/ui/TextAnchor.hpp"
#include "engine/ui/layout/ILayoutController.hpp"
#include "engine/ui/layout/ILayoutElement.hpp"
#include "engine/ui/layout/RectOffset.hpp"

namespace Engine {

class RectTransform;

class LayoutGroup : public Component, public ILayoutElement, public ILayoutGroup {
public:
    RectOffset Padding() const { return padding_; }
    void SetPadding(RectOffset padding);
    TextAnchor ChildAlignment() const { return childAlignment_; }
    void SetChildAlignment(TextAnchor alignment);

    // Collects the rect children; subclasses then compute their sizes.
    void CalculateLayoutInputHorizontal() override;
    float MinWidth() const override { return totalMinSize_[0]; }
    float PreferredWidth() const override { return totalPreferredSize_[0]; }
    float FlexibleWidth() const override { return totalFlexibleSize_[0]; }
    float MinHeight() const override { return totalMinSize_[1]; }
    float PreferredHeight() const override { return totalPreferredSize_[1]; }
    float FlexibleHeight() const override { return totalFlexibleSize_[1]; }
    int LayoutPriority() const override { return 0; }

    // The children laid out by the last pass, in sibling order.
    const std::vector<RectTransform*>& RectChildren() const { return rectChildren_; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnChildrenChanged() override;

protected:
    RectTransform* GetRectTransform() const;
    void SetDirty();
    void CollectRectChildren();

    float TotalMinSize(int axis) const { return totalMinSize_[axis]; }
    float TotalPreferredSize(int axis) const { return totalPreferredSize_[axis]; }
    float TotalFlexibleSize(int axis) const { return totalFlexibleSize_[axis]; }
    void SetLayoutInputForAxis(float totalMin, float totalPreferred, float totalFlexible, int axis);
    // 0, 0.5 or 1: left/centre/right for axis 0, top/middle/bottom for axis 1.
    float GetAlignmentOnAxis(int axis) const;
    // Leading padding plus the alignment's share of the space left over by `requiredSpaceWithoutPadding`.
    float GetStartOffset(int axis, float requiredSpaceWithoutPadding) const;
    // Takes over the child's anchors (top left), position along `axis` and, with a size, its size.
    void SetChildAlongAxis(RectTransform* child, int axis, float pos) const;
    void SetChildAlongAxis(RectTransform* child, int axis, float pos, float size) const;
    void SetChildAlongAxisWithScale(RectTransform* child, int axis, float pos, float scaleFactor) const;
    void SetChildAlongAxisWithScale(RectTransform* child, int axis, float pos, float size, float scaleFactor) const;

    std::vector<RectTransform*> rectChildren_;

private:
    RectOffset padding_;
    TextAnchor childAlignment_ = TextAnchor::UpperLeft;
    float totalMinSize_[2] = {0, 0};
    float totalPreferredSize_[2] = {0, 0};
    float totalFlexibleSize_[2] = {0, 0};
};

}  // namespace Engine
