#include <gtest/gtest.h>

#include "engine/render/DrawBounds.hpp"

using namespace Engine;

namespace {

// A rectangle at device position (x, y) of size (w, h), clipped to `clip` when given.
DrawOp RectAt(float x, float y, float w, float h, std::optional<Rect> clip) {
    DrawOp op;
    op.kind = DrawOp::Kind::Rect;
    op.transform.x0 = x;
    op.transform.y0 = y;
    op.size = {w, h};
    if (clip) {
        op.clipped = true;
        op.clip = *clip;
    }
    return op;
}

// A clip may be left out only where it changes no pixel the operation can touch, its
// antialiased edge included.
TEST(DrawBoundsTest, AClipMattersUnlessEverythingPaintedLiesInPixelsItCoversWhole) {
    struct Case {
        const char* name;
        DrawOp op;
        bool matters;
    };
    const Case cases[] = {
        {"no clip", RectAt(10, 10, 10, 10, std::nullopt), false},
        {"well inside", RectAt(10, 10, 10, 10, Rect{0, 0, 100, 100}), false},
        {"on the clip's edge", RectAt(0, 10, 10, 10, Rect{0, 0, 100, 100}), true},
        {"across the clip's edge", RectAt(90, 10, 20, 10, Rect{0, 0, 100, 100}), true},
        {"outside", RectAt(200, 10, 10, 10, Rect{0, 0, 100, 100}), true},
        {"inside a clip ending within a pixel", RectAt(10, 10, 10, 10, Rect{0, 0, 21.5f, 100}), false},
        {"reaching into the clip's partly covered pixel", RectAt(10, 10, 10.8f, 10, Rect{0, 0, 21.5f, 100}), true},
        {"an empty clip", RectAt(10, 10, 10, 10, Rect{15, 15, 0, 0}), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DrawBounds::ClipMatters(c.op), c.matters);
    }
}

}  // namespace
