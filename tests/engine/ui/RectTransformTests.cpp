/*
 * Checks how anchors, pivot, offsets, scale and rotation combine into local and world rectangles,
 * and how screen points map back. World coordinates start at the lower-left corner of the screen
 * with y up, and the expected numbers assume the default 1080 x 1920 screen unless a test changes
 * it. Rectangles are read straight after a setter with no driver step, so they have to be current
 * on every read.
 */
#include <gtest/gtest.h>

#include "UIFixture.hpp"

namespace {

using namespace Engine;
using Testing::UIFixture;

class RectTransformTest : public UIFixture {};

// Tighter than the tolerance in the layout tests, because these values come from a few direct
// multiplications and sums.
void ExpectRect(const Rect& actual, const Rect& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
    EXPECT_NEAR(actual.width, expected.width, 1e-3f);
    EXPECT_NEAR(actual.height, expected.height, 1e-3f);
}

TEST_F(RectTransformTest, RootCanvasCoversTheScreenAndFollowsItsSize) {
    ExpectRect(root->WorldRect(), {0, 0, 1080, 1920});
    UISpace::SetScreenSize({720, 1280});
    ExpectRect(root->WorldRect(), {0, 0, 720, 1280});
    // Canvas units shrink with the scale factor: the canvas is narrower in units, same in pixels.
    canvas->SetScaleFactor(2);
    // A scale factor of 2 halves 720 x 1280 to 360 x 640 units. The local rectangle is measured
    // from the pivot in the centre, hence -180 and -320.
    ExpectRect(root->GetRect(), {-180, -320, 360, 640});
    ExpectRect(root->WorldRect(), {0, 0, 720, 1280});
}

TEST_F(RectTransformTest, ScreenSizeBelongsToThePlayerAndRejectsNonsense) {
    // One zero side is enough for the size to be refused: the default stays in force and an error
    // is logged.
    UISpace::SetScreenSize({0, 100});
    EXPECT_EQ(UISpace::ScreenSize(), UISpace::DEFAULT_SCREEN_SIZE);
    EXPECT_TRUE(log.Contains("screen size", LogLevel::Error));
    UISpace::SetScreenSize({500, 900});
    // The old player is destroyed before the next one is created. The 500 x 900 set under it must
    // not carry over.
    player.reset();
    Player next;
    EXPECT_EQ(UISpace::ScreenSize(), UISpace::DEFAULT_SCREEN_SIZE);
}

// Anchors, pivot, position and size against the expected world rectangle on a 1080 x 1920 canvas.
TEST_F(RectTransformTest, AnchorsPivotAndOffsetsPlaceTheRectangle) {
    // Size is the anchor span times the parent's size plus the size delta; the lower-left corner
    // is the anchor point plus position minus pivot times size. For "centred" that is 540 - 50 =
    // 490 and 960 - 25 = 935. For "stretched with inset" the width is 1080 - 40 = 1040 and x = 540
    // - 520 = 20.
    struct Case {
        const char* name;
        Vector2 anchorMin, anchorMax, pivot, position, sizeDelta;
        Rect world;
    };
    const Case cases[] = {
        {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, {490, 935, 100, 50}},
        {"moved", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {10, -20}, {100, 50}, {500, 915, 100, 50}},
        {"top-left pivot", {0, 1}, {0, 1}, {0, 1}, {20, -30}, {200, 100}, {20, 1790, 200, 100}},
        {"bottom-right pivot", {1, 0}, {1, 0}, {1, 0}, {-5, 5}, {100, 100}, {975, 5, 100, 100}},
        {"stretched full", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {0, 0, 1080, 1920}},
        {"stretched with inset", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -100}, {20, 50, 1040, 1820}},
        {"top band", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 200}, {0, 1720, 1080, 200}},
        {"half width", {0, 0}, {0.5f, 1}, {0, 0}, {0, 0}, {0, 0}, {0, 0, 540, 1920}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* rect = RectTransform::Create(c.name, root->Object());
        rect->SetAnchors(c.anchorMin, c.anchorMax);
        rect->SetPivot(c.pivot);
        rect->SetAnchoredPosition(c.position);
        rect->SetSizeDelta(c.sizeDelta);
        ExpectRect(rect->WorldRect(), c.world);
    }
}

TEST_F(RectTransformTest, OffsetsMoveEdgesAndKeepTheOthers) {
    auto* rect = Stretch("Panel", root->Object());
    // Offsets run from the anchor corners to the rectangle's corners, so an inset is positive on
    // the lower-left side and negative on the upper-right.
    rect->SetOffsetMin({10, 20});
    rect->SetOffsetMax({-30, -40});
    ExpectRect(rect->WorldRect(), {10, 20, 1080 - 40, 1920 - 60});
    EXPECT_EQ(rect->OffsetMin(), Vector2(10, 20));
    EXPECT_EQ(rect->OffsetMax(), Vector2(-30, -40));
    // Moving the top edge alone leaves the bottom where it was.
    rect->SetOffsetMax({-30, -140});
    // The top edge is now at 1920 - 140 = 1780 and the bottom still at 20, which leaves a height
    // of 1760.
    ExpectRect(rect->WorldRect(), {10, 20, 1040, 1760});
}

TEST_F(RectTransformTest, StretchedChildFollowsItsParentsSize) {
    auto* parent = Box("Parent", root->Object(), {400, 300});
    auto* child = Stretch("Child", parent->Object());
    // A negative size delta on a stretched rectangle is a margin split between both sides, 10 on
    // each here. The parent spans x from 340 to 740, so the child starts at 350 and is 380 wide.
    child->SetSizeDelta({-20, -20});
    ExpectRect(child->WorldRect(), {350, 820, 380, 280});
    parent->SetSizeDelta({600, 300});
    ExpectRect(child->WorldRect(), {250, 820, 580, 280});
}

TEST_F(RectTransformTest, SizeWithCurrentAnchorsAndInsetFromEdge) {
    auto* rect = Stretch("Band", root->Object());
    // The anchors stay stretched, so the requested 500 is reached through the size delta, and the
    // horizontal axis is not touched.
    rect->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, 500);
    EXPECT_NEAR(rect->GetRect().height, 500, 1e-3f);
    EXPECT_NEAR(rect->GetRect().width, 1080, 1e-3f);

    auto* header = RectTransform::Create("Header", root->Object());
    // Each call fixes one axis, so both are needed to place the header. The top inset gives y =
    // 1920 - 10 - 200 = 1710.
    header->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Top, 10, 200);
    header->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Left, 30, 300);
    ExpectRect(header->WorldRect(), {30, 1920 - 210, 300, 200});
}

TEST_F(RectTransformTest, ScaleAndRotationCarryToChildrenAndCorners) {
    auto* parent = Box("Parent", root->Object(), {200, 100});
    parent->SetLocalScale({2, 2, 1});
    auto* child = Box("Child", parent->Object(), {50, 50}, {25, 0});
    // Child centre: parent centre (540, 960) + 2 x 25 on x; size doubled.
    ExpectRect(child->WorldRect(), {540, 910, 100, 100});
    EXPECT_NEAR(child->Position().x, 590, 1e-3f);

    // The scale goes back to 1 so that the rotation is checked by itself.
    parent->SetLocalScale({1, 1, 1});
    parent->SetLocalRotationZ(90);
    // A quarter turn counter-clockwise takes the child's +x offset to +y.
    Vector3 p = child->Position();
    EXPECT_NEAR(p.x, 540, 1e-3f);
    EXPECT_NEAR(p.y, 985, 1e-3f);
    auto corners = parent->GetWorldCorners();
    // Lower-left corner (-100, -50) turns to (50, -100) about the centre.
    EXPECT_NEAR(corners[0].x, 590, 1e-3f);
    EXPECT_NEAR(corners[0].y, 860, 1e-3f);
    // The world rectangle is the upright box around the turned corners, so 200 x 100 becomes 100 x
    // 200 about the same centre.
    ExpectRect(parent->WorldRect(), {490, 860, 100, 200});
}

TEST_F(RectTransformTest, ScreenPointContainmentHonoursRotationAndZeroScale) {
    auto* bar = Box("Bar", root->Object(), {400, 40});
    // The bar covers x from 340 to 740 and y from 940 to 980. After the quarter turn it covers y
    // from 760 to 1160 instead, so the two test points swap results.
    EXPECT_TRUE(bar->ContainsScreenPoint({700, 960}));
    EXPECT_FALSE(bar->ContainsScreenPoint({540, 1100}));
    bar->SetLocalRotationZ(90);
    EXPECT_FALSE(bar->ContainsScreenPoint({700, 960}));
    EXPECT_TRUE(bar->ContainsScreenPoint({540, 1100}));
    // A rectangle scaled to nothing contains no point and does not divide by zero.
    bar->SetLocalScale({0, 0, 1});
    Vector2 local;
    EXPECT_FALSE(bar->ScreenPointToLocalPoint({540, 960}, local));
    EXPECT_FALSE(bar->ContainsScreenPoint({540, 960}));
}

TEST_F(RectTransformTest, WorldPositionRoundTripsThroughScaledParent) {
    auto* parent = Box("Parent", root->Object(), {300, 300}, {100, 100});
    parent->SetLocalScale({0.5f, 0.5f, 1});
    auto* child = Box("Child", parent->Object(), {10, 10});
    // Setting a world position has to undo the parent's offset and scale to find the anchored
    // position: (700 - 640) / 0.5 = 120 and (1200 - 1060) / 0.5 = 280.
    child->SetPosition({700, 1200, 0});
    EXPECT_NEAR(child->Position().x, 700, 1e-3f);
    EXPECT_NEAR(child->Position().y, 1200, 1e-3f);
    // In the parent's units the offset from its centre (640, 1060) is doubled.
    EXPECT_NEAR(child->AnchoredPosition().x, 120, 1e-3f);
    EXPECT_NEAR(child->AnchoredPosition().y, 280, 1e-3f);
}

TEST_F(RectTransformTest, ObjectWithoutParentRectUsesAnEmptyParent) {
    // Without a parent rectangle the anchors refer to a zero-size area at the origin, so the
    // centred pivot puts the corner at minus half the size.
    auto* loose = RectTransform::Create("Loose");
    loose->SetSizeDelta({10, 20});
    ExpectRect(loose->WorldRect(), {-5, -10, 10, 20});
    EXPECT_EQ(RectTransform::Of(loose->Object()), loose);
}

}  // namespace
