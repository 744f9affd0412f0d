#pragma once
// Where a draw operation can leave paint on the picture, and where it paints every pixel
// opaquely, in whole device pixels. The renderer uses them to leave out what a later opaque
// rectangle hides entirely (a module's background over the main menu, a window over a list).
#include <optional>
#include <vector>

#include "engine/render/DrawList.hpp"

namespace Engine {

struct PixelRect {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // [x0, x1) x [y0, y1)
    bool Empty() const { return x1 <= x0 || y1 <= y0; }
    bool Contains(const PixelRect& r) const { return r.Empty() || (r.x0 >= x0 && r.y0 >= y0 && r.x1 <= x1 && r.y1 <= y1); }
    PixelRect Union(const PixelRect& r) const;
    PixelRect Intersect(const PixelRect& r) const;
    long long Area() const { return Empty() ? 0 : static_cast<long long>(x1 - x0) * (y1 - y0); }
    bool operator==(const PixelRect&) const = default;
};

class DrawBounds {
public:
    // Every pixel the operation may touch (antialiased edges and text overhang included);
    // nothing for group markers.
    static std::optional<PixelRect> Of(const DrawOp& op);
    // Whether the operation's clip changes any pixel it paints: false when everything it may
    // touch lies in pixels the clip covers whole (a map pin well inside the map), so painting
    // it unclipped gives the same picture without the cost of a clip.
    static bool ClipMatters(const DrawOp& op);
    // The pixels an operation covers with full opacity: an untransformed, unrotated solid
    // rectangle of alpha 1 (its whole inner pixels); nothing for anything else.
    static std::optional<PixelRect> OpaqueCover(const DrawOp& op);
    // One frame's list looked at once: each operation's bounds, each group's start and end
    // and what it holds, and which operations can be left out because later opaque
    // rectangles (outside any group) hide them entirely (a group goes as a whole when all of
    // it is hidden).
    struct Analysis {
        std::vector<std::optional<PixelRect>> bounds;  // none for group markers
        std::vector<std::size_t> partner;              // a group marker's other end (size when none)
        std::vector<PixelRect> groupBounds;            // at both markers of a group
        std::vector<bool> hidden;
    };
    static Analysis Analyse(const std::vector<DrawOp>& ops);

private:
    // Of without the operation's clip.
    static std::optional<PixelRect> Unclipped(const DrawOp& op);
};

}  // namespace Engine
