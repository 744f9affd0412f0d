/*
 * Checks a scroll view under drags, wheel steps, a scrollbar and direct position calls, largely by
 * reading the content's offset. MakeScrollView builds a viewport with content pinned to its top
 * left corner, and MakeList wraps it as a vertical list that records position changes. The offset
 * y is 0 at the top and grows as the content moves up, to content height minus viewport height at
 * the end, while the normalised position runs the other way, from 1 to 0. Springing back and
 * coasting take time, so those tests step the driver after the release.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Time.hpp"
#include "engine/input/InputFixture.hpp"
#include "engine/ui/RectMask2D.hpp"
#include "engine/ui/widgets/Button.hpp"
#include "engine/ui/widgets/ScrollRect.hpp"
#include "engine/ui/widgets/Scrollbar.hpp"

using namespace Engine;

namespace {

class ScrollRectTest : public Testing::InputFixture {
protected:
    // A 400 x 600 viewport at (100, 100) with content pinned to its top edge.
    ScrollRect* MakeScrollView(const std::string& name, SceneObject* parent, Rect area, Vector2 contentSize,
                               bool horizontal, bool vertical) {
        Image* viewport = PlaceImage(name, parent, area);
        viewport->Object()->AddComponent<RectMask2D>();
        auto* scroll = viewport->Object()->AddComponent<ScrollRect>();
        RectTransform* content = RectTransform::Create(name + " Content", viewport->Object());
        content->SetAnchors({0, 1}, {0, 1});
        content->SetPivot({0, 1});
        content->SetSizeDelta(contentSize);
        // With anchors and pivot both at the top left, offset 0 means that the top edges meet and
        // nothing is scrolled.
        content->SetAnchoredPosition({0, 0});
        scroll->SetContent(content);
        scroll->SetHorizontal(horizontal);
        scroll->SetVertical(vertical);
        return scroll;
    }
    ScrollRect* MakeList(float contentHeight = 2400) {
        ScrollRect* s = MakeScrollView("List", CanvasObject(), {100, 100, 400, 600}, {400, contentHeight}, false, true);
        s->onValueChanged.AddListener([this](Vector2 p) { positions.push_back(p); });
        // Whatever the first frame reports is dropped below, so that tests see only the changes
        // they cause.
        driver->Step(1);
        positions.clear();
        return s;
    }
    // For the default list of 2400 in a view of 600 this runs from 0 at the top to 1800 at the
    // end; values outside that range are overscroll.
    float ContentY(ScrollRect* s) const { return s->Content()->AnchoredPosition().y; }
    std::vector<Vector2> positions;
};

TEST_F(ScrollRectTest, NormalisedPositionReadsAndWritesTheContentOffset) {
    ScrollRect* list = MakeList();
    EXPECT_FLOAT_EQ(list->VerticalNormalizedPosition(), 1.f);  // at the top
    EXPECT_FLOAT_EQ(list->HorizontalNormalizedPosition(), 0.f);  // fits: nothing to scroll

    struct Case {
        // The offset is (1 - normalised) * 1800, since 2400 - 600 is hidden: 0.25 gives 0.75 *
        // 1800 = 1350.
        float normalised, contentY;
    } cases[] = {{0, 1800}, {0.5f, 900}, {1, 0}, {0.25f, 1350}};
    for (const Case& c : cases) {
        list->SetVerticalNormalizedPosition(c.normalised);
        EXPECT_FLOAT_EQ(ContentY(list), c.contentY) << c.normalised;
        EXPECT_NEAR(list->VerticalNormalizedPosition(), c.normalised, 1e-5f);
    }
    // Four positions were set without a frame in between, so the single report carries the last
    // one, 0.25.
    driver->Step(1);
    ASSERT_EQ(positions.size(), 1u) << "one change reported per frame that moved";
    EXPECT_NEAR(positions[0].y, 0.25f, 1e-5f);
    driver->Step(3);
    EXPECT_EQ(positions.size(), 1u) << "a resting view reports nothing";
}

TEST_F(ScrollRectTest, ContentShorterThanTheViewportStaysPut) {
    ScrollRect* list = MakeList(300);
    // Nothing is hidden either way: it reads as the end of the list, so a pager asks for more.
    EXPECT_FLOAT_EQ(list->VerticalNormalizedPosition(), 0.f);
    // With no hidden length to travel, setting a position leaves the content where it is.
    list->SetVerticalNormalizedPosition(0);
    EXPECT_FLOAT_EQ(ContentY(list), 0);
}

TEST_F(ScrollRectTest, ShortContentPulledPastItsEndReadsBelowZero) {
    // A pager waits for a reading below 0; a list shorter than its view must give one too.
    struct Case {
        const char* what;
        float contentHeight;
    } cases[] = {{"shorter than the view", 300}, {"longer than the view", 2400}};
    for (const Case& c : cases) {
        ScrollRect* list = MakeList(c.contentHeight);
        // Starts both lists at their end, so that pulling further is overscroll at once.
        list->SetVerticalNormalizedPosition(0);
        driver->Step(1);
        // Drops the report of the jump to the end and leaves just those of the drag.
        positions.clear();
        input->DragWithoutRelease({300, 300}, {300, 500}, 4);  // pull the bottom up
        ASSERT_FALSE(positions.empty()) << c.what;
        EXPECT_LT(positions.back().y, -0.01f) << c.what;
        input->PointerUp({300, 500});
        // Gives the elastic return time to finish, so that the wheel step below starts from a
        // resting view.
        driver->RunFor(1);
        EXPECT_NEAR(list->VerticalNormalizedPosition(), 0.f, 1e-4f) << c.what << ": back at its end";

        positions.clear();
        input->Wheel({300, 300}, -1);  // one step down
        ASSERT_FALSE(positions.empty()) << c.what;
        EXPECT_LT(positions.front().y, 0.f) << c.what << ": the wheel pulls it past the end too";
        driver->RunFor(1);
        EXPECT_NEAR(list->VerticalNormalizedPosition(), 0.f, 1e-4f) << c.what << ": and it springs back";
        // The next list is placed on the same spot, so this one must be gone before the next
        // round's input.
        Destroy(list->Object());
        driver->Step(1);
    }

    ScrollRect* list = MakeList(300);
    input->DragWithoutRelease({300, 500}, {300, 300}, 4);  // the top pulled down
    EXPECT_FLOAT_EQ(list->VerticalNormalizedPosition(), 1.f) << "past the start it reads the start";
    input->PointerUp({300, 300});
}

TEST_F(ScrollRectTest, TheWheelPastTheEndStretchesLessWithEveryStepAndNeverAViewAway) {
    ScrollRect* list = MakeList(2400);
    EXPECT_FLOAT_EQ(list->ScrollSensitivity(), ScrollRect::DEFAULT_WHEEL_STEP) << "a mouse step moves the list";
    list->SetScrollSensitivity(100);
    list->SetVerticalNormalizedPosition(0);
    PointerEventData wheel;
    wheel.scrollDelta = {0, -1};
    // Steps faster than the frames: nothing springs back in between.
    std::vector<float> stretches;
    for (int step = 0; step < 40; ++step) {
        list->OnScroll(wheel);
        stretches.push_back(ContentY(list) - 1800);
    }
    // A step of 100 px gives 600 * (1 - 1 / 1.0917), about 50.4 px of stretch, so roughly half of
    // the first step shows.
    EXPECT_NEAR(stretches[0], 600 * (1 - 1 / (100 * 0.55f / 600 + 1)), 0.05f) << "the drag's rubber band";
    for (std::size_t i = 1; i < stretches.size(); ++i) {
        EXPECT_GT(stretches[i], stretches[i - 1]) << i;
        // Each gain must be smaller than the one before, within 0.01 for rounding. For i = 1 the
        // gain before is the first stretch itself, measured from 0.
        EXPECT_LT(stretches[i] - stretches[i - 1], stretches[i - 1] - (i > 1 ? stretches[i - 2] : 0.f) + 0.01f) << i;
    }
    // The curve nears the 600 px height of the view without reaching it, however many steps
    // follow.
    EXPECT_LT(stretches.back(), 600.f);
    // Inside the limits a step is a plain step, up to the limit.
    list->SetVerticalNormalizedPosition(0);
    wheel.scrollDelta = {0, 1};
    // One step up from the end is 1800 - 100 = 1700, with no rubber band applied.
    list->OnScroll(wheel);
    EXPECT_FLOAT_EQ(ContentY(list), 1700);
    // The offset holds for a second, so a wheel step leaves no speed behind.
    driver->RunFor(1);
    EXPECT_FLOAT_EQ(ContentY(list), 1700);
}

TEST_F(ScrollRectTest, AWheelAcrossASidewaysCarouselScrollsTheListAroundIt) {
    ScrollRect* outer = MakeScrollView("Outer", CanvasObject(), {0, 0, 1080, 1000}, {1080, 5000}, false, true);
    ScrollRect* carousel =
        MakeScrollView("Carousel", outer->Content()->Object(), {0, 4600, 1080, 400}, {3240, 400}, true, false);
    driver->Step(1);
    // The carousel fills the top 400 of the 5000 high content, so on screen it covers y 600 to
    // 1000 and a wheel at y = 800 lands on it.
    input->Wheel({540, 800}, -2);
    EXPECT_FLOAT_EQ(outer->Content()->AnchoredPosition().y, 2 * ScrollRect::DEFAULT_WHEEL_STEP);
    EXPECT_FLOAT_EQ(carousel->Content()->AnchoredPosition().x, 0);
    // Alone, the carousel takes the wheel itself.
    ScrollRect* alone = MakeScrollView("Alone", CanvasObject(), {0, 1200, 1080, 400}, {3240, 400}, true, false);
    driver->Step(1);
    // With nothing vertical to scroll, the wheel's vertical steps move the content sideways. A
    // positive step shifts it left, hence the minus in the expected offset.
    input->Wheel({540, 1400}, 2);
    EXPECT_FLOAT_EQ(alone->Content()->AnchoredPosition().x, -2 * ScrollRect::DEFAULT_WHEEL_STEP);
}

TEST_F(ScrollRectTest, DragMovesTheContentWithThePointer) {
    ScrollRect* list = MakeList();
    list->SetInertia(false);
    // The drag starts once the pointer passed the threshold; from there the content follows it.
    input->Drag({300, 300}, {300, 500}, 4);
    // The pointer makes four moves of 50. The first is spent on passing the threshold, and the
    // other three move the content by 150.
    EXPECT_FLOAT_EQ(ContentY(list), 150);
    driver->Step(5);
    EXPECT_FLOAT_EQ(ContentY(list), 150) << "without inertia it stops when released";
    EXPECT_FALSE(positions.empty());
}

TEST_F(ScrollRectTest, OverscrollStretchesElasticallyAndSpringsBack) {
    ScrollRect* list = MakeList();
    input->DragWithoutRelease({300, 500}, {300, 300}, 4);  // pull the top down by 150
    float stretched = ContentY(list);
    // The same rubber band as for the wheel, with the 150 px left after the threshold: 600 * (1 -
    // 1 / 1.1375) is about 72.5 px. It is negative because the content hangs below the top of the
    // view.
    float expected = -(1 - 1 / (150 * 0.55f / 600 + 1)) * 600;
    EXPECT_NEAR(stretched, expected, 0.01f) << "the content lags behind the finger";

    input->PointerUp({300, 300});
    float previous = ContentY(list);
    for (int frame = 0; frame < 60; ++frame) {  // one second
        driver->Step(1);
        float y = ContentY(list);
        EXPECT_GE(y, previous) << "returns without bouncing, frame " << frame;
        EXPECT_LE(y, 0.f) << "never overshoots the top, frame " << frame;
        // Frame 29 is the thirtieth step, half a second at 60 steps a second.
        if (frame == 29) {
            EXPECT_GT(y, -0.5f) << "back within half a pixel after half a second";
        }
        previous = y;
    }
    // The last report must show the resting place, so reporting has to go on until the spring has
    // settled.
    EXPECT_NEAR(positions.back().y, 1.f, 1e-4f);
}

TEST_F(ScrollRectTest, ClampedMovementNeverPassesTheLimits) {
    ScrollRect* list = MakeList();
    // The pull is the one from the elastic test, but now the limit holds and the content does not
    // stretch.
    list->SetMovementType(ScrollRect::MovementType::Clamped);
    input->Drag({300, 500}, {300, 300}, 4);
    EXPECT_FLOAT_EQ(ContentY(list), 0);
}

TEST_F(ScrollRectTest, ReleasedWithSpeedItCoastsAndSlowsByTheDecelerationRate) {
    // Long enough that coasting does not meet the end, where the elastic return would spoil the
    // measured speed.
    ScrollRect* list = MakeList(100000);
    input->DragWithoutRelease({300, 200}, {300, 600}, 4);  // 100 px a frame
    input->PointerUp({300, 600});
    float releasedAt = ContentY(list);
    // 100 px a frame at 60 frames a second is 6000 px a second; the check asks for far less, so it
    // does not depend on exactly how the speed is measured.
    float v0 = list->Velocity().y;
    EXPECT_GT(v0, 1000.f);
    driver->Step(60);  // one second
    EXPECT_GT(ContentY(list), releasedAt + 100);
    // The deceleration rate is the share of the speed left after one second, so the ratio after 60
    // frames must match it.
    EXPECT_NEAR(list->Velocity().y / v0, list->DecelerationRate(), 0.01f);
    // It keeps slowing until it rests.
    driver->RunFor(10);
    // Exactly zero, not merely small: slowing by a factor alone would leave a remainder, so low
    // speeds have to be cut to a stop.
    EXPECT_EQ(list->Velocity().y, 0.f);
    float rest = ContentY(list);
    driver->Step(5);
    EXPECT_EQ(ContentY(list), rest);
}

TEST_F(ScrollRectTest, InertiaRunsOnRealTimeWhenTheGameIsPaused) {
    ScrollRect* list = MakeList(100000);
    // A zero scale stops scaled time, so movement after the release shows that coasting runs on
    // unscaled time.
    Time::SetTimeScale(0);
    input->Drag({300, 200}, {300, 600}, 4);
    float releasedAt = ContentY(list);
    driver->Step(10);
    EXPECT_GT(ContentY(list), releasedAt);
}

TEST_F(ScrollRectTest, WheelScrollsBySensitivityPerStep) {
    ScrollRect* list = MakeList();
    list->SetScrollSensitivity(40);
    input->Scroll({300, 300}, {0, -3});  // three steps down
    // Three steps of 40 move the content up by 120, and the one step back below gives 80.
    EXPECT_FLOAT_EQ(ContentY(list), 120);
    input->Scroll({300, 300}, {0, 1});
    EXPECT_FLOAT_EQ(ContentY(list), 80);
}

TEST_F(ScrollRectTest, ScrollbarFollowsTheContentAndMovesIt) {
    ScrollRect* list = MakeList();
    Image* track = PlaceImage("Bar", CanvasObject(), {510, 100, 20, 600});
    auto* bar = track->Object()->AddComponent<Scrollbar>();
    bar->SetDirection(Scrollbar::Direction::BottomToTop);
    RectTransform* handle = Place("Handle", track->Object(), {0, 0, 20, 20});
    // With no size of its own, the handle gets its extent from its anchors alone.
    handle->SetSizeDelta({0, 0});
    handle->SetAnchoredPosition({0, 0});
    bar->SetHandleRect(handle);
    list->SetVerticalScrollbar(bar);
    list->SetVerticalNormalizedPosition(0.5f);
    driver->Step(1);
    EXPECT_FLOAT_EQ(bar->Value(), 0.5f);
    EXPECT_FLOAT_EQ(bar->Size(), 0.25f);  // 600 of 2400 visible
    // The link works in the other direction too: 0 is the bottom end, so the content goes to 2400
    // - 600 = 1800.
    bar->SetValue(0);
    EXPECT_FLOAT_EQ(ContentY(list), 1800);
}

TEST_F(ScrollRectTest, ButtonInTheListClicksOnATapButNotWhenTheListIsDragged) {
    ScrollRect* list = MakeList();
    list->SetInertia(false);
    Image* row = PlaceImage("Row", list->Content()->Object(), {0, 2300, 400, 100});  // the first row
    auto* button = row->Object()->AddComponent<Button>();
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    // Read while the list is at the top; the row moves with the content once the list is dragged.
    Vector2 centre = InputInjector::CentreOf(row->Object());

    // This movement stays under the drag threshold, so the release still counts as a click.
    input->Drag(centre, centre + Vector2(3, 5), 2);  // a shaky tap
    EXPECT_EQ(clicks, 1);
    // Once the list takes the drag, the release no longer clicks, although the row has moved along
    // with the pointer.
    input->Drag(centre, centre + Vector2(0, 200), 4);
    EXPECT_EQ(clicks, 1);
    EXPECT_FLOAT_EQ(ContentY(list), 150);
}

TEST_F(ScrollRectTest, NestedListHandsSidewaysDragsToTheOuterCarousel) {
    ScrollRect* carousel =
        MakeScrollView("Carousel", CanvasObject(), {0, 0, 1080, 1000}, {3240, 1000}, true, false);
    carousel->SetInertia(false);
    ScrollRect* inner =
        MakeScrollView("Inner", carousel->Content()->Object(), {0, 0, 1080, 1000}, {1080, 5000}, false, true);
    inner->SetInertia(false);
    driver->Step(1);

    // Sideways: the inner list cannot move that way, so the carousel takes the whole drag.
    input->DragWithoutRelease({800, 500}, {400, 520}, 4);
    // Read before the release, while the pointer data still names the object that holds the drag.
    EXPECT_EQ(events->Pointer().pointerDrag.Get(), carousel->Object());
    input->PointerMove({300, 520});
    input->PointerUp({300, 520});
    // The pointer went 500 to the left in all; less the first move of 100, which started the drag,
    // 400 remains.
    EXPECT_FLOAT_EQ(carousel->Content()->AnchoredPosition().x, -400);
    EXPECT_FLOAT_EQ(ContentY(inner), 0);
    EXPECT_FALSE(carousel->IsDragging());

    // Up and down: the inner list keeps it.
    float carouselX = carousel->Content()->AnchoredPosition().x;
    // Four moves of 100, the first spent on the threshold, give 300 of travel. The 10 of sideways
    // drift must not reach the carousel.
    input->Drag({500, 300}, {510, 700}, 4);
    EXPECT_FLOAT_EQ(ContentY(inner), 300);
    EXPECT_FLOAT_EQ(carousel->Content()->AnchoredPosition().x, carouselX);

    // With hand-over off, the inner list swallows sideways drags as before.
    carousel->SetHorizontalNormalizedPosition(0);
    carouselX = carousel->Content()->AnchoredPosition().x;
    inner->SetPassCrossAxisDragsToParent(false);
    // The same sideways drag as at the start of the test, but now it stays with the inner list,
    // which cannot move that way, so the carousel keeps its offset.
    input->Drag({800, 500}, {400, 520}, 4);
    EXPECT_FLOAT_EQ(carousel->Content()->AnchoredPosition().x, carouselX);
}

}  // namespace
