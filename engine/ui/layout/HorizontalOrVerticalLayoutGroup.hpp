#pragma once
// A layout group that puts its children in a row or a column with spacing between them.
// "Control child size" sets the children's sizes from their layout sizes (else their own
// sizes stay); "force expand" shares the space left over among all children.
#include "engine/ui/layout/LayoutGroup.hpp"

namespace Engine {

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    float Spacing() const { return spacing_; }
    void SetSpacing(float spacing);
    bool ChildForceExpandWidth() const { return childForceExpandWidth_; }
    void SetChildForceExpandWidth(bool value);
    bool ChildForceExpandHeight() const { return childForceExpandHeight_; }
    void SetChildForceExpandHeight(bool value);
    bool ChildControlWidth() const { return childControlWidth_; }
    void SetChildControlWidth(bool value);
    bool ChildControlHeight() const { return childControlHeight_; }
    void SetChildControlHeight(bool value);
    bool ChildScaleWidth() const { return childScaleWidth_; }
    void SetChildScaleWidth(bool value);
    bool ChildScaleHeight() const { return childScaleHeight_; }
    void SetChildScaleHeight(bool value);
    bool ReverseArrangement() const { return reverseArrangement_; }
    void SetReverseArrangement(bool value);

protected:
    void CalcAlongAxis(int axis, bool isVertical);
    void SetChildrenAlongAxis(int axis, bool isVertical);

private:
    void GetChildSizes(RectTransform* child, int axis, bool controlSize, bool childForceExpand, float& min,
                       float& preferred, float& flexible) const;

    float spacing_ = 0;
    bool childForceExpandWidth_ = true;
    bool childForceExpandHeight_ = true;
    bool childControlWidth_ = true;
    bool childControlHeight_ = true;
    bool childScaleWidth_ = false;
    bool childScaleHeight_ = false;
    bool reverseArrangement_ = false;
};

}  // namespace Engine
