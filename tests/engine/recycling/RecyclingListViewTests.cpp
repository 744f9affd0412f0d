/*
 * Drives a recycling list through scrolling, resizing, data changes and failures, and checks which
 * rows exist, where they sit and how often they are bound. Most tests build a list with MakeList,
 * change it through the list, its data, the scroll rect or the scrollbar, then let
 * ExpectRowsMatchTheList compare screen and model. Rows are 100 high in a view of 600 unless a
 * test says otherwise, so the scroll range is the content size minus 600. Calls on the list or its
 * data are checked at once, while input, inertia, scroll events and the scrollbar need a driver
 * step first.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/recycling/RecyclingListFixture.hpp"
#include "engine/ui/widgets/Scrollbar.hpp"

using namespace Engine;
using Testing::Entries;
using Testing::LabelList;

namespace {

// Gives the tests a suite name of their own; the set-up is inherited unchanged.
class RecyclingListViewTest : public Testing::RecyclingListFixture {};

TEST_F(RecyclingListViewTest, TenThousandItemsKeepTheRowPoolAtTheViewportCount) {
    MakeList(10000);
    EXPECT_EQ(list->VisibleRowCount(), 6) << "600 of view, rows of 100";
    EXPECT_DOUBLE_EQ(list->ContentSize(), 1000000);
    ExpectRowsMatchTheList();

    // Step through the whole list by a third of a row at a time, then jump about.
    int mostCreated = 0;
    // The scroll range is 999400, so one step of 0.0000333 moves about 33 units. No frame runs in
    // this loop: the setter itself must recycle rows, otherwise the count read after it would mean
    // nothing.
    for (double p = 1; p >= 0; p -= 0.0000333) {
        list->SetNormalizedPosition(p);
        mostCreated = std::max(mostCreated, list->CreatedRowCount());
    }
    for (double p : {0.0, 1.0, 0.5, 0.25, 0.0}) {
        list->SetNormalizedPosition(p);
        driver->Step(1);
        mostCreated = std::max(mostCreated, list->CreatedRowCount());
        ExpectRowsMatchTheList();
    }
    // An offset of 50 shows half of row 0, rows 1 to 5 whole and half of row 6: seven rows for a
    // view that holds six when aligned.
    EXPECT_LE(mostCreated, 7) << "a partly shown row at each edge, never more";
    EXPECT_EQ(list->VisibleRows().back()->ItemIndex(), 9999);

    // Flung hard, the list coasts through thousands of rows with the same pool.
    list->SetNormalizedPosition(1);
    // A positive y velocity moves the content up, towards later rows.
    scroll->SetVelocity({0, 100000});
    for (int frame = 0; frame < 120; ++frame) {
        driver->Step(1);
        // Checked after each frame, since a pool that grew for a moment would be missed by a
        // single check at the end.
        ASSERT_LE(list->CreatedRowCount(), 7) << "frame " << frame;
    }
    EXPECT_GT(list->ScrollOffset(), 40000) << "hundreds of rows a frame";
    ExpectRowsMatchTheList();
}

TEST_F(RecyclingListViewTest, DraggingScrollsTheRowsAndReleasedItCoasts) {
    MakeList(200);
    input->DragWithoutRelease({300, 200}, {300, 600}, 4);  // finger up: later rows come in
    // Taken while the finger is still down, so it holds the drag alone; whatever is added after
    // PointerUp comes from inertia.
    double dragged = list->ScrollOffset();
    EXPECT_GT(dragged, 100);
    ExpectRowsMatchTheList();
    input->PointerUp({300, 600});
    driver->Step(20);
    EXPECT_GT(list->ScrollOffset(), dragged + 50) << "inertia carries it on";
    ExpectRowsMatchTheList();
    EXPECT_LE(list->CreatedRowCount(), 7);
}

TEST_F(RecyclingListViewTest, ScrollingBindsOnlyTheRowsThatTakeANewPosition) {
    MakeList(50);
    driver->Step(1);
    // MakeList and the first frame have bound rows already; the record is emptied so that only the
    // scroll below shows up in it.
    list->binds = 0;
    list->boundIndexes.clear();

    // The range is 5000 - 600 = 4400 and the position counts down from 1 at the top, so taking off
    // 100/4400 gives an offset of 100. Rows 1 to 6 then fill the view exactly.
    list->SetNormalizedPosition(1 - 100.0 / (5000 - 600));  // one row down
    EXPECT_EQ(list->boundIndexes, std::vector<int>{6}) << "row 0 went to the pool and came back as row 6";
    // Still six, so row 6 reused the holder that row 0 gave up.
    EXPECT_EQ(list->CreatedRowCount(), 6);

    list->boundIndexes.clear();
    // The count stays at 50 and the offset at 100, yet the entries differ, so rows that have not
    // moved still need binding.
    list->data->ResetItems(Entries(50, "New "));
    EXPECT_EQ(list->boundIndexes, (std::vector<int>{1, 2, 3, 4, 5, 6})) << "new data: every shown row again";
    ExpectRowsMatchTheList();
}

TEST_F(RecyclingListViewTest, VariableHeightsPlaceRowsEndToEnd) {
    RecyclingListView::Parameters params;
    params.spacing = 10;
    params.paddingStart = 20;
    params.paddingEnd = 30;
    MakeList(40, params);
    struct Resize {
        int index;
        float size;
    } resizes[] = {{0, 40}, {1, 250}, {2, 5}, {3, 0}, {5, 180}};
    // The call returns the size the row ends up with. Row 3 gets a size of zero and stays in the
    // run of shown rows, because the check below wants consecutive indexes.
    for (const Resize& r : resizes) EXPECT_FLOAT_EQ(list->RequestChangeItemSizeAndUpdateLayout(r.index, r.size), r.size);

    // Row 4 keeps its 100 between the resized rows and 34 more rows follow, which makes 40.
    // Spacing lies between rows only, so there are 39 gaps, including those on both sides of the
    // empty row. The sum is 4415.
    double expectedTotal = 20 + 40 + 250 + 5 + 0 + 100 + 180 + 34 * 100.0 + 39 * 10 + 30;
    EXPECT_DOUBLE_EQ(list->ContentSize(), expectedTotal);
    EXPECT_DOUBLE_EQ(list->ItemStart(0), 20);
    EXPECT_DOUBLE_EQ(list->ItemStart(2), 20 + 40 + 10 + 250 + 10);
    ExpectRowsMatchTheList();
    // 0..4 fit in 20 + 40 + 250 + 5 + 0 + 100 (+ gaps) = 455; row 5 starts at 465 and ends past 600.
    EXPECT_EQ(list->VisibleRows().back()->ItemIndex(), 5);
    EXPECT_NEAR(Top(list->GetRowIfVisible(1)), Bottom(list->GetRowIfVisible(0)) - 10, 0.01);

    for (double p : {0.5, 0.0, 0.8}) {
        list->SetNormalizedPosition(p);
        ExpectRowsMatchTheList();
    }
}

TEST_F(RecyclingListViewTest, ResizeFlagsChooseWhichRowsMove) {
    MakeList(100);
    // Rows 10 to 15 are in view. Row 9 ends exactly at the offset and does not count as shown.
    list->SetNormalizedPosition(1 - 1000.0 / (10000 - 600));  // row 10 at the top of the view
    ASSERT_DOUBLE_EQ(list->ScrollOffset(), 1000);

    struct Case {
        const char* what;
        int index;
        bool endStationary, correctPosition;
        double offsetAfter;  // the grown row is 50 larger
    } cases[] = {
        {"a row below the view's top grows downwards", 12, false, false, 1000},
        {"its end edge kept: the rows above move up", 12, true, false, 1050},
        {"a row above the view, corrected: the view stays", 5, false, true, 1050},
        {"a row above the view, uncorrected: the view's rows move", 5, false, false, 1000},
        {"correction leaves rows inside the view alone", 12, false, true, 1000},
    };
    for (const Case& c : cases) {
        // Growth from earlier cases stays in the list, 50 more each time, so the position is
        // worked out from the current content size to land on 1000 again.
        list->SetNormalizedPosition(1 - 1000.0 / (list->ContentSize() - 600));
        double offset = list->ScrollOffset();
        float size = list->ItemSize(c.index);
        list->RequestChangeItemSizeAndUpdateLayout(c.index, size + 50, c.endStationary, true, c.correctPosition);
        // Compares how far the view moved, not where it is. With row 12's end edge kept, the extra
        // 50 goes above that edge and the offset must grow by 50; for row 5 uncorrected the offset
        // stays and the rows in view slide down by 50.
        EXPECT_NEAR(list->ScrollOffset() - offset, c.offsetAfter - 1000, 0.01) << c.what;
        ExpectRowsMatchTheList();
    }
}

TEST_F(RecyclingListViewTest, InsertAndRemoveKeepTheEdgeTheyAreAskedToKeep) {
    MakeList(100);
    struct Case {
        const char* what;
        bool insert;
        int index, count;
        bool endStationary;
        double offsetAfter;
        const char* topLabel;  // entry shown by the row at the top of the view
    } cases[] = {
        {"insert above, start edge kept: the view's rows shift down", true, 0, 3, false, 1000, "Item 7"},
        {"insert above, end edge kept: the same entries stay in view", true, 0, 3, true, 1300, "Item 10"},
        {"insert below the view changes nothing on screen", true, 50, 3, false, 1000, "Item 10"},
        {"remove above, start edge kept", false, 0, 3, false, 1000, "Item 13"},
        {"remove above, end edge kept", false, 0, 3, true, 700, "Item 10"},
    };
    for (const Case& c : cases) {
        // Starts each case from the same 100 entries, since the previous one added or removed
        // some.
        list->data->ResetItems(Entries(100));
        list->SetNormalizedPosition(1 - 1000.0 / (10000 - 600));
        ASSERT_DOUBLE_EQ(list->ScrollOffset(), 1000);
        if (c.insert) {
            list->data->InsertItems(c.index, Entries(c.count, "Added "), c.endStationary);
        } else {
            list->data->RemoveItems(c.index, c.count, c.endStationary);
        }
        // The data object changes the list's count along with its own; if the two drifted apart,
        // rows would be bound to entries that do not exist.
        EXPECT_EQ(list->GetItemsCount(), list->data->Count()) << c.what;
        EXPECT_DOUBLE_EQ(list->ScrollOffset(), c.offsetAfter) << c.what;
        ExpectRowsMatchTheList();
        // With three entries added in front and the offset still 1000, index 10 now holds "Item
        // 7". Once the offset has moved to 1300, index 13 is on top and holds "Item 10" as before.
        EXPECT_EQ(Label(list->VisibleRows().front()), c.topLabel) << c.what;
    }
}

TEST_F(RecyclingListViewTest, ShrinkingTheListBringsTheViewBackInsideIt) {
    MakeList(100);
    list->SetNormalizedPosition(0);
    // The offset was 9400, far past the end of ten rows, and must drop to 1000 - 600 = 400.
    list->data->ResetItems(Entries(10));
    EXPECT_DOUBLE_EQ(list->ScrollOffset(), 400) << "the last row ends at the view's bottom";
    ExpectRowsMatchTheList();
    list->data->ResetItems({});
    EXPECT_EQ(list->VisibleRowCount(), 0);
    EXPECT_DOUBLE_EQ(list->ScrollOffset(), 0);
    // The count covers pooled rows as well as shown ones, which is why it stays at 6 with nothing
    // on screen.
    EXPECT_EQ(list->CreatedRowCount(), 6) << "pooled rows are kept for the next list";
}

TEST_F(RecyclingListViewTest, ResetWithTheEndEdgeStationaryKeepsTheBottomRow) {
    MakeList(20);
    list->SetNormalizedPosition(0);  // the last rows in view
    // The offset was 2000 - 600 = 1400. Five more rows add 500 of content, and keeping the end
    // edge moves the view by the same amount.
    list->data->ResetItems(Entries(25), true);
    EXPECT_DOUBLE_EQ(list->ScrollOffset(), 1400 + 500);
    EXPECT_EQ(Label(list->VisibleRows().back()), "Item 24");
    ExpectRowsMatchTheList();
}

TEST_F(RecyclingListViewTest, CountChangesKeepTheVelocityOnlyWhenAsked) {
    MakeList(1000);
    scroll->SetVelocity({0, 2000});
    // Called on the list itself, past the data object, so that the velocity flag can be chosen per
    // call. The count must equal the 1000 entries already held, or binding would read outside
    // them.
    list->ResetItems(1000, false, true);
    EXPECT_FLOAT_EQ(scroll->Velocity().y, 2000);
    list->ResetItems(1000, false, false);
    EXPECT_FLOAT_EQ(scroll->Velocity().y, 0);
    scroll->SetVelocity({0, 2000});
    // A resize with these flags stops the motion too, just as the reset above did.
    list->RequestChangeItemSizeAndUpdateLayout(3, 50, false, true, false, false);
    EXPECT_FLOAT_EQ(scroll->Velocity().y, 0);
}

TEST_F(RecyclingListViewTest, ScrollPositionEventAndSetterUseOneAtTheTop) {
    MakeList(100);
    std::vector<double> positions;
    list->ScrollPositionChanged.Subscribe([&](double p) { positions.push_back(p); });
    EXPECT_DOUBLE_EQ(list->GetNormalizedPosition(), 1);

    list->SetNormalizedPosition(0);
    EXPECT_EQ(list->VisibleRows().back()->ItemIndex(), 99);
    driver->Step(1);
    // One report for one move, seen after the frame has run. This is an assertion because back()
    // on an empty vector would be undefined.
    ASSERT_EQ(positions.size(), 1u);
    EXPECT_NEAR(positions.back(), 0, 1e-6);

    list->SetNormalizedPosition(1);
    driver->Step(1);
    EXPECT_NEAR(positions.back(), 1, 1e-6);
    EXPECT_EQ(list->VisibleRows().front()->ItemIndex(), 0);
    driver->Step(3);
    EXPECT_EQ(positions.size(), 2u) << "a resting list reports nothing";
}

TEST_F(RecyclingListViewTest, OptionalScrollbarFollowsTheList) {
    // The bar is made before the list because it is passed in through the parameters. It stands
    // just right of the list, which ends at x = 500.
    Image* track = PlaceImage("Bar", CanvasObject(), {510, 100, 20, 600});
    auto* bar = track->Object()->AddComponent<Scrollbar>();
    bar->SetDirection(Scrollbar::Direction::BottomToTop);
    RecyclingListView::Parameters params;
    params.scrollbar = bar;
    MakeList(40, params);
    list->SetNormalizedPosition(0.5);
    driver->Step(1);
    EXPECT_NEAR(bar->Value(), 0.5f, 1e-5f);
    // The handle shows the visible share of the content: 600 of 4000, or 0.15.
    EXPECT_NEAR(bar->Size(), 600.f / 4000.f, 1e-5f);
    // The link works both ways: moving the bar to 0 must scroll the list to its last row.
    bar->SetValue(0);
    driver->Step(1);
    EXPECT_EQ(list->VisibleRows().back()->ItemIndex(), 39);
}

TEST_F(RecyclingListViewTest, OutOfRangeChangesAreRefusedWithAnError) {
    MakeList(10);
    // Entries 8 and 9 exist, but a range that runs past the end is refused whole, not cut down to
    // the two that fit.
    list->data->RemoveItems(8, 5);
    list->data->InsertItems(11, Entries(2));
    EXPECT_EQ(list->RequestChangeItemSizeAndUpdateLayout(10, 50), -1.f);
    list->InsertItems(-1, 1);
    EXPECT_EQ(list->GetItemsCount(), 10);
    EXPECT_EQ(list->data->Count(), 10);
    EXPECT_EQ(log.Count("cannot remove", LogLevel::Error), 1);
    // Two refusals: one from the data object for index 11, one from the list for index -1.
    EXPECT_EQ(log.Count("cannot insert", LogLevel::Error), 2);
    EXPECT_EQ(log.Count("no item 10 to resize", LogLevel::Error), 1);
    ExpectRowsMatchTheList();
}

TEST_F(RecyclingListViewTest, ViewportThatGrowsShowsMoreRows) {
    MakeList(30);
    // The list is not told about the new size; it has to notice within the next frame.
    viewport->GetRectTransform()->SetSizeDelta({400, 900});
    driver->Step(1);
    EXPECT_EQ(list->VisibleRowCount(), 9);
    ExpectRowsMatchTheList();
}

TEST_F(RecyclingListViewTest, RowSizeComesFromTheRowResourceUnlessGiven) {
    MakeList(10);
    EXPECT_FLOAT_EQ(list->ItemSize(4), 100);
    RecyclingListView::Parameters params;
    params.defaultItemSize = 150;
    // MakeList overwrites the fixture's pointers, so the first list is destroyed beforehand rather
    // than left in the scene beside the second.
    DestroyImmediate(viewport->Object());
    MakeList(10, params);
    EXPECT_FLOAT_EQ(list->ItemSize(4), 150);
    EXPECT_EQ(list->VisibleRowCount(), 4);
}

TEST_F(RecyclingListViewTest, HorizontalListPlacesRowsLeftToRight) {
    // Registered before MakeList, because the list makes its rows from this resource. The width of
    // 120 becomes the item size.
    Engine::Resources::RegisterScreen("Tests/Column", [](SceneObject* parent) {
        auto* rect = RectTransform::Create("Column", parent);
        rect->SetSizeDelta({120, 600});
        auto* label = RectTransform::Create("Label", rect->Object());
        label->Object()->AddComponent<Text>();
        return rect->Object();
    });
    RecyclingListView::Parameters params;
    params.rowResource = "Tests/Column";
    params.orientation = RecyclingListView::Orientation::Horizontal;
    MakeList(100, params);
    EXPECT_EQ(list->VisibleRowCount(), 4) << "400 wide, columns of 120";
    // ExpectRowsMatchTheList measures along y, so this test compares left edges itself.
    float left = viewport->GetRectTransform()->GetWorldCorners()[0].x;
    for (RowViewsHolder* row : list->VisibleRows())
        EXPECT_NEAR(row->Root()->GetWorldCorners()[0].x, left + 120 * row->ItemIndex(), 0.01);
    EXPECT_DOUBLE_EQ(list->GetNormalizedPosition(), 0) << "0 is the start of a horizontal list";
    list->SetNormalizedPosition(1);
    EXPECT_EQ(list->VisibleRows().back()->ItemIndex(), 99);
    // Four columns cover the 400 when aligned. At an offset of 110 the view takes 10 of the first,
    // three whole ones and 30 of the fifth.
    EXPECT_LE(list->CreatedRowCount(), 5);
}

}  // namespace

namespace {

TEST_F(RecyclingListViewTest, RowsDestroyedByOtherCodeAreMadeAgain) {
    MakeList(50);
    // The holder's scene object goes away in the next line, so this pointer is not used after
    // that.
    RowViewsHolder* doomed = list->GetRowIfVisible(2);
    DestroyImmediate(doomed->Root()->Object());
    // Halfway is an offset of 2200, which calls for rows 22 to 27. Jumping there and back makes
    // the list reuse its rows, and so come across the one that is gone.
    list->SetNormalizedPosition(0.5);
    list->SetNormalizedPosition(1);
    ExpectRowsMatchTheList();
    EXPECT_EQ(list->CreatedRowCount(), 6);
}

TEST_F(RecyclingListViewTest, AMissingRowResourceIsReportedOnce) {
    RecyclingListView::Parameters params;
    params.rowResource = "Tests/NoSuchRow";
    // The size normally comes from the row resource, which does not exist here, so it is given by
    // hand.
    params.defaultItemSize = 100;
    MakeList(20, params);
    list->SetNormalizedPosition(0.5);
    EXPECT_EQ(list->VisibleRowCount(), 0);
    // Both the first fill and the jump to the middle need rows; one message in the log means the
    // second failure stayed silent.
    EXPECT_EQ(log.Count("no row could be made", LogLevel::Error), 1);
}

}  // namespace
