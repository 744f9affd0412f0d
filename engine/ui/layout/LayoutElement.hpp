#pragma once
// Sizes set by hand for the layout: minimum, preferred and flexible width and height
// (-1 = no opinion), a priority over other layout elements of the object, and a flag that
// takes the object out of its parent group's layout.
#include "engine/core/Component.hpp"
#include "engine/ui/layout/ILayoutElement.hpp"

namespace Engine {

class LayoutElement : public Component, public ILayoutElement, public ILayoutIgnorer {
public:
    bool IgnoreLayout() const override { return ignoreLayout_; }
    void SetIgnoreLayout(bool value);
    float MinWidth() const override { return minWidth_; }
    void SetMinWidth(float value);
    float MinHeight() const override { return minHeight_; }
    void SetMinHeight(float value);
    float PreferredWidth() const override { return preferredWidth_; }
    void SetPreferredWidth(float value);
    float PreferredHeight() const override { return preferredHeight_; }
    void SetPreferredHeight(float value);
    float FlexibleWidth() const override { return flexibleWidth_; }
    void SetFlexibleWidth(float value);
    float FlexibleHeight() const override { return flexibleHeight_; }
    void SetFlexibleHeight(float value);
    int LayoutPriority() const override { return layoutPriority_; }
    void SetLayoutPriority(int value);

    void OnEnable() override;
    void OnDisable() override;

private:
    void SetDirty();

    bool ignoreLayout_ = false;
    float minWidth_ = -1, minHeight_ = -1;
    float preferredWidth_ = -1, preferredHeight_ = -1;
    float flexibleWidth_ = -1, flexibleHeight_ = -1;
    int layoutPriority_ = 1;
};

}  // namespace Engine
