#pragma once
// A graphic that strokes a line through points of its own space, closed or open, in its
// colour: outlines drawn over a map, such as a search radius.
#include <vector>

#include "engine/core/Math.hpp"
#include "engine/ui/Graphic.hpp"

namespace Engine {

class PolylineGraphic : public Graphic {
public:
    // Points in the local space of the graphic's rect transform (y up).
    const std::vector<Vector2>& Points() const { return points_; }
    void SetPoints(std::vector<Vector2> points);
    float LineWidth() const { return lineWidth_; }
    void SetLineWidth(float width);
    bool Closed() const { return closed_; }
    void SetClosed(bool closed);

private:
    std::vector<Vector2> points_;
    float lineWidth_ = 1;
    bool closed_ = true;
};

}  // namespace Engine
