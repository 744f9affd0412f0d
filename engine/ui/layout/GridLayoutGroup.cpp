/*
 * Turns the child count, cell size, spacing and constraint into the size a grid wants, then into a
 * column and a row for each child. The base class collects the children during horizontal input,
 * and the later steps reuse that list. Those steps must run as horizontal input, horizontal
 * layout, vertical input, vertical layout, because a flexible grid counts its rows from a width
 * that is settled by then. The flexible column count is not stored, so vertical input and
 * placement derive it separately and must keep the same formula.
 */
#include "engine/ui/layout/GridLayoutGroup.hpp"

#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/ui/RectTransform.hpp"

namespace Engine {

// The early return keeps a setter called with the current value from queueing a rebuild.
#define ORVALIS_GRID_SETTER(Name, field, Type)   \
    void GridLayoutGroup::Set##Name(Type value) { \
        if (field == value) return;               \
        field = value;                            \
        SetDirty();                               \
    }

ORVALIS_GRID_SETTER(StartCorner, startCorner_, Corner)
ORVALIS_GRID_SETTER(StartAxis, startAxis_, Axis)
ORVALIS_GRID_SETTER(CellSize, cellSize_, Vector2)
ORVALIS_GRID_SETTER(Spacing, spacing_, Vector2)
ORVALIS_GRID_SETTER(Constraint, constraint_, Constraint)

#undef ORVALIS_GRID_SETTER

void GridLayoutGroup::SetConstraintCount(int count) {
    // The count is a divisor in the sizing and placement code, so zero must not get through. It is
    // clamped before the comparison, so passing 0 while the count is 1 changes nothing.
    count = std::max(1, count);
    if (constraintCount_ == count) return;
    constraintCount_ = count;
    SetDirty();
}

namespace {
int CeilToInt(float v) { return static_cast<int>(std::ceil(v)); }
int FloorToInt(float v) { return static_cast<int>(std::floor(v)); }
}  // namespace

void GridLayoutGroup::CalculateLayoutInputHorizontal() {
    // Fills rectChildren_, so it has to come before the count is read.
    LayoutGroup::CalculateLayoutInputHorizontal();
    int count = static_cast<int>(rectChildren_.size());
    int minColumns = 0;
    int preferredColumns = 0;
    if (constraint_ == Constraint::FixedColumnCount) {
        minColumns = preferredColumns = constraintCount_;
    } else if (constraint_ == Constraint::FixedRowCount) {
        // Seven children in 3 rows give 2.333 and so 3 columns. The small subtraction keeps a
        // quotient that lands a hair above a whole number from adding an empty column; 6 / 3 still
        // gives 2.
        minColumns = preferredColumns = CeilToInt(count / static_cast<float>(constraintCount_) - 0.001f);
    } else {
        // A flexible grid can shrink to one column but prefers a roughly square shape: 7 children
        // give a root of 2.65 and so 3 preferred columns.
        minColumns = 1;
        preferredColumns = CeilToInt(std::sqrt(static_cast<float>(count)));
    }
    float horizontal = static_cast<float>(Padding().Horizontal());
    // Each column brings one spacing with it, and the last one is taken off again. With padding
    // 20, cells of 100, spacing 10 and 3 columns this is 20 + 330 - 10 = 340. The flexible size of
    // -1 states no opinion.
    SetLayoutInputForAxis(horizontal + (cellSize_.x + spacing_.x) * minColumns - spacing_.x,
                          horizontal + (cellSize_.x + spacing_.x) * preferredColumns - spacing_.x, -1, 0);
}

void GridLayoutGroup::CalculateLayoutInputVertical() {
    int count = static_cast<int>(rectChildren_.size());
    int minRows = 0;
    if (constraint_ == Constraint::FixedColumnCount) {
        minRows = CeilToInt(count / static_cast<float>(constraintCount_) - 0.001f);
    } else if (constraint_ == Constraint::FixedRowCount) {
        minRows = constraintCount_;
    } else {
        // This is the width after the horizontal layout, which is why rows cannot be counted any
        // earlier.
        float width = GetRectTransform() ? GetRectTransform()->GetRect().width : 0.f;
        int cellCountX = 1;
        // Adding one spacing to the inner width makes up for the last column having none after it.
        // A width of 340 with padding 20, cells of 100 and spacing 10 gives 330.001 / 110, so 3
        // columns; the 0.001 keeps an exact fit from rounding down to 2.
        if (cellSize_.x + spacing_.x > 0)
            cellCountX = std::max(1, FloorToInt((width - Padding().Horizontal() + spacing_.x + 0.001f) /
                                                (cellSize_.x + spacing_.x)));
        minRows = CeilToInt(count / static_cast<float>(cellCountX));
    }
    float minSpace = Padding().Vertical() + (cellSize_.y + spacing_.y) * minRows - spacing_.y;
    SetLayoutInputForAxis(minSpace, minSpace, -1, 1);
}

void GridLayoutGroup::SetLayoutHorizontal() { SetCellsAlongAxis(0); }

void GridLayoutGroup::SetLayoutVertical() { SetCellsAlongAxis(1); }

void GridLayoutGroup::SetCellsAlongAxis(int axis) {
    int count = static_cast<int>(rectChildren_.size());
    if (axis == 0) {
        // Sizes only; the vertical pass places the cells.
        for (RectTransform* child : rectChildren_) {
            // Both anchors sit on the top left corner, so the size delta acts as the cell's size
            // whatever the parent measures.
            child->SetAnchors({0, 1}, {0, 1});
            child->SetSizeDelta(cellSize_);
        }
        return;
    }
    // Beyond this point count is at least 1, which std::clamp below relies on: its upper bound
    // must not be less than 1.
    if (count == 0 || !GetRectTransform()) return;

    Rect rect = GetRectTransform()->GetRect();
    int cellCountX = 1;
    int cellCountY = 1;
    if (constraint_ == Constraint::FixedColumnCount) {
        cellCountX = constraintCount_;
        // Integer division rounded up: 7 children in 3 columns give 2 + 1 = 3 rows.
        if (count > cellCountX) cellCountY = count / cellCountX + (count % cellCountX > 0 ? 1 : 0);
    } else if (constraint_ == Constraint::FixedRowCount) {
        cellCountY = constraintCount_;
        if (count > cellCountY) cellCountX = count / cellCountY + (count % cellCountY > 0 ? 1 : 0);
    } else {
        // A cell step of zero or less would put no limit on how many fit, so the count becomes
        // unbounded and is cut down to the child count later.
        if (cellSize_.x + spacing_.x <= 0)
            cellCountX = INT_MAX;
        else
            cellCountX = std::max(1, FloorToInt((rect.width - Padding().Horizontal() + spacing_.x + 0.001f) /
                                                (cellSize_.x + spacing_.x)));
        if (cellSize_.y + spacing_.y <= 0)
            cellCountY = INT_MAX;
        else
            cellCountY = std::max(1, FloorToInt((rect.height - Padding().Vertical() + spacing_.y + 0.001f) /
                                                (cellSize_.y + spacing_.y)));
    }

    // The corner values work as two bits: the remainder picks the right side and the quotient the
    // lower side. LowerLeft is 2, which gives cornerX 0 and cornerY 1.
    int cornerX = static_cast<int>(startCorner_) % 2;
    int cornerY = static_cast<int>(startCorner_) / 2;
    int cellsPerMainAxis, actualCellCountX, actualCellCountY;
    if (startAxis_ == Axis::Horizontal) {
        cellsPerMainAxis = cellCountX;
        // Only cells in use count towards the block that gets aligned. Two children in a grid with
        // room for 5 columns are aligned as a block 2 columns wide.
        actualCellCountX = std::clamp(cellCountX, 1, count);
        actualCellCountY = std::clamp(cellCountY, 1, CeilToInt(count / static_cast<float>(cellsPerMainAxis)));
    } else {
        cellsPerMainAxis = cellCountY;
        actualCellCountY = std::clamp(cellCountY, 1, count);
        actualCellCountX = std::clamp(cellCountX, 1, CeilToInt(count / static_cast<float>(cellsPerMainAxis)));
    }

    Vector2 requiredSpace{actualCellCountX * cellSize_.x + (actualCellCountX - 1) * spacing_.x,
                          actualCellCountY * cellSize_.y + (actualCellCountY - 1) * spacing_.y};
    Vector2 startOffset{GetStartOffset(0, requiredSpace.x), GetStartOffset(1, requiredSpace.y)};

    for (int i = 0; i < count; ++i) {
        int positionX, positionY;
        if (startAxis_ == Axis::Horizontal) {
            // With 3 columns, child 3 lands in column 0 of row 1.
            positionX = i % cellsPerMainAxis;
            positionY = i / cellsPerMainAxis;
        } else {
            positionX = i / cellsPerMainAxis;
            positionY = i % cellsPerMainAxis;
        }
        // Mirrors the index within the used columns, so with 3 columns a start corner on the right
        // moves column 0 to column 2.
        if (cornerX == 1) positionX = actualCellCountX - 1 - positionX;
        if (cornerY == 1) positionY = actualCellCountY - 1 - positionY;
        SetChildAlongAxis(rectChildren_[i], 0, startOffset.x + (cellSize_.x + spacing_.x) * positionX, cellSize_.x);
        SetChildAlongAxis(rectChildren_[i], 1, startOffset.y + (cellSize_.y + spacing_.y) * positionY, cellSize_.y);
    }
}

}  // namespace Engine
