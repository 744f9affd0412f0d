/*
 * Checks which object a point hits and which handler then gets the event. Hit asks the event
 * system for the topmost object, while taps, moves and the wheel go through the fixture's input
 * and leave entries in the log shared by the recorders that Target adds. The object hit and the
 * object that handles can differ, since an event climbs from the hit object to the nearest
 * ancestor with a fitting handler. Areas are x, y, width and height, and a later sibling lies
 * above an earlier one.
 */
#include <gtest/gtest.h>

#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/RectMask2D.hpp"
#include "engine/ui/widgets/Button.hpp"
#include "engine/input/InputFixture.hpp"

using namespace Engine;

namespace {

class HitTestTest : public Testing::InputFixture {
protected:
    std::shared_ptr<std::vector<std::string>> log = std::make_shared<std::vector<std::string>>();
    Image* Target(const std::string& name, SceneObject* parent, Rect area) {
        Image* image = PlaceImage(name, parent, area);
        image->Object()->AddComponent<Testing::Recorder>(log);
        return image;
    }
    // Gives an empty text when nothing is hit. It sends no events, so the log stays untouched.
    std::string Hit(Vector2 p) {
        RaycastResult r = events->RaycastTop(p);
        return r.IsValid() ? r.object->Name() : "";
    }
};

TEST_F(HitTestTest, TapDeliversDownUpAndClickToTheObjectUnderThePointer) {
    Target("A", CanvasObject(), {100, 100, 200, 200});
    input->Tap({150, 150});
    EXPECT_EQ(*log, (std::vector<std::string>{"A:down", "A:potential", "A:up", "A:click"}));
}

TEST_F(HitTestTest, LaterSiblingIsOnTopAndChildrenAboveParents) {
    Image* back = Target("Back", CanvasObject(), {0, 0, 500, 500});
    Target("Front", CanvasObject(), {200, 200, 500, 500});
    Target("Child", back->Object(), {0, 0, 100, 100});
    EXPECT_EQ(Hit({250, 250}), "Front");
    EXPECT_EQ(Hit({50, 50}), "Child");
    EXPECT_EQ(Hit({150, 150}), "Back");
    EXPECT_EQ(Hit({900, 900}), "");

    // Moving the back one last in its parent brings it, and its child, to the top.
    back->Object()->SetAsLastSibling();
    EXPECT_EQ(Hit({250, 250}), "Back");
    // Back and Front both cover (250, 250); Child ends at 100 and is not in the list.
    EXPECT_EQ(events->RaycastAll({250, 250}).size(), 2u);
}

TEST_F(HitTestTest, HigherSortingCanvasWinsWhateverTheSceneOrder) {
    Canvas* top = MakeCanvas("Top", 10);
    Target("OnTop", top->Object(), {0, 0, 300, 300});
    Target("Below", CanvasObject(), {0, 0, 300, 300});
    EXPECT_EQ(Hit({100, 100}), "OnTop");
    // At -1 this canvas falls below the fixture's own, which then wins the same point.
    top->SetSortingOrder(-1);
    EXPECT_EQ(Hit({100, 100}), "Below");
    // A disabled canvas neither draws nor takes hits.
    top->SetSortingOrder(10);
    top->SetEnabled(false);
    EXPECT_EQ(Hit({100, 100}), "Below");
}

TEST_F(HitTestTest, ThingsThatDoNotTakeHitsLetThePointerThrough) {
    struct Case {
        const char* name;
        // A plain function pointer is enough because the lambdas below capture nothing.
        void (*setUp)(Image* front, SceneObject* group);
    } cases[] = {
        {"raycast target off", [](Image* f, SceneObject*) { f->SetRaycastTarget(false); }},
        {"graphic disabled", [](Image* f, SceneObject*) { f->SetEnabled(false); }},
        {"object inactive", [](Image* f, SceneObject*) { f->Object()->SetActive(false); }},
        {"group does not block", [](Image*, SceneObject* g) { g->AddComponent<CanvasGroup>()->SetBlocksRaycasts(false); }},
        {"outer group does not block",
         [](Image*, SceneObject* g) { g->Parent()->AddComponent<CanvasGroup>()->SetBlocksRaycasts(false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SceneObject* outer = Place("Outer", CanvasObject(), {0, 0, 1080, 1920})->Object();
        Target("Under", outer, {0, 0, 400, 400});
        SceneObject* group = Place("Group", outer, {0, 0, 400, 400})->Object();
        Image* front = Target("Front", group, {0, 0, 400, 400});
        // Front has to take the hit before the change, or the tap below would prove nothing about
        // it.
        EXPECT_EQ(Hit({100, 100}), "Front");
        c.setUp(front, group);
        log->clear();
        input->Tap({100, 100});
        EXPECT_EQ(log->front(), "Under:down");
        // The next case builds its objects at the same place, so this tree must be gone at once.
        DestroyImmediate(outer);
    }
}

TEST_F(HitTestTest, InnerGroupThatIgnoresParentsBlocksAgain) {
    SceneObject* outer = Place("Outer", CanvasObject(), {0, 0, 400, 400})->Object();
    outer->AddComponent<CanvasGroup>()->SetBlocksRaycasts(false);
    // Under is created after Outer and would lie above it, so it is moved to the back; otherwise
    // it would take the hit whatever the groups say.
    Target("Under", CanvasObject(), {0, 0, 400, 400})->Object()->SetAsFirstSibling();
    SceneObject* inner = Place("Inner", outer, {0, 0, 400, 400})->Object();
    // Ignoring the parents cuts off the outer group's setting, so the inner group's own value
    // counts, and that blocks unless changed.
    inner->AddComponent<CanvasGroup>()->SetIgnoreParentGroups(true);
    Target("Front", inner, {0, 0, 400, 400});
    EXPECT_EQ(Hit({100, 100}), "Front");
}

TEST_F(HitTestTest, NonInteractableGroupKeepsTheHitButTheButtonIgnoresIt) {
    Target("Under", CanvasObject(), {0, 0, 400, 400});
    SceneObject* group = Place("Group", CanvasObject(), {0, 0, 400, 400})->Object();
    auto* canvasGroup = group->AddComponent<CanvasGroup>();
    canvasGroup->SetInteractable(false);
    Image* image = PlaceImage("Button", group, {0, 0, 400, 400});
    auto* button = image->Object()->AddComponent<Button>();
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });

    input->Tap({100, 100});
    EXPECT_EQ(clicks, 0);
    // Interactable and blocking are separate settings: the group still takes the hit, and the
    // button then drops the click.
    EXPECT_TRUE(log->empty()) << "the tap must not fall through to the object below";
    EXPECT_FALSE(button->IsInteractable());

    canvasGroup->SetInteractable(true);
    input->Tap({100, 100});
    EXPECT_EQ(clicks, 1);
}

TEST_F(HitTestTest, MaskClipsHitsToItsRectangle) {
    SceneObject* viewport = Place("Viewport", CanvasObject(), {0, 0, 300, 300})->Object();
    viewport->AddComponent<RectMask2D>();
    Target("Row", viewport, {0, 200, 300, 400});  // reaches past the viewport's top
    Target("Behind", CanvasObject(), {0, 0, 1080, 1920})->Object()->SetAsFirstSibling();
    // The row spans y 200 to 600 and the viewport 0 to 300. At 250 the point is in both; at 450 it
    // is in the row alone, so the mask cuts it off and Behind gets the hit.
    EXPECT_EQ(Hit({100, 250}), "Row");
    EXPECT_EQ(Hit({100, 450}), "Behind");
}

TEST_F(HitTestTest, EventsBubbleToTheNearestAncestorThatHandlesThem) {
    Image* parent = Target("Parent", CanvasObject(), {0, 0, 400, 400});
    // Plain is what the pointer hits, but it has no handlers, so the whole tap goes to its parent.
    PlaceImage("Plain", parent->Object(), {0, 0, 100, 100});
    input->Tap({50, 50});
    EXPECT_EQ(*log, (std::vector<std::string>{"Parent:down", "Parent:potential", "Parent:up", "Parent:click"}));
}

TEST_F(HitTestTest, EveryHandlerOnTheObjectTakesTheEventAndDisabledOnesDoNot) {
    Image* area = Target("A", CanvasObject(), {0, 0, 100, 100});
    auto* second = area->Object()->AddComponent<Testing::Recorder>(log);
    input->PointerDown({50, 50});
    // Both recorders get the press before either gets the next kind of event. Disabling one
    // between press and release leaves single entries for the rest of the tap.
    EXPECT_EQ(*log, (std::vector<std::string>{"A:down", "A:down", "A:potential", "A:potential"}));
    second->SetEnabled(false);
    log->clear();
    input->PointerUp({50, 50});
    EXPECT_EQ(*log, (std::vector<std::string>{"A:up", "A:click"}));
}

TEST_F(HitTestTest, ClickNeedsReleaseOverThePressedObject) {
    Target("A", CanvasObject(), {0, 0, 100, 100});
    Target("B", CanvasObject(), {500, 0, 100, 100});
    // The 500 pixel move would otherwise start a drag, and that alone rules out a click.
    events->SetPixelDragThreshold(10000);  // no drag: only the release point matters
    input->PointerDown({50, 50});
    input->PointerMove({550, 50});
    input->PointerUp({550, 50});
    // The release goes to A, which was pressed, although the pointer is over B by then; B gets
    // nothing.
    EXPECT_EQ(*log, (std::vector<std::string>{"A:down", "A:potential", "A:up"}));
}

TEST_F(HitTestTest, IsPointerOverUIFollowsThePointer) {
    // The panel has no handlers: being hit is enough to count as UI, and a move without a press
    // updates the answer.
    PlaceImage("Panel", CanvasObject(), {0, 0, 100, 100});
    input->PointerMove({50, 50});
    EXPECT_TRUE(events->IsPointerOverUI());
    input->PointerMove({500, 500});
    EXPECT_FALSE(events->IsPointerOverUI());
}

TEST_F(HitTestTest, WheelGoesToTheNearestScrollHandler) {
    Image* list = Target("List", CanvasObject(), {0, 0, 400, 400});
    PlaceImage("Row", list->Object(), {0, 0, 400, 50});
    // (10, 10) hits the row, which takes no scrolling, so the list above it in the tree gets the
    // event.
    input->Scroll({10, 10}, {0, 3});
    EXPECT_EQ(*log, (std::vector<std::string>{"List:scroll 3"}));
}

}  // namespace
