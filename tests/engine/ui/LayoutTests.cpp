/*
 * Checks layout groups, fitters and the rebuilder against positions and sizes worked out by hand.
 * A test builds a container with children under the canvas root, sets properties on the layout
 * components, and steps the driver so that pending layout runs. Placements are then read back
 * relative to the container's top-left corner with y pointing down, so expected values read from
 * the top like a page. A changed group needs a step or a forced rebuild before its children are
 * measured, while size queries through LayoutUtility and the aspect ratio setters are also checked
 * without one.
 */
#include <gtest/gtest.h>

#include <vector>

#include "UIFixture.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/layout/AspectRatioFitter.hpp"
#include "engine/ui/layout/ContentSizeFitter.hpp"
#include "engine/ui/layout/GridLayoutGroup.hpp"
#include "engine/ui/layout/HorizontalLayoutGroup.hpp"
#include "engine/ui/layout/LayoutElement.hpp"
#include "engine/ui/layout/LayoutRebuilder.hpp"
#include "engine/ui/layout/LayoutUtility.hpp"
#include "engine/ui/layout/VerticalLayoutGroup.hpp"

namespace {

using namespace Engine;

// Adds builders and a measuring helper to the UI fixture, so that each test states its
// expectations in container coordinates whatever the canvas height is.
class LayoutTest : public Testing::UIFixture {
protected:
    // A top-left anchored container of `size` at the canvas's top-left corner.
    RectTransform* Container(Vector2 size) {
        // With both anchors on the same point the size delta is the whole size. The pivot in the
        // top-left corner keeps that corner still when a fitter later changes the height, so
        // measurements stay comparable.
        auto* rect = RectTransform::Create("Container", root->Object());
        rect->SetAnchors({0, 1}, {0, 1});
        rect->SetPivot({0, 1});
        rect->SetSizeDelta(size);
        return rect;
    }
    // Sets preferred sizes and leaves minimum and flexible sizes at the element's defaults. Tests
    // that need those fetch the LayoutElement again from the returned rectangle's object.
    RectTransform* Child(RectTransform* parent, const std::string& name, float preferredW, float preferredH) {
        auto* rect = RectTransform::Create(name, parent->Object());
        auto* element = rect->Object()->AddComponent<LayoutElement>();
        element->SetPreferredWidth(preferredW);
        element->SetPreferredHeight(preferredH);
        return rect;
    }
    // The child's rectangle relative to the container's top-left corner, y down.
    static Rect Placed(RectTransform* container, RectTransform* child) {
        // World rectangles have y up, so the distance down from the top is the difference of the
        // two upper edges. On a container whose top is at 1920, a child with its top at 1890 gets
        // y = 30.
        Rect c = container->WorldRect();
        Rect r = child->WorldRect();
        return {r.x - c.x, c.YMax() - r.YMax(), r.width, r.height};
    }
};

// The tolerance absorbs float rounding in world coordinates. The checks are non-fatal, so one
// failure still reports the other components.
void ExpectRect(const Rect& actual, const Rect& expected) {
    EXPECT_NEAR(actual.x, expected.x, 0.01f);
    EXPECT_NEAR(actual.y, expected.y, 0.01f);
    EXPECT_NEAR(actual.width, expected.width, 0.01f);
    EXPECT_NEAR(actual.height, expected.height, 0.01f);
}

// The padding order is left, right, top, bottom: the inner width is 400 - 10 - 20 = 370 and the
// first row starts at y = 30.
TEST_F(LayoutTest, VerticalGroupStacksWithPaddingSpacingAndExpandsWidth) {
    auto* list = Container({400, 1000});
    auto* group = list->Object()->AddComponent<VerticalLayoutGroup>();
    group->SetPadding({10, 20, 30, 40});
    group->SetSpacing(5);
    // With height expansion on, the surplus of the 1000-high container would be shared among the
    // rows and they would no longer have their preferred heights.
    group->SetChildForceExpandHeight(false);
    auto* a = Child(list, "A", 100, 50);
    auto* b = Child(list, "B", 100, 70);
    driver->Step();
    // Width: the whole inner width (force expand); height: preferred, top to bottom.
    ExpectRect(Placed(list, a), {10, 30, 370, 50});
    // B starts after the top padding, A and the spacing: 30 + 50 + 5 = 85.
    ExpectRect(Placed(list, b), {10, 85, 370, 70});
    // Along the stacking axis the preferred size is a sum, 195 here. Across it the widest child
    // counts, so the width is 130 and not 230, and it does not depend on the 370 the rows were
    // actually given.
    EXPECT_FLOAT_EQ(LayoutUtility::GetPreferredHeight(list), 30 + 50 + 5 + 70 + 40);
    EXPECT_FLOAT_EQ(LayoutUtility::GetPreferredWidth(list), 10 + 100 + 20);
}

// Takes one row through three ways of using the same 390 units of surplus: flexible size,
// alignment and forced expansion. The later phases build on the state the earlier ones left.
TEST_F(LayoutTest, ExpandSharesSurplusByFlexibleSizeAndAlignmentPlacesTheRest) {
    auto* row = Container({600, 100});
    auto* group = row->Object()->AddComponent<HorizontalLayoutGroup>();
    group->SetSpacing(10);
    group->SetChildForceExpandWidth(false);
    group->SetChildForceExpandHeight(false);
    auto* fixed = Child(row, "Fixed", 100, 40);
    auto* grow = Child(row, "Grow", 100, 40);
    // Grow ends at its preferred 100 plus the 390 surplus, 490 wide, and starts at 100 + 10 = 110.
    grow->Object()->GetComponent<LayoutElement>()->SetFlexibleWidth(1);
    driver->Step();
    // 600 - 210 = 390 surplus goes to the only flexible child.
    ExpectRect(Placed(row, fixed), {0, 0, 100, 40});
    ExpectRect(Placed(row, grow), {110, 0, 490, 40});

    // Without any flexible child the row is placed by the child alignment.
    grow->Object()->GetComponent<LayoutElement>()->SetFlexibleWidth(-1);
    // Right alignment puts the whole surplus in front of the row, so it starts at x = 390. Middle
    // alignment halves the spare height: (100 - 40) / 2 = 30.
    group->SetChildAlignment(TextAnchor::MiddleRight);
    driver->Step();
    ExpectRect(Placed(row, fixed), {390, 30, 100, 40});
    ExpectRect(Placed(row, grow), {500, 30, 100, 40});

    // Force expand: the surplus is shared equally.
    group->SetChildForceExpandWidth(true);
    // Each child gets half of 390, so both become 100 + 195 = 295 wide and the second starts at
    // 295 + 10 = 305. The alignment still sets y, because height is not expanded.
    driver->Step();
    ExpectRect(Placed(row, fixed), {0, 30, 295, 40});
    ExpectRect(Placed(row, grow), {305, 30, 295, 40});
}

// These children have no LayoutElement, so their sizes come from their own size deltas. Each is
// centred on its own: (300 - 100) / 2 = 100 for A and (300 - 200) / 2 = 50 for B.
TEST_F(LayoutTest, WithoutControlChildSizesStayAndOnlyPositionsChange) {
    auto* list = Container({300, 500});
    auto* group = list->Object()->AddComponent<VerticalLayoutGroup>();
    group->SetChildControlWidth(false);
    group->SetChildControlHeight(false);
    group->SetChildForceExpandHeight(false);
    group->SetChildForceExpandWidth(false);
    group->SetChildAlignment(TextAnchor::UpperCenter);
    auto* a = RectTransform::Create("A", list->Object());
    a->SetSizeDelta({100, 60});
    auto* b = RectTransform::Create("B", list->Object());
    b->SetSizeDelta({200, 40});
    driver->Step();
    ExpectRect(Placed(list, a), {100, 0, 100, 60});
    ExpectRect(Placed(list, b), {50, 60, 200, 40});
}

// The row is 50 short of the preferred total, so each child lands the same fraction of the way
// from minimum to preferred: 50 + 0.5 x (100 - 50) = 75.
TEST_F(LayoutTest, ShrinkingBelowPreferredLerpsTowardsMinimum) {
    auto* row = Container({150, 50});
    auto* group = row->Object()->AddComponent<HorizontalLayoutGroup>();
    group->SetChildForceExpandWidth(false);
    auto* a = Child(row, "A", 100, 50);
    auto* b = Child(row, "B", 100, 50);
    a->Object()->GetComponent<LayoutElement>()->SetMinWidth(50);
    b->Object()->GetComponent<LayoutElement>()->SetMinWidth(50);
    driver->Step();
    // Halfway between the minimum total (100) and the preferred total (200).
    EXPECT_NEAR(a->GetRect().width, 75, 0.01f);
    EXPECT_NEAR(Placed(row, b).x, 75, 0.01f);
}

// The two exclusions differ: an ignored child stays visible and keeps its own position, while an
// inactive one comes back into the list once it is shown.
TEST_F(LayoutTest, IgnoredAndInactiveChildrenAreLeftOut) {
    auto* list = Container({200, 500});
    auto* group = list->Object()->AddComponent<VerticalLayoutGroup>();
    group->SetChildForceExpandHeight(false);
    auto* a = Child(list, "A", 10, 50);
    auto* floating = Child(list, "Floating", 10, 50);
    floating->Object()->GetComponent<LayoutElement>()->SetIgnoreLayout(true);
    floating->SetAnchoredPosition({7, 7});
    auto* hidden = Child(list, "Hidden", 10, 50);
    hidden->Object()->SetActive(false);
    auto* b = Child(list, "B", 10, 50);
    driver->Step();
    // B follows A directly; if Floating or Hidden still took up space it would sit at 100 or 150.
    EXPECT_NEAR(Placed(list, b).y, 50, 0.01f);
    EXPECT_EQ(floating->AnchoredPosition(), Vector2(7, 7));
    EXPECT_EQ(group->RectChildren().size(), 2u);

    // Showing the hidden child relays the list at the next pass.
    hidden->Object()->SetActive(true);
    // Hidden was created between A and B, so it returns to its sibling slot and pushes B down by
    // its height of 50.
    driver->Step();
    EXPECT_NEAR(Placed(list, b).y, 100, 0.01f);
    (void)a;
}

// Priority decides, not the larger value: the element's 50 replaces the text's width even though
// the text alone reports more than 100. The queries compute on demand, so no step is needed.
TEST_F(LayoutTest, HigherPriorityLayoutElementWins) {
    auto* rect = RectTransform::Create("Label", root->Object());
    auto* text = rect->Object()->AddComponent<Text>();
    text->SetText("Some words");
    text->SetFontSize(40);
    EXPECT_GT(LayoutUtility::GetPreferredWidth(rect), 100);
    auto* element = rect->Object()->AddComponent<LayoutElement>();
    element->SetPreferredWidth(50);
    EXPECT_FLOAT_EQ(LayoutUtility::GetPreferredWidth(rect), 50);
    // "No opinion" falls back to the lower priority.
    element->SetPreferredWidth(-1);
    EXPECT_GT(LayoutUtility::GetPreferredWidth(rect), 100);
}

// One grid arrangement and the cell positions it must give. The test creates as many cells as
// there are entries in positions.
struct GridCase {
    const char* name;
    GridLayoutGroup::Corner corner;
    GridLayoutGroup::Axis axis;
    GridLayoutGroup::Constraint constraint;
    int count;
    TextAnchor alignment;
    std::vector<Vector2> positions;  // top-left of each cell from the container's top-left
};

// Takes the parameter from WithParamInterface because LayoutTest already brings the gtest base
// class; TestWithParam would add a second one.
class GridTest : public LayoutTest, public ::testing::WithParamInterface<GridCase> {};

TEST_P(GridTest, CellsFollowCornerAxisAndConstraint) {
    const GridCase& c = GetParam();
    auto* grid = Container({350, 350});
    auto* group = grid->Object()->AddComponent<GridLayoutGroup>();
    group->SetCellSize({100, 100});
    group->SetSpacing({10, 10});
    group->SetStartCorner(c.corner);
    group->SetStartAxis(c.axis);
    group->SetConstraint(c.constraint);
    // Every case sets a count of 2, which matters for the fixed constraints. The flexible case
    // still puts three cells in its first row.
    group->SetConstraintCount(2);
    group->SetChildAlignment(c.alignment);
    std::vector<RectTransform*> cells;
    for (std::size_t i = 0; i < c.positions.size(); ++i)
        cells.push_back(RectTransform::Create("Cell" + std::to_string(i), grid->Object()));
    driver->Step();
    for (std::size_t i = 0; i < cells.size(); ++i) {
        // Names the cell index in a failure, since all cells share the same assertion line.
        SCOPED_TRACE(i);
        ExpectRect(Placed(grid, cells[i]), {c.positions[i].x, c.positions[i].y, 100, 100});
    }
}

using Corner = GridLayoutGroup::Corner;
using GAxis = GridLayoutGroup::Axis;
using Constraint = GridLayoutGroup::Constraint;

// The start corner orders cells inside the block, while the child alignment places the block in
// the container. FromUpperRight therefore begins at x = 110, the right column of a 210-wide block
// that is itself aligned left. VerticalAxisFromLowerLeft fills its two rows upwards, y = 110 then
// 0, before moving to the next column. The final lambda turns each name into a test name, so names
// must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Grids, GridTest,
    ::testing::Values(
        // 350 wide fits three columns of 100 + 10.
        GridCase{"FlexibleRows", Corner::UpperLeft, GAxis::Horizontal, Constraint::Flexible, 4, TextAnchor::UpperLeft,
                 {{0, 0}, {110, 0}, {220, 0}, {0, 110}}},
        GridCase{"FixedTwoColumns", Corner::UpperLeft, GAxis::Horizontal, Constraint::FixedColumnCount, 3,
                 TextAnchor::UpperLeft, {{0, 0}, {110, 0}, {0, 110}}},
        GridCase{"FromUpperRight", Corner::UpperRight, GAxis::Horizontal, Constraint::FixedColumnCount, 3,
                 TextAnchor::UpperLeft, {{110, 0}, {0, 0}, {110, 110}}},
        GridCase{"VerticalAxisFromLowerLeft", Corner::LowerLeft, GAxis::Vertical, Constraint::FixedRowCount, 3,
                 TextAnchor::UpperLeft, {{0, 110}, {0, 0}, {110, 110}}},
        // Two columns (210 wide) centred in 350: 70 from the left.
        GridCase{"CentredBlock", Corner::UpperLeft, GAxis::Horizontal, Constraint::FixedColumnCount, 3,
                 TextAnchor::UpperCenter, {{70, 0}, {180, 0}, {70, 110}}}),
    [](const ::testing::TestParamInfo<GridCase>& info) { return info.param.name; });

// Covers the inputs that would put a zero into the column and row arithmetic: a zero constraint,
// then zero-size cells, then no cells.
TEST_F(LayoutTest, GridWithZeroConstraintOrZeroCellsNeverDividesByZero) {
    auto* grid = Container({300, 300});
    auto* group = grid->Object()->AddComponent<GridLayoutGroup>();
    group->SetConstraint(GridLayoutGroup::Constraint::FixedColumnCount);
    group->SetConstraintCount(0);
    // The setter raises the count to 1 at once, so the grid has one column and B falls directly
    // below A at y = 100.
    EXPECT_EQ(group->ConstraintCount(), 1);
    auto* a = RectTransform::Create("A", grid->Object());
    auto* b = RectTransform::Create("B", grid->Object());
    driver->Step();
    ExpectRect(Placed(grid, b), {0, 100, 100, 100});

    // Cells of no size with no spacing: every cell on one line, no crash, finite values.
    group->SetConstraint(GridLayoutGroup::Constraint::Flexible);
    group->SetCellSize({0, 0});
    driver->Step();
    // Exact positions are not pinned here; infinity or NaN would be the sign of a division by
    // zero.
    EXPECT_TRUE(std::isfinite(a->AnchoredPosition().x));
    EXPECT_TRUE(std::isfinite(b->AnchoredPosition().y));
    EXPECT_TRUE(std::isfinite(LayoutUtility::GetPreferredHeight(grid)));

    // An empty grid computes sizes from its padding alone.
    Engine::DestroyImmediate(a->Object());
    Engine::DestroyImmediate(b->Object());
    group->SetCellSize({100, 100});
    group->SetPadding({5, 5, 5, 5});
    // The new cell size and padding are measured with no children left, so the child list must be
    // empty and the preferred width still finite.
    driver->Step();
    EXPECT_TRUE(group->RectChildren().empty());
    EXPECT_TRUE(std::isfinite(LayoutUtility::GetPreferredWidth(grid)));
}

TEST_F(LayoutTest, ContentSizeFitterGrowsWithWrappedText) {
    auto* rect = Container({300, 10});
    auto* text = rect->Object()->AddComponent<Text>();
    text->SetFontSize(30);
    auto* fitter = rect->Object()->AddComponent<ContentSizeFitter>();
    // Fitting the vertical axis alone leaves the width at 300, and that width decides where the
    // text wraps and so how tall the box becomes.
    fitter->SetVerticalFit(ContentSizeFitter::FitMode::PreferredSize);
    text->SetText("One line");
    driver->Step();
    float oneLine = rect->GetRect().height;
    // The box started 10 high, so a value in this range shows that the fitter replaced the height
    // with that of one line of 30-unit text.
    EXPECT_GT(oneLine, 25);
    EXPECT_LT(oneLine, 60);
    text->SetText("Many more words than a single line of three hundred units can hold at this size");
    driver->Step();
    EXPECT_GT(rect->GetRect().height, oneLine * 3);
    EXPECT_GT(text->LineCount(), 3);
    // Same text, wider box: fewer lines.
    float tall = rect->GetRect().height;
    // Changes the width and passes the current height back in; the fitter then works out a new
    // height from the rewrapped text.
    rect->SetSizeDelta({900, rect->SizeDelta().y});
    driver->Step();
    EXPECT_LT(rect->GetRect().height, tall);
}

// The group and the fitter sit on the same object: the group reports a preferred height from its
// rows and the fitter writes it to the rectangle, which starts at zero height.
TEST_F(LayoutTest, NestedFittedListSizesToItsRows) {
    // A scroll content: a vertical list whose height follows its rows.
    auto* content = Container({400, 0});
    auto* group = content->Object()->AddComponent<VerticalLayoutGroup>();
    group->SetChildForceExpandHeight(false);
    group->SetSpacing(10);
    content->Object()->AddComponent<ContentSizeFitter>()->SetVerticalFit(ContentSizeFitter::FitMode::PreferredSize);
    for (int i = 0; i < 3; ++i) Child(content, "Row" + std::to_string(i), 10, 100);
    driver->Step();
    // Three rows and two gaps make 3 x 100 + 2 x 10 = 320. The fourth row adds one row and one
    // gap, giving 430.
    EXPECT_NEAR(content->GetRect().height, 320, 0.01f);
    Child(content, "Row3", 10, 100);
    driver->Step();
    EXPECT_NEAR(content->GetRect().height, 430, 0.01f);
}

TEST_F(LayoutTest, LayoutRunsLazilyOnlyForChangedTrees) {
    auto* list = Container({400, 1000});
    list->Object()->AddComponent<VerticalLayoutGroup>();
    auto* a = Child(list, "A", 100, 50);
    driver->Step();
    // The counter is reached through a static call rather than through this list, so the checks
    // compare with a snapshot instead of a fixed number.
    long long afterFirst = LayoutRebuilder::RebuildCount();
    driver->Step(10);
    EXPECT_EQ(LayoutRebuilder::RebuildCount(), afterFirst);
    EXPECT_FALSE(LayoutRebuilder::HasPending());

    // The setter marks the layout as pending right away but does not run it. The steps that follow
    // must add exactly one rebuild, not one for each step.
    a->Object()->GetComponent<LayoutElement>()->SetPreferredHeight(80);
    EXPECT_TRUE(LayoutRebuilder::HasPending());
    driver->Step(3);
    EXPECT_EQ(LayoutRebuilder::RebuildCount(), afterFirst + 1);

    // On demand, without waiting for the frame.
    a->Object()->GetComponent<LayoutElement>()->SetMinWidth(10);
    auto* b = Child(list, "B", 100, 50);
    // B was added after the last step, so a position below the top edge can come only from this
    // call.
    LayoutRebuilder::ForceRebuildLayoutImmediate(list);
    EXPECT_GT(Placed(list, b).y, 0);
}

// Follows one list as a row is destroyed, reordered and moved to another parent; nothing here asks
// for a rebuild explicitly.
TEST_F(LayoutTest, DestroyedOrMovedRowsLeaveTheListAtTheNextPass) {
    auto* list = Container({200, 500});
    list->Object()->AddComponent<VerticalLayoutGroup>()->SetChildForceExpandHeight(false);
    auto* a = Child(list, "A", 10, 50);
    auto* b = Child(list, "B", 10, 50);
    auto* c = Child(list, "C", 10, 50);
    driver->Step();
    EXPECT_NEAR(Placed(list, c).y, 100, 0.01f);
    Engine::Destroy(a->Object());
    driver->Step(2);
    // With A gone the others move up by its height of 50: B from 50 to 0 and C from 100 to 50.
    EXPECT_NEAR(Placed(list, b).y, 0, 0.01f);
    EXPECT_NEAR(Placed(list, c).y, 50, 0.01f);
    // Rows follow sibling order, so making C the first sibling swaps it with B.
    c->Object()->SetAsFirstSibling();
    driver->Step();
    EXPECT_NEAR(Placed(list, c).y, 0, 0.01f);
    EXPECT_NEAR(Placed(list, b).y, 50, 0.01f);
    b->Object()->SetParent(root->Object());
    driver->Step();
    EXPECT_EQ(list->Object()->GetComponent<VerticalLayoutGroup>()->RectChildren().size(), 1u);
}

// The panel has no size of its own to set; it gets its width from the screen through its anchors,
// so a screen change alone has to reach the group.
TEST_F(LayoutTest, GroupInsideStretchedPanelRelaysWhenTheScreenChanges) {
    auto* panel = Stretch("Panel", root->Object());
    auto* group = panel->Object()->AddComponent<HorizontalLayoutGroup>();
    (void)group;
    auto* a = Child(panel, "A", 10, 10);
    auto* b = Child(panel, "B", 10, 10);
    driver->Step();
    // The default settings expand width, so two children that prefer 10 share the 1080-wide panel
    // at 540 each. At a screen width of 800 they get 400 each and B starts at x = 400.
    EXPECT_NEAR(a->GetRect().width, 540, 0.01f);
    UISpace::SetScreenSize({800, 1000});
    driver->Step();
    EXPECT_NEAR(a->GetRect().width, 400, 0.01f);
    EXPECT_NEAR(b->WorldRect().x, 400, 0.01f);
}

// The ratio is width divided by height. Fitting takes the largest such rectangle inside the
// parent, enveloping the smallest one that covers it, and the two control modes derive one side
// from the rectangle's own other side.
TEST_F(LayoutTest, AspectRatioFitterKeepsTheShapeAgainstItsParent) {
    using Mode = AspectRatioFitter::AspectMode;
    struct Case {
        Mode mode;
        Vector2 parent;
        float ratio;
        Vector2 expected;
    };
    // Fitting 16:9 into 1080 x 1920 is limited by width: 1080 / (16 / 9) = 607.5. Enveloping the
    // same parent is limited by height: 1920 x 16 / 9 = 3413.333. The control modes start from 300
    // x 200, giving 300 / 2 = 150 high or 200 x 2 = 400 wide. A zero ratio and mode None leave 300
    // x 200 alone.
    const std::vector<Case> cases = {
        {Mode::FitInParent, {1080, 1920}, 16.f / 9.f, {1080, 607.5f}},
        {Mode::FitInParent, {1920, 1080}, 4.f / 3.f, {1440, 1080}},
        {Mode::EnvelopeParent, {1080, 1920}, 16.f / 9.f, {3413.333f, 1920}},
        {Mode::EnvelopeParent, {1920, 1080}, 1.f, {1920, 1920}},
        {Mode::WidthControlsHeight, {1000, 1000}, 2.f, {300, 150}},
        {Mode::HeightControlsWidth, {1000, 1000}, 2.f, {400, 200}},
        {Mode::FitInParent, {800, 600}, 0.f, {300, 200}},
        {Mode::None, {800, 600}, 2.f, {300, 200}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        RectTransform* parent = Container(c.parent);
        auto* rect = RectTransform::Create("Preview", parent->Object());
        rect->SetSizeDelta({300, 200});
        auto* fitter = rect->Object()->AddComponent<AspectRatioFitter>();
        fitter->SetAspectRatio(c.ratio);
        fitter->SetAspectMode(c.mode);
        // Read without a step, so setting the mode must apply the shape immediately.
        EXPECT_NEAR(rect->GetRect().width, c.expected.x, 0.01f);
        EXPECT_NEAR(rect->GetRect().height, c.expected.y, 0.01f);
        // Centring is checked where the fitter really drives the rectangle; with a zero ratio it
        // changes nothing.
        if (c.mode == Mode::FitInParent && c.ratio > 0) {
            Rect placed = Placed(parent, rect);
            EXPECT_NEAR(placed.x + placed.width / 2, c.parent.x / 2, 0.01f) << "centred";
            EXPECT_NEAR(placed.y + placed.height / 2, c.parent.y / 2, 0.01f);
        }
        Destroy(parent->Object());
    }
}

TEST_F(LayoutTest, AspectRatioFitterFollowsItsParentsSize) {
    RectTransform* parent = Container({1000, 1000});
    auto* rect = RectTransform::Create("Preview", parent->Object());
    auto* fitter = rect->Object()->AddComponent<AspectRatioFitter>();
    fitter->SetAspectMode(AspectRatioFitter::AspectMode::FitInParent);
    // Here the ratio is set after the mode, the reverse of the test above, and must reshape the
    // rectangle at once: 1000 / 2 = 500 high.
    fitter->SetAspectRatio(2);
    EXPECT_NEAR(rect->GetRect().height, 500, 0.01f);
    parent->SetSizeDelta({400, 1000});
    // The parent's change reaches the fitter during the step. The width is now the limit: 400 wide
    // and 400 / 2 = 200 high.
    driver->Step();
    EXPECT_NEAR(rect->GetRect().width, 400, 0.01f);
    EXPECT_NEAR(rect->GetRect().height, 200, 0.01f);
}

}  // namespace
