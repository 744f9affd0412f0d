/*
 * Holds the shape of a stroked line; each setter asks for a redraw without comparing old and new
 * values.
 */
#include "engine/ui/PolylineGraphic.hpp"

#include <algorithm>

namespace Engine {

void PolylineGraphic::SetPoints(std::vector<Vector2> points) {
    points_ = std::move(points);
    SetAllDirty();
}

void PolylineGraphic::SetLineWidth(float width) {
    // Negative widths become 0.
    lineWidth_ = std::max(0.f, width);
    SetAllDirty();
}

void PolylineGraphic::SetClosed(bool closed) {
    closed_ = closed;
    SetAllDirty();
}

}  // namespace Engine
