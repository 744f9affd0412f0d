#pragma once
// What a component tells the layout about the size its rectangle wants. Values below zero
// mean "no opinion"; among the components of one object the highest layout priority with an
// opinion wins, and equal priorities take the largest value.
namespace Engine {

class ILayoutElement {
public:
    virtual ~ILayoutElement() = default;
    // Called bottom-up before the sizes are read: horizontal first, vertical after the widths
    // have been set, so heights may depend on widths (wrapped text).
    virtual void CalculateLayoutInputHorizontal() {}
    virtual void CalculateLayoutInputVertical() {}
    virtual float MinWidth() const = 0;
    virtual float PreferredWidth() const = 0;
    virtual float FlexibleWidth() const = 0;
    virtual float MinHeight() const = 0;
    virtual float PreferredHeight() const = 0;
    virtual float FlexibleHeight() const = 0;
    virtual int LayoutPriority() const = 0;
};

// A child that layout groups leave out (and leave alone) while IgnoreLayout is true.
class ILayoutIgnorer {
public:
    virtual ~ILayoutIgnorer() = default;
    virtual bool IgnoreLayout() const = 0;
};

}  // namespace Engine
