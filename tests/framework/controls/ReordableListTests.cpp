/*
 * Builds a column of lettered rows under a reordable list and checks that the item order, the
 * child order under the content object and the stored indices stay in step through moves, inserts,
 * removals and drags. Build creates the scene objects and stores pointers to them, which the
 * helpers then read: Order walks the list's own items while Siblings walks the scene children, so
 * a test can compare the two. The drag tests call Layout between Build and OnBeginDrag, so that
 * rows have real positions, and step the driver before looking for destroyed placeholders.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Resources.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/input/PointerEventData.hpp"
#include "engine/ui/layout/LayoutRebuilder.hpp"
#include "engine/ui/layout/VerticalLayoutGroup.hpp"
#include "framework/controls/ReordableListControl.hpp"
#include "framework/controls/ReordableListItem.hpp"
#include "support/PlayerFixture.hpp"

using Nimbrel::UI::Controls::ReordableListControl;
using Nimbrel::UI::Controls::ReordableListItem;

namespace {

class ReordableListTests : public Testing::PlayerFixture {
protected:
    // Four 100-high rows "A" to "D" in a column, on a canvas of scale `scale`.
    void Build(int rows = 4, float scale = 1) {
        Engine::BuildScope scope;
        auto* canvasObject = Engine::RectTransform::Create("Canvas")->Object();
        canvas = canvasObject->AddComponent<Engine::Canvas>();
        canvas->SetScaleFactor(scale);
        Engine::RectTransform::Of(canvasObject)->SetSizeDelta({1080, 1920});
        auto* listRect = Engine::RectTransform::Create("List", canvasObject);
        listRect->SetSizeDelta({600, 400});
        content = Engine::RectTransform::Create("Content", listRect->Object());
        content->SetAnchors({0, 0}, {1, 1});
        content->SetSizeDelta({0, 0});
        auto* column = content->Object()->AddComponent<Engine::VerticalLayoutGroup>();
        // Rows keep the 100 height set below, which the drag distances in the tests count on.
        column->SetChildControlHeight(false);
        column->SetChildForceExpandHeight(false);
        for (int i = 0; i < rows; ++i) {
            auto* row = Engine::RectTransform::Create(std::string(1, char('A' + i)), content->Object());
            row->SetSizeDelta({600, 100});
            row->Object()->AddComponent<Engine::CanvasGroup>();
            row->Object()->AddComponent<ReordableListItem>();
        }
        list = listRect->Object()->AddComponent<ReordableListControl>();
        list->canvas = canvas;
        list->content = column;
    }

    std::string Order() const {
        std::string order;
        for (const auto& item : list->Items()) order += item->Object()->Name();
        return order;
    }
    // The placeholder left by a dragged B reads as a lowercase b, so "AbCD" means it holds B's
    // place while B itself sits elsewhere.
    std::string Siblings() const {
        std::string order;
        for (auto* child : content->Object()->Children()) order += child->Name() == "B (Holder)" ? "b" : child->Name();
        return order;
    }
    // Returns null when no listed item has that name, so once B has been removed, Row('B') passes
    // null on to its caller.
    ReordableListItem* Row(char name) const {
        for (const auto& item : list->Items())
            if (item->Object()->Name() == std::string(1, name)) return item.Get();
        return nullptr;
    }
    void Layout() { Engine::LayoutRebuilder::ForceRebuildLayoutImmediate(content); }

    Engine::Canvas* canvas = nullptr;
    Engine::RectTransform* content = nullptr;
    ReordableListControl* list = nullptr;
};

}  // namespace

TEST_F(ReordableListTests, MovesAreHeldInsideTheList) {
    Build();
    EXPECT_FALSE(list->IsHorizontal());
    EXPECT_EQ(Order(), "ABCD");
    struct Case {
        int from, to;
        const char* order;
    } const cases[] = {{0, 99, "BCDA"}, {3, -5, "ABCD"}, {1, 2, "ACBD"}, {2, 1, "ABCD"}};
    // Each case starts from the order the previous one left: 0 to 99 stops at the end (BCDA), 3 to
    // -5 stops at the front and restores ABCD, and the last two swap B and C and back.
    for (const Case& c : cases) {
        list->MoveItem(c.from, c.to);
        EXPECT_EQ(Order(), c.order) << c.from << "->" << c.to;
        EXPECT_EQ(Siblings(), c.order) << c.from << "->" << c.to;
    }
    for (int i = 0; i < 4; ++i) EXPECT_EQ(list->Items()[i]->Index(), i);
    list->MoveItem(Row('C'), 0);
    EXPECT_EQ(Order(), "CABD");
}

TEST_F(ReordableListTests, AddInsertAndRemoveKeepIndicesAndSiblingsInStep) {
    Build();
    // E has no parent here, so InsertItem has to place it under the content object for Siblings to
    // see it.
    auto* extra = Engine::RectTransform::Create("E")->Object()->AddComponent<ReordableListItem>();
    list->InsertItem(1, extra);
    EXPECT_EQ(Order(), "AEBCD");
    EXPECT_EQ(Siblings(), "AEBCD");
    EXPECT_EQ(extra->Index(), 1);
    list->RemoveItem(Row('B'));
    EXPECT_EQ(Order(), "AECD");
    EXPECT_EQ(Siblings(), "AECD");
    list->RemoveItem(Row('B'));  // no longer in the list: nothing
    EXPECT_EQ(Order(), "AECD");
    auto* last = Engine::RectTransform::Create("F")->Object()->AddComponent<ReordableListItem>();
    list->AddItem(last);
    EXPECT_EQ(last->Index(), 4);
    EXPECT_EQ(Siblings(), "AECDF");
}

TEST_F(ReordableListTests, ASingleRowOrAnEmptyListDoesNotMove) {
    Build(1);
    list->MoveItem(0, 5);
    list->MoveItem(3, 0);
    EXPECT_EQ(Order(), "A");
    // A second Build points the fixture at a new, empty list, so Order no longer reads the one-row
    // list.
    Build(0);
    list->MoveItem(0, 1);  // nothing to take out
    EXPECT_EQ(Order(), "");
}

TEST_F(ReordableListTests, DraggingOverTheThirdRowMovesItThereAndDropsAtThePlaceholder) {
    Build();
    Layout();
    ReordableListItem* b = Row('B');
    Engine::PointerEventData pointer;
    // Starting the drag lifts B out to the list object and leaves a placeholder at its index.
    b->OnBeginDrag(pointer);
    ASSERT_NE(b->Holder(), nullptr);
    EXPECT_EQ(b->Holder()->Object()->Name(), "B (Holder)");
    EXPECT_EQ(b->Object()->Parent(), list->Object());
    EXPECT_FALSE(b->Object()->GetComponent<Engine::CanvasGroup>()->BlocksRaycasts());
    EXPECT_EQ(Siblings(), "AbCD");

    // Down by a row and a half: over the middle of C (rows are 100 high, y grows upwards).
    pointer.delta = {40, -150};
    // B moves from 100..200 below the top to 250..350, against C's 200..300, so it passes C but
    // not D, and the placeholder goes with it.
    b->OnDrag(pointer);
    EXPECT_EQ(Order(), "ACBD");
    EXPECT_EQ(b->Index(), 2);
    EXPECT_EQ(Siblings(), "ACbD");

    b->OnEndDrag(pointer);
    EXPECT_EQ(b->Holder(), nullptr);
    EXPECT_EQ(b->Object()->Parent(), content->Object());
    EXPECT_TRUE(b->Object()->GetComponent<Engine::CanvasGroup>()->BlocksRaycasts());
    // Holder is already null; the frame lets the placeholder object's destruction finish before
    // the children are read.
    driver->Step();
    EXPECT_EQ(Siblings(), "ACBD");
}

TEST_F(ReordableListTests, RemovingADraggedRowDestroysItsPlaceholder) {
    Build();
    Layout();
    ReordableListItem* b = Row('B');
    Engine::PointerEventData pointer;
    b->OnBeginDrag(pointer);
    // Taken before the removal, because Holder() is null afterwards; this reference tests false
    // once the object is destroyed.
    Engine::Ref<Engine::SceneObject> holder(b->Holder()->Object());
    list->RemoveItem(b);
    EXPECT_EQ(b->Index(), -1);
    EXPECT_EQ(b->Holder(), nullptr);
    EXPECT_TRUE(b->Object()->GetComponent<Engine::CanvasGroup>()->BlocksRaycasts());
    driver->Step();
    EXPECT_FALSE(holder);
    EXPECT_EQ(Order(), "ACD");
    EXPECT_EQ(Siblings(), "ACD");
    // Its drag handlers no longer act.
    pointer.delta = {0, -100};
    b->OnDrag(pointer);
    b->OnEndDrag(pointer);
    EXPECT_EQ(b->Object()->Parent(), player->SceneRoot());  // detached from the list
}
