/*
 * Exercises the helpers that sit around a scroll view: reporting which members overlap a viewport,
 * choosing between a swipe and a scroll, growing a gradient at a limit and snapping the content
 * position. The fixture's MakeScrollView supplies a common viewport and content, and Pointer
 * builds the drag events, so the tests can call the handlers directly and record the raised events
 * in vectors or counters. The visibility, swipe and gradient checks read their results straight
 * after the call, while the snapping tests must step the driver, because the snap is applied
 * during a frame.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/input/InputFixture.hpp"
#include "engine/ui/widgets/ScrollRect.hpp"
#include "framework/controls/RectSwipeControl.hpp"
#include "framework/controls/ScrollLimitGradientControl.hpp"
#include "framework/controls/ScrollRectManuallyMarkDirty.hpp"
#include "framework/controls/ScrollViewVisibleMemberControl.hpp"

using Engine::Rect;
using Engine::RectTransform;
using Engine::Vector2;
using Orvalis::UI::Controls::RectSwipeControl;
using Orvalis::UI::Controls::ScrollViewVisibleMemberControl;
using Orvalis::UI::Controls::SwipeControlType;

namespace {

class ScrollHelpersTest : public Testing::InputFixture {
protected:
    // A 400 x 600 viewport at (100, 100) with 2400 units of content pinned to its top.
    Engine::ScrollRect* MakeScrollView() {
        Engine::Image* viewport = PlaceImage("Viewport", CanvasObject(), {100, 100, 400, 600});
        auto* scroll = viewport->Object()->AddComponent<Engine::ScrollRect>();
        content = RectTransform::Create("Content", viewport->Object());
        // Anchor and pivot both sit at the top left, so the anchored y is the distance the
        // content's upper edge lies above the viewport's: 0 at rest, positive once scrolled down.
        content->SetAnchors({0, 1}, {0, 1});
        content->SetPivot({0, 1});
        content->SetSizeDelta({400, 2400});
        scroll->SetContent(content);
        scroll->SetHorizontal(false);
        scroll->SetInertia(false);
        return scroll;
    }

    RectTransform* content = nullptr;
};

// Derives the press point from the movement, so the event looks like a drag that has just begun:
// position (300, 300) with delta (1, 8) was pressed at (299, 292).
Engine::PointerEventData Pointer(Vector2 position, Vector2 delta = {}) {
    Engine::PointerEventData e;
    e.position = position;
    e.pressPosition = position - delta;
    e.delta = delta;
    return e;
}

}  // namespace

TEST_F(ScrollHelpersTest, MembersAreVisibleOnlyWhenTheyOverlapTheViewportStrictly) {

    RectTransform* viewport = Place("Viewport", CanvasObject(), {100, 100, 400, 600});  // y 100 .. 700
    auto* control = MakeObject("Visibility")->AddComponent<ScrollViewVisibleMemberControl>();
    control->viewportRectTransform = viewport;
    struct Case {
        const char* name;
        float bottom, height;
        bool visible;
    };
    // Both edges are compared strictly: a top at 0 + 100 = 100 merely touches the viewport's
    // bottom, while 0 + 101 = 101 overlaps by one unit. The 0..900 member covers 100..700 with
    // neither of its edges inside, so testing for an edge within the viewport would miss it.
    const Case cases[] = {
        {"touches the bottom edge", 0, 100, false},  // its top equals the viewport's bottom
        {"touches the top edge", 700, 100, false},   // its bottom equals the viewport's top
        {"just inside the bottom", 0, 101, true},
        {"inside", 300, 100, true},
        {"taller than the viewport", 0, 900, true},
        {"above", 800, 50, false},
    };
    std::vector<RectTransform*> members;
    for (const auto& c : cases) members.push_back(Place(c.name, CanvasObject(), {120, c.bottom, 50, c.height}));
    std::vector<std::string> shown, hidden;
    control->OnMemberShown.AddListener([&](RectTransform* r) { shown.push_back(r->Object()->Name()); });
    control->OnMemberHidden.AddListener([&](RectTransform* r) { hidden.push_back(r->Object()->Name()); });

    // The listeners must be added first, since Initialize itself raises OnMemberShown for the
    // members in view, in the order of the vector.
    control->Initialize(members);
    std::vector<std::string> expected;
    for (const auto& c : cases)
        if (c.visible) expected.push_back(c.name);
    EXPECT_EQ(shown, expected);
    EXPECT_TRUE(hidden.empty());

    // Moving "inside" out and "above" in: one hidden, one shown, nothing repeated.
    members[3]->SetAnchoredPosition({120, 1000});
    members[5]->SetAnchoredPosition({120, 400});
    shown.clear();
    control->OnScrollRectChanged({});
    EXPECT_EQ(shown, std::vector<std::string>{"above"});
    EXPECT_EQ(hidden, std::vector<std::string>{"inside"});

    // A new Initialize forgets the visible set without hiding anyone, and shows them again.
    shown.clear();
    hidden.clear();
    control->Initialize(members);
    EXPECT_EQ(shown, (std::vector<std::string>{"just inside the bottom", "taller than the viewport", "above"}));
    EXPECT_TRUE(hidden.empty());
}

TEST_F(ScrollHelpersTest, ADestroyedMemberEndsTheVisibilityPass) {
    RectTransform* viewport = Place("Viewport", CanvasObject(), {100, 100, 400, 600});
    auto* control = MakeObject("Visibility")->AddComponent<ScrollViewVisibleMemberControl>();
    control->viewportRectTransform = viewport;
    std::vector<RectTransform*> members = {Place("A", CanvasObject(), {100, 200, 50, 50}),
                                           Place("B", CanvasObject(), {100, 300, 50, 50}),
                                           Place("C", CanvasObject(), {100, 400, 50, 50})};
    int shown = 0;
    int hidden = 0;
    control->OnMemberShown.AddListener([&](RectTransform*) { ++shown; });
    control->OnMemberHidden.AddListener([&](RectTransform*) { ++hidden; });
    control->Initialize(members);
    EXPECT_EQ(shown, 3);

    // C leaves the viewport while B is gone: the pass stops at B, so C is not reported.
    Engine::DestroyImmediate(members[1]->Object());
    members[2]->SetAnchoredPosition({100, 1400});
    control->OnScrollRectChanged({});
    EXPECT_EQ(hidden, 0);
    // The aborted pass leaves the visible set as it was: it still has entries for B and for C,
    // though C is now out of view.
    EXPECT_EQ(control->VisibleMembers().size(), 3u);
    EXPECT_EQ(control->VisibleMembers()[0].Get(), members[0]);
}

TEST_F(ScrollHelpersTest, SwipeOrScrollIsDecidedByTheFirstMovement) {
    struct Case {
        const char* name;
        SwipeControlType axis;
        Vector2 delta;
        bool withScrollRect;
        bool swipe, scrollTakesOver;
    };
    // The larger component of the first movement decides, and a tie such as (5, 5) counts as a
    // swipe on the horizontal axis. Movement across the axis is handed to the scroll rect if there
    // is one; otherwise neither side reacts.
    const Case cases[] = {
        {"diagonal on horizontal swipes", SwipeControlType::Horizontal, {5, 5}, true, true, false},
        {"along a horizontal axis", SwipeControlType::Horizontal, {8, 1}, true, true, false},
        {"across a horizontal axis", SwipeControlType::Horizontal, {1, 8}, true, false, true},
        {"across without a scroll rect", SwipeControlType::Horizontal, {1, 8}, false, false, false},
        {"across a vertical axis", SwipeControlType::Vertical, {8, 1}, true, false, true},
        {"along a vertical axis", SwipeControlType::Vertical, {1, 8}, false, true, false},
    };
    Engine::ScrollRect* scroll = MakeScrollView();
    driver->Step(1);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto* swipe = MakeObject(c.name)->AddComponent<RectSwipeControl>();
        swipe->_swipeControlType = c.axis;
        if (c.withScrollRect) swipe->_scrollRect = scroll;
        int started = 0;
        std::vector<float> deltas, ended;
        swipe->OnSwipeStarted.AddListener([&] { ++started; });
        swipe->OnSwipeDeltaChanged.AddListener([&](float d) { deltas.push_back(d); });
        swipe->OnSwipeEnded.AddListener([&](float d) { ended.push_back(d); });

        auto begin = Pointer({300, 300}, c.delta);
        swipe->OnBeginDrag(begin);
        EXPECT_EQ(started, c.swipe ? 1 : 0);
        // The handover redirects the event's pointerDrag to the scroll view, so later drag events
        // of the gesture go there instead of to the swipe.
        EXPECT_EQ(begin.pointerDrag.Get() == scroll->Object(), c.scrollTakesOver);
        EXPECT_EQ(scroll->IsDragging(), c.scrollTakesOver);
        if (c.scrollTakesOver) {
            EXPECT_EQ(events->CurrentSelectedObject(), scroll->Object());
            // The scroll view is shared by the cases, so its drag has to end here or the next case
            // would still find it dragging.
            auto end = Pointer({300, 320});
            scroll->OnEndDrag(end);
        }

        auto move = Pointer({330, 290});
        swipe->OnDrag(move);
        auto end = Pointer({340, 280});
        swipe->OnEndDrag(end);
        if (c.swipe) {
            // Distances run from the position at OnBeginDrag, not from the press point or the last
            // event: x gives 330 - 300 = 30 and then 340 - 300 = 40, y gives -10 and then -20.
            float along = c.axis == SwipeControlType::Horizontal ? 30.f : -10.f;
            float last = c.axis == SwipeControlType::Horizontal ? 40.f : -20.f;
            EXPECT_EQ(deltas, std::vector<float>{along});
            EXPECT_EQ(ended, std::vector<float>{last});
        } else {
            EXPECT_TRUE(deltas.empty());
            EXPECT_TRUE(ended.empty());
        }
        EXPECT_FALSE(swipe->Swiping());
    }
}

TEST_F(ScrollHelpersTest, LimitGradientShowsPastTheDeadZoneAndGrowsToItsMaximum) {
    Engine::ScrollRect* scroll = MakeScrollView();
    struct Case {
        bool top;
        float contentTopOffset;  // the content's upper edge offset, negative when pulled down
        bool shown;
        float size;
    };
    // The size is how far the offset goes beyond 20, up to 370: -120 gives 100, and -400 would
    // give 380 but is capped. At exactly -20 the top gradient is shown with size 0.
    const Case cases[] = {
        {true, -10, false, 0}, {true, -20, true, 0}, {true, -120, true, 100}, {true, -400, true, 370},
        {false, 10, false, 0}, {false, 100, true, 80}, {false, 1000, true, 370},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.top ? "top " : "bottom ") + std::to_string(c.contentTopOffset));
        RectTransform* gradientRect = Place("Gradient", CanvasObject(), {100, 600, 400, 100});
        auto* image = gradientRect->Object()->AddComponent<Engine::Image>();
        image->SetEnabled(!c.shown);  // each case starts from the other state
        auto* gradient = MakeObject("Limit")->AddComponent<ScrollLimitGradientControl>();
        gradient->_topLimit = c.top;
        gradient->_scrollRect = scroll;
        gradient->_rectTransform = gradientRect;
        gradient->_image = image;
        // The top gradient grows by its lower edge and the bottom one by its upper edge, so that
        // is the corner to compare; its x must not change, nor its y while hidden.
        Vector2 before = c.top ? gradientRect->OffsetMin() : gradientRect->OffsetMax();

        content->SetAnchoredPosition({0, c.contentTopOffset});
        ASSERT_FLOAT_EQ(content->OffsetMax().y, c.contentTopOffset);
        // Called with no frame in between, so the scroll view gets no chance to pull the content
        // back into bounds first.
        gradient->OnScrollValueChanged({});
        EXPECT_EQ(image->Enabled(), c.shown);
        if (c.shown && c.top) {
            EXPECT_FLOAT_EQ(gradientRect->OffsetMin().y, -c.size);
        }
        if (c.shown && !c.top) {
            EXPECT_FLOAT_EQ(gradientRect->OffsetMax().y, c.size);
        }
        Vector2 after = c.top ? gradientRect->OffsetMin() : gradientRect->OffsetMax();
        EXPECT_FLOAT_EQ(after.x, before.x);
        if (!c.shown) {
            EXPECT_FLOAT_EQ(after.y, before.y);
        }
        Engine::DestroyImmediate(gradient->Object());
        Engine::DestroyImmediate(gradientRect->Object());
    }
}

TEST_F(ScrollHelpersTest, ContentSnapRoundsHalvesToEven) {
    Engine::ScrollRect* scroll = MakeScrollView();
    auto* dirty = scroll->Object()->AddComponent<ScrollRectManuallyMarkDirty>();
    dirty->_useScrollRectContentPositionSnap = true;
    driver->Step(1);
    const float top = content->Position().y;  // an integer: the viewport's upper edge
    struct Case {
        float offset, snapped;
    };
    // Halves go to the even neighbour: 2.5 becomes 2 and 3.5 becomes 4, where rounding away from
    // zero would turn 2.5 into 3. The snap amount keeps its default, which snaps to whole units
    // here.
    const Case cases[] = {{2.5f, 2}, {3.5f, 4}, {10.4f, 10}, {11.6f, 12}};
    for (const auto& c : cases) {
        Engine::Vector3 p = content->Position();
        content->SetPosition({p.x, top + c.offset, p.z});
        driver->Step(1);
        EXPECT_FLOAT_EQ(content->Position().y, top + c.snapped) << c.offset;
    }
}

TEST_F(ScrollHelpersTest, ASnapAmountOfZeroOrLessLeavesPositionsAlone) {
    for (float amount : {0.f, -2.f}) {
        SCOPED_TRACE(amount);
        Engine::ScrollRect* scroll = MakeScrollView();
        auto* dirty = scroll->Object()->AddComponent<ScrollRectManuallyMarkDirty>();
        // Dividing by a zero step would turn the position into NaN or infinity, so the amount must
        // switch both snaps off; with them enabled together, 0.5 has to come through unchanged.
        dirty->_snapAmount = amount;
        dirty->_useScrollRectContentPositionSnap = true;
        dirty->_useVerticalNormalizedPositionSnap = true;
        dirty->_useCanvasForceUpdate = true;
        driver->Step(1);
        scroll->SetVerticalNormalizedPosition(0.5f);
        driver->Step(1);
        EXPECT_FALSE(std::isnan(content->Position().y));
        EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 0.5f, 1e-5f);
        Engine::DestroyImmediate(scroll->Object());
    }
}

TEST_F(ScrollHelpersTest, NormalizedSnapStepsThePosition) {
    Engine::ScrollRect* scroll = MakeScrollView();
    auto* dirty = scroll->Object()->AddComponent<ScrollRectManuallyMarkDirty>();
    dirty->_snapAmount = 4;  // quarters
    dirty->_useVerticalNormalizedPositionSnap = true;
    driver->Step(1);
    // 0.6 * 4 = 2.4 rounds to 2, and 2 / 4 = 0.5.
    scroll->SetVerticalNormalizedPosition(0.6f);
    driver->Step(1);
    EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 0.5f, 1e-5f);
}
