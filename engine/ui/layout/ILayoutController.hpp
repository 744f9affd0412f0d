#pragma once
// A component that sets rectangles in the layout pass: groups set their children's, self
// controllers (size fitters) their own. Widths are set for the whole tree before heights.
namespace Engine {

class ILayoutController {
public:
    virtual ~ILayoutController() = default;
    virtual void SetLayoutHorizontal() = 0;
    virtual void SetLayoutVertical() = 0;
};

// Sets its children's rectangles; a layout root is the topmost of a chain of groups.
class ILayoutGroup : public ILayoutController {};

// Sets its own rectangle; runs before the groups on the same object.
class ILayoutSelfController : public ILayoutController {};

}  // namespace Engine
