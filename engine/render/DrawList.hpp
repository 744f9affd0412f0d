#pragma once
// What one frame draws, in order: the 3D faces seen by the cameras, then every canvas
// graphic, with the canvas-group layers they sit in. The renderer collects it from the scene
// and paints it; its hash tells whether the next frame would look any different.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.hpp"

namespace Engine {

class Text;
class Texture;

// A 2D affine map as cairo keeps it: x' = xx*x + xy*y + x0, y' = yx*x + yy*y + y0.
struct Affine {
    double xx = 1, yx = 0, xy = 0, yy = 1, x0 = 0, y0 = 0;
    bool operator==(const Affine&) const = default;
};

struct DrawOp {
    enum class Kind { Rect, Image, RawImage, Text, BeginGroup, EndGroup, Face, Polyline };
    enum class ImageType { Simple, Sliced, Tiled, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };

    Kind kind = Kind::Rect;

    // Placement of a canvas item: device pixels from the item's own frame, whose origin is
    // the top-left corner of its rectangle with y down; `size` is the rectangle's size.
    Affine transform;
    Vector2 size;
    // Clip of a scroll viewport, in device pixels.
    bool clipped = false;
    Rect clip;

    // Tint (colour x renderer colour; canvas-group alpha is a group of its own).
    Color color = Color::White();
    // Gradient corners (tint included): top-left, top-right, bottom-right, bottom-left.
    bool gradient = false;
    Color corners[4];

    // Picture: the texture and the part shown, in texture pixels with rows top-down.
    std::shared_ptr<Texture> texture;
    std::uint64_t textureVersion = 0;
    Rect source;
    ImageType imageType = ImageType::Simple;
    // Sliced borders: in source pixels and in the item's own units (left, bottom, right, top).
    float borderPixels[4] = {0, 0, 0, 0};
    float borderUnits[4] = {0, 0, 0, 0};
    FillMethod fillMethod = FillMethod::Radial360;
    float fillAmount = 1;
    int fillOrigin = 0;
    bool fillClockwise = true;

    // Text: the component (valid while the frame is painted) and what its look depends on.
    const Text* text = nullptr;
    std::string textKey;
    Vector2 textOrigin;  // top-left of the laid-out text in the item's frame
    bool textClipped = false;

    // Group: the alpha its contents are painted with.
    float alpha = 1;

    // 3D face: a convex polygon in device pixels, optionally textured (one texture point per
    // corner, in texture pixels with rows top-down), tinted by `color` and lit by `shade`.
    std::vector<Vector2> points;
    std::vector<Vector2> texturePoints;
    float shade = 1;

    // Polyline: `points` in the item's frame, stroked `lineWidth` wide in its units.
    float lineWidth = 0;
    bool closedLine = false;
};

class DrawList {
public:
    void Clear() { ops_.clear(); }
    DrawOp& Add(DrawOp::Kind kind);
    const std::vector<DrawOp>& Ops() const { return ops_; }
    std::size_t Size() const { return ops_.size(); }

    // A hash of everything that decides one operation's look (texture contents through their
    // versions).
    static std::uint64_t OpHash(const DrawOp& op);
    // The list's hash from its operations' OpHash values, in order.
    static std::uint64_t Hash(const std::vector<std::uint64_t>& opHashes);

private:
    std::vector<DrawOp> ops_;
};

}  // namespace Engine
