/*
 * Lays children out in a row or a column with one shared algorithm, in which isVertical and the
 * axis together tell whether children are added up or overlaid. CalcAlongAxis sums up what the
 * children want and stores the totals in the base class; SetChildrenAlongAxis reads those totals
 * back to divide the real size. The totals for an axis must therefore be calculated before its
 * children are placed, and from the same child list. Both go through GetChildSizes, so measuring
 * and placing agree on the minimum, preferred and flexible size of a child.
 */
#include "engine/ui/layout/HorizontalOrVerticalLayoutGroup.hpp"

#include <algorithm>

#include "engine/ui/RectTransform.hpp"
#include "engine/ui/layout/LayoutUtility.hpp"

namespace Engine {

namespace {
float At(const Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }
float At(const Vector3& v, int axis) { return axis == 0 ? v.x : v.y; }
}  // namespace

// A value equal to the current one returns before SetDirty, so it costs no rebuild.
#define ORVALIS_GROUP_SETTER(Name, field, Type)                 \
    void HorizontalOrVerticalLayoutGroup::Set##Name(Type value) { \
        if (field == value) return;                             \
        field = value;                                          \
        SetDirty();                                             \
    }

ORVALIS_GROUP_SETTER(Spacing, spacing_, float)
ORVALIS_GROUP_SETTER(ChildForceExpandWidth, childForceExpandWidth_, bool)
ORVALIS_GROUP_SETTER(ChildForceExpandHeight, childForceExpandHeight_, bool)
ORVALIS_GROUP_SETTER(ChildControlWidth, childControlWidth_, bool)
ORVALIS_GROUP_SETTER(ChildControlHeight, childControlHeight_, bool)
ORVALIS_GROUP_SETTER(ChildScaleWidth, childScaleWidth_, bool)
ORVALIS_GROUP_SETTER(ChildScaleHeight, childScaleHeight_, bool)
ORVALIS_GROUP_SETTER(ReverseArrangement, reverseArrangement_, bool)

#undef ORVALIS_GROUP_SETTER

void HorizontalOrVerticalLayoutGroup::GetChildSizes(RectTransform* child, int axis, bool controlSize,
                                                    bool childForceExpand, float& min, float& preferred,
                                                    float& flexible) const {
    // A child whose size is not controlled offers its present size as both minimum and preferred,
    // so shrinking the group never squeezes its slot.
    if (!controlSize) {
        min = At(child->SizeDelta(), axis);
        preferred = min;
        flexible = 0;
    } else {
        min = LayoutUtility::GetMinSize(child, axis);
        preferred = LayoutUtility::GetPreferredSize(child, axis);
        flexible = LayoutUtility::GetFlexibleSize(child, axis);
    }
    // Raises the weight to at least 1 but keeps a larger one. This also applies to uncontrolled
    // children: their slot grows while their own size stays.
    if (childForceExpand) flexible = std::max(flexible, 1.f);
}

void HorizontalOrVerticalLayoutGroup::CalcAlongAxis(int axis, bool isVertical) {
    float combinedPadding = axis == 0 ? Padding().Horizontal() : Padding().Vertical();
    bool controlSize = axis == 0 ? childControlWidth_ : childControlHeight_;
    bool useScale = axis == 0 ? childScaleWidth_ : childScaleHeight_;
    bool childForceExpandSize = axis == 0 ? childForceExpandWidth_ : childForceExpandHeight_;

    float totalMin = combinedPadding;
    float totalPreferred = combinedPadding;
    float totalFlexible = 0;
    // True when the axis runs across the direction of the children: the height of a row or the
    // width of a column. There the largest child decides, while along the direction the sizes add
    // up.
    bool alongOtherAxis = isVertical ^ (axis == 1);
    for (RectTransform* child : rectChildren_) {
        float min, preferred, flexible;
        GetChildSizes(child, axis, controlSize, childForceExpandSize, min, preferred, flexible);
        // Scaled sizes go into the totals because placement also advances by the scaled size.
        if (useScale) {
            float scale = At(child->LocalScale(), axis);
            min *= scale;
            preferred *= scale;
            flexible *= scale;
        }
        if (alongOtherAxis) {
            totalMin = std::max(min + combinedPadding, totalMin);
            totalPreferred = std::max(preferred + combinedPadding, totalPreferred);
            totalFlexible = std::max(flexible, totalFlexible);
        } else {
            totalMin += min + spacing_;
            totalPreferred += preferred + spacing_;
            totalFlexible += flexible;
        }
    }
    // The loop added one spacing per child, but only the gaps between them count. Padding 10,
    // widths 50 and 30 and spacing 5 give 10 + 55 + 35 - 5 = 95. An empty group has no spacing to
    // take back.
    if (!alongOtherAxis && !rectChildren_.empty()) {
        totalMin -= spacing_;
        totalPreferred -= spacing_;
    }
    // A child may report a preferred size below its minimum; the total must not, since placement
    // interpolates from minimum to preferred.
    totalPreferred = std::max(totalMin, totalPreferred);
    SetLayoutInputForAxis(totalMin, totalPreferred, totalFlexible, axis);
}

void HorizontalOrVerticalLayoutGroup::SetChildrenAlongAxis(int axis, bool isVertical) {
    RectTransform* self = GetRectTransform();
    if (!self) return;
    float size = At(self->GetRect().Size(), axis);
    bool controlSize = axis == 0 ? childControlWidth_ : childControlHeight_;
    bool useScale = axis == 0 ? childScaleWidth_ : childScaleHeight_;
    bool childForceExpandSize = axis == 0 ? childForceExpandWidth_ : childForceExpandHeight_;
    float alignmentOnAxis = GetAlignmentOnAxis(axis);
    bool alongOtherAxis = isVertical ^ (axis == 1);
    int count = static_cast<int>(rectChildren_.size());
    // Reversal changes only the order of the walk, so rectChildren_ stays in sibling order.
    auto childAt = [&](int i) { return rectChildren_[reverseArrangement_ ? count - 1 - i : i]; };

    if (alongOtherAxis) {
        float innerSize = size - (axis == 0 ? Padding().Horizontal() : Padding().Vertical());
        for (int i = 0; i < count; ++i) {
            RectTransform* child = childAt(i);
            float min, preferred, flexible;
            GetChildSizes(child, axis, controlSize, childForceExpandSize, min, preferred, flexible);
            float scale = useScale ? At(child->LocalScale(), axis) : 1.f;
            // The inner size, kept between the minimum and (unless flexible) the preferred size.
            float limit = flexible > 0 ? size : preferred;
            // With an inner size of 90, a minimum of 20 and a preferred size of 60, the child gets
            // 60, or the full 90 if it is flexible. With an inner size of 10 it still gets 20 and
            // overflows.
            float requiredSpace = innerSize < min ? min : (innerSize > limit ? limit : innerSize);
            float startOffset = GetStartOffset(axis, requiredSpace * scale);
            if (controlSize) {
                SetChildAlongAxisWithScale(child, axis, startOffset, requiredSpace, scale);
            } else {
                // Aligns the child inside a slot that force expand may have made larger than it
                // is: a slot of 90, a child of 60 and centre alignment give an offset of 15.
                float offsetInCell = (requiredSpace - At(child->SizeDelta(), axis)) * alignmentOnAxis;
                SetChildAlongAxisWithScale(child, axis, startOffset + offsetInCell, scale);
            }
        }
        return;
    }

    float pos = axis == 0 ? Padding().left : Padding().top;
    float itemFlexibleMultiplier = 0;
    float surplusSpace = size - TotalPreferredSize(axis);
    if (surplusSpace > 0) {
        // Nobody takes the surplus, so the whole run of children is aligned as one block.
        // GetStartOffset adds the padding itself, hence the subtraction here.
        if (TotalFlexibleSize(axis) == 0)
            pos = GetStartOffset(axis, TotalPreferredSize(axis) - (axis == 0 ? Padding().Horizontal() : Padding().Vertical()));
        else if (TotalFlexibleSize(axis) > 0)
            itemFlexibleMultiplier = surplusSpace / TotalFlexibleSize(axis);
    }
    // How far the children get from minimum to preferred: totals of 100 and 200 in a size of 150
    // give 0.5. Equal totals leave it at 0, which avoids dividing by zero and loses nothing when
    // each child's two sizes are equal.
    float minMaxLerp = 0;
    if (TotalMinSize(axis) != TotalPreferredSize(axis))
        minMaxLerp = Clamp01((size - TotalMinSize(axis)) / (TotalPreferredSize(axis) - TotalMinSize(axis)));

    for (int i = 0; i < count; ++i) {
        RectTransform* child = childAt(i);
        float min, preferred, flexible;
        GetChildSizes(child, axis, controlSize, childForceExpandSize, min, preferred, flexible);
        float scale = useScale ? At(child->LocalScale(), axis) : 1.f;
        // At most one part goes beyond the minimum at a time: the multiplier is above zero only
        // when the size exceeds the preferred total. A surplus of 60 over weights 1 and 2 gives 20
        // per unit, so 20 and 40 extra.
        float childSize = Lerp(min, preferred, minMaxLerp) + flexible * itemFlexibleMultiplier;
        if (controlSize) {
            SetChildAlongAxisWithScale(child, axis, pos, childSize, scale);
        } else {
            float offsetInCell = (childSize - At(child->SizeDelta(), axis)) * alignmentOnAxis;
            SetChildAlongAxisWithScale(child, axis, pos + offsetInCell, scale);
        }
        // Advances by the slot rather than the child's own size, so an uncontrolled child in an
        // expanded slot does not pull the next one closer.
        pos += childSize * scale + spacing_;
    }
}

}  // namespace Engine
