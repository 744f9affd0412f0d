#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Resources.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/layout/LayoutRebuilder.hpp"
#include "framework/layout/GridLayoutGroupExtended.hpp"
#include "support/PlayerFixture.hpp"

using Engine::GridLayoutGroup;
using Engine::TextAnchor;
using Engine::Vector2;
using Tussock::GridLayoutGroupExtended;

namespace {

class GridLayoutGroupExtendedTests : public Testing::PlayerFixture {
protected:
    // A 400 x 400 grid of `count` 100 x 100 cells; returns the cells' anchored positions.
    template <class Grid = GridLayoutGroupExtended>
    std::vector<Vector2> Layout(int count, GridLayoutGroup::Constraint constraint, int constraintCount,
                                TextAnchor alignment, GridLayoutGroup::Axis axis = GridLayoutGroup::Axis::Horizontal,
                                GridLayoutGroup::Corner corner = GridLayoutGroup::Corner::UpperLeft) {
        Engine::BuildScope scope;
        auto* canvasObject = MakeObject("Canvas");
        canvasObject->AddComponent<Engine::Canvas>();
        auto* root = Engine::RectTransform::Create("Grid", canvasObject);
        root->SetSizeDelta({400, 400});
        auto* grid = root->Object()->AddComponent<Grid>();
        grid->SetCellSize({100, 100});
        grid->SetConstraint(constraint);
        grid->SetConstraintCount(constraintCount);
        grid->SetChildAlignment(alignment);
        grid->SetStartAxis(axis);
        grid->SetStartCorner(corner);
        std::vector<Engine::RectTransform*> cells;
        for (int i = 0; i < count; ++i) cells.push_back(Engine::RectTransform::Create("Cell", root->Object()));
        Engine::LayoutRebuilder::ForceRebuildLayoutImmediate(root);
        std::vector<Vector2> positions;
        for (auto* cell : cells) positions.push_back(cell->AnchoredPosition());
        return positions;
    }
};

}  // namespace

TEST_F(GridLayoutGroupExtendedTests, AShortLastRowIsAlignedOnItsOwn) {
    using C = GridLayoutGroup::Constraint;
    // Five cells, two a row, centred: rows of 2, 2 and 1, the single one between the columns.
    auto five = Layout(5, C::FixedColumnCount, 2, TextAnchor::UpperCenter);
    EXPECT_FLOAT_EQ(five[4].x, (five[0].x + five[1].x) / 2);
    EXPECT_FLOAT_EQ(five[2].x, five[0].x);
    EXPECT_LT(five[4].y, five[2].y);

    // Six cells in rows of three: the last row is full and lies like the others.
    auto six = Layout(6, C::FixedColumnCount, 3, TextAnchor::MiddleCenter);
    for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(six[3 + i].x, six[i].x) << i;

    // Seven in rows of three, centred: the seventh sits under the second column.
    auto seven = Layout(7, C::FixedColumnCount, 3, TextAnchor::MiddleCenter);
    EXPECT_FLOAT_EQ(seven[6].x, seven[1].x);

    // Filled by columns, two a column, middle left: the last column's cell is centred vertically.
    auto columns = Layout(5, C::FixedRowCount, 2, TextAnchor::MiddleLeft, GridLayoutGroup::Axis::Vertical);
    EXPECT_FLOAT_EQ(columns[4].y, (columns[0].y + columns[1].y) / 2);
    EXPECT_GT(columns[4].x, columns[2].x);

    // Right-aligned: the short row ends under the last column.
    auto right = Layout(5, C::FixedColumnCount, 3, TextAnchor::UpperRight);
    EXPECT_FLOAT_EQ(right[4].x, right[2].x);
}

TEST_F(GridLayoutGroupExtendedTests, UpperLeftLaysOutLikeTheEngine) {
    using C = GridLayoutGroup::Constraint;
    using Axis = GridLayoutGroup::Axis;
    using Corner = GridLayoutGroup::Corner;
    struct Case {
        int count;
        C constraint;
        int constraintCount;
        Axis axis;
        Corner corner;
    } const cases[] = {
        {7, C::FixedColumnCount, 3, Axis::Horizontal, Corner::UpperLeft},
        {7, C::FixedColumnCount, 3, Axis::Horizontal, Corner::LowerLeft},
        {5, C::FixedRowCount, 2, Axis::Vertical, Corner::UpperLeft},
        {9, C::Flexible, 0, Axis::Horizontal, Corner::UpperLeft},
        {3, C::FixedColumnCount, 0, Axis::Horizontal, Corner::UpperLeft},  // a count below 1 is 1
    };
    for (const Case& c : cases) {
        auto extended = Layout(c.count, c.constraint, c.constraintCount, TextAnchor::UpperLeft, c.axis, c.corner);
        auto engine = Layout<GridLayoutGroup>(c.count, c.constraint, c.constraintCount, TextAnchor::UpperLeft, c.axis,
                                              c.corner);
        ASSERT_EQ(extended.size(), engine.size());
        for (std::size_t i = 0; i < engine.size(); ++i) EXPECT_EQ(extended[i], engine[i]) << c.count << " cell " << i;
    }
}
