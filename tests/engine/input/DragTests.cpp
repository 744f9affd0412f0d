/*
 * Checks when a press turns into a drag and which objects then get the drag, release and click
 * events. The fixture's input plays a gesture in a given number of moves, the event system routes
 * it, and handlers write entries such as Area:begin into a log whose content and order are
 * compared. The log is held by shared pointer because the test and its components both use it. A
 * handler may also pass its drag on to another object while the gesture runs.
 */
#include <gtest/gtest.h>

#include "engine/input/InputFixture.hpp"
#include "engine/ui/input/EventRouting.hpp"

using namespace Engine;

namespace {

class DragTest : public Testing::InputFixture {
protected:
    std::shared_ptr<std::vector<std::string>> log = std::make_shared<std::vector<std::string>>();
    int Count(const std::string& entry) const { return static_cast<int>(std::count(log->begin(), log->end(), entry)); }
};

TEST_F(DragTest, MovementBelowTheThresholdIsStillAClick) {
    struct Case {
        float distance;
        int threshold;
        bool click;
    } cases[] = {
        {9, EventSystem::DEFAULT_DRAG_THRESHOLD, true},
        {10, EventSystem::DEFAULT_DRAG_THRESHOLD, false},  // the threshold itself starts a drag
        {30, EventSystem::DEFAULT_DRAG_THRESHOLD, false},
        {30, 40, true},
    };
    PlaceImage("Area", CanvasObject(), {0, 0, 500, 500})->Object()->AddComponent<Testing::Recorder>(log);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.distance << " px, threshold " << c.threshold);
        events->SetPixelDragThreshold(c.threshold);
        log->clear();
        // The factors 0.6 and 0.8 make the straight length equal to the distance. For 10 the
        // offset is (6, 8): neither axis reaches the threshold, yet a drag must start, so the
        // length counts and not the larger axis. For 9 the axes add up to 12.6, and it is still a
        // click.
        input->Drag({100, 100}, {100 + c.distance * 0.6f, 100 + c.distance * 0.8f}, 3);
        EXPECT_EQ(Count("Area:click"), c.click ? 1 : 0);
        EXPECT_EQ(Count("Area:begin"), c.click ? 0 : 1);
        EXPECT_EQ(Count("Area:end"), c.click ? 0 : 1);
    }
}

TEST_F(DragTest, DragRunsBeginDragEndInOrderWithPositionAndDelta) {
    struct Probe : Component, IBeginDragHandler, IDragHandler, IEndDragHandler {
        std::vector<Vector2> deltas, positions;
        Vector2 pressPosition;
        void OnBeginDrag(PointerEventData& e) override { pressPosition = e.pressPosition; }
        void OnDrag(PointerEventData& e) override {
            deltas.push_back(e.delta);
            positions.push_back(e.position);
        }
        void OnEndDrag(PointerEventData&) override {}
    };
    auto* probe = PlaceImage("Area", CanvasObject(), {0, 0, 500, 500})->Object()->AddComponent<Probe>();
    // Three moves of 20 pixels reach y 120, 140 and 160. Three positions are expected, so the move
    // that starts the drag also delivers an OnDrag, and the press position stays where the pointer
    // went down.
    input->Drag({100, 100}, {100, 160}, 3);
    EXPECT_EQ(probe->pressPosition, Vector2(100, 100));
    ASSERT_EQ(probe->positions.size(), 3u);
    EXPECT_EQ(probe->positions.back(), Vector2(100, 160));
    EXPECT_EQ(probe->deltas[1], Vector2(0, 20));
}

TEST_F(DragTest, PressedButtonUnderADragGetsItsReleaseAtOnceAndNoClick) {
    Image* list = PlaceImage("List", CanvasObject(), {0, 0, 500, 500});
    list->Object()->AddComponent<Testing::Recorder>(log);
    // The row takes presses and clicks only; drags bubble to the list.
    struct Row : Component, IPointerDownHandler, IPointerUpHandler, IPointerClickHandler {
        std::shared_ptr<std::vector<std::string>> log;
        void OnPointerDown(PointerEventData&) override { log->push_back("Row:down"); }
        void OnPointerUp(PointerEventData&) override { log->push_back("Row:up"); }
        void OnPointerClick(PointerEventData&) override { log->push_back("Row:click"); }
    };
    PlaceImage("Row", list->Object(), {0, 0, 500, 100})->Object()->AddComponent<Row>()->log = log;
    // Each of the four moves is 50 pixels, so the first one already passes the threshold. It
    // yields List:begin, then Row:up, then the first List:drag: the row is released before the
    // list moves. List:potential comes at the press because the row has no drag handler.
    input->Drag({100, 50}, {100, 250}, 4);
    EXPECT_EQ(*log, (std::vector<std::string>{"Row:down", "List:potential", "List:begin", "Row:up", "List:drag",
                                              "List:drag", "List:drag", "List:drag", "List:end"}));
}

// Hands every drag it is offered to its parent's drag handler, as a nested scroll view does.
class HandOver : public Component, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
public:
    std::shared_ptr<std::vector<std::string>> log;
    void OnBeginDrag(PointerEventData& e) override {
        log->push_back("Inner:begin");
        // The search starts at the parent; from this object it would find this very handler again.
        SceneObject* parent = EventRouting::GetEventHandler<IDragHandler>(Object()->Parent());
        e.pointerDrag = parent;
        // The event system has already sent its begin to this object, so the new target has to be
        // given its own by hand before drags reach it.
        EventRouting::Execute<IBeginDragHandler>(parent, [&](IBeginDragHandler& h) { h.OnBeginDrag(e); });
    }
    void OnDrag(PointerEventData&) override { log->push_back("Inner:drag"); }
    void OnEndDrag(PointerEventData&) override { log->push_back("Inner:end"); }
};

TEST_F(DragTest, DragHandedOverMidGestureGoesToTheNewTargetToTheEnd) {
    Image* outer = PlaceImage("Outer", CanvasObject(), {0, 0, 800, 800});
    outer->Object()->AddComponent<Testing::Recorder>(log);
    PlaceImage("Inner", outer->Object(), {0, 0, 400, 400})->Object()->AddComponent<HandOver>()->log = log;

    input->DragWithoutRelease({100, 100}, {200, 100}, 2);
    EXPECT_EQ(events->Pointer().pointerDrag.Get(), outer->Object());
    input->PointerMove({250, 100});
    input->PointerUp({250, 100});
    // Outer:up comes at the release here, not at the start as for the row above, because the
    // pressed object is also the drag's new target. Neither Inner:drag nor Inner:end may appear.
    EXPECT_EQ(*log, (std::vector<std::string>{"Outer:down", "Inner:begin", "Outer:begin", "Outer:drag", "Outer:drag",
                                              "Outer:drag", "Outer:up", "Outer:end"}));
}

TEST_F(DragTest, HandlerDestroyedMidDragEndsQuietly) {
    Image* area = PlaceImage("Area", CanvasObject(), {0, 0, 500, 500});
    area->Object()->AddComponent<Testing::Recorder>(log);
    input->DragWithoutRelease({100, 100}, {100, 200}, 2);
    Destroy(area->Object());
    input->PointerMove({100, 300});
    input->PointerUp({100, 300});
    EXPECT_EQ(Count("Area:end"), 0);
    EXPECT_FALSE(events->Pointer().pointerDrag);
}

}  // namespace
