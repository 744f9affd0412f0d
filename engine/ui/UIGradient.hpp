#pragma once
// A two-colour gradient laid over a graphic: the graphic's drawn colour is multiplied by a
// blend that runs from m_color1 to m_color2 along the direction m_angle (degrees,
// counter-clockwise from the positive x axis; 0 runs left to right, 90 bottom to top).
// Screens write the fields directly; a SetDirty beside it makes the changes show at once.
#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"

namespace Engine {

class UIGradient : public Component {
public:
    Color m_color1 = Color::White();
    Color m_color2 = Color::White();
    float m_angle = 0;
    // When set, the direction is taken in a unit square stretched over the rectangle, so a
    // 45-degree gradient runs corner to corner whatever the rectangle's proportions.
    bool m_ignoreRatio = true;

    // The blend at a point of `rect` (in the rectangle's own space).
    Color ColorAt(const Rect& rect, Vector2 point) const;
};

}  // namespace Engine
