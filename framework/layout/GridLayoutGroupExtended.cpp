/*
 * Lays out equal cells in a grid whose last line gets a start offset of its own. SetLayoutVertical
 * works out the columns and rows, then the offsets for full lines and for the last one, and
 * finally places each child. It writes both axes, so the x positions from SetLayoutHorizontal
 * stand only until it runs.
 */
#include "framework/layout/GridLayoutGroupExtended.hpp"

#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/ui/RectTransform.hpp"

namespace Tussock {

namespace {

int CeilDiv(int count, int per) { return static_cast<int>(std::ceil(count / static_cast<float>(per))); }

}  // namespace

void GridLayoutGroupExtended::SetLayoutHorizontal() { SetCellsAlongAxis(0); }

void GridLayoutGroupExtended::SetLayoutVertical() {
    const auto& children = RectChildren();
    const int n = static_cast<int>(children.size());
    // The clamps below need n to be at least 1, since std::clamp is undefined when the upper bound
    // is under the lower.
    if (n == 0 || !GetRectTransform()) return;
    const Engine::Rect rect = GetRectTransform()->GetRect();
    const Engine::Vector2 cell = CellSize();
    const Engine::Vector2 spacing = GetSpacing();
    // At least 1, as the count is used as a divisor.
    const int fixed = std::max(1, ConstraintCount());

    int cx = 1;
    int cy = 1;
    if (GetConstraint() == Constraint::FixedColumnCount) {
        cx = fixed;
        cy = n <= cx ? 1 : CeilDiv(n, cx);
    } else if (GetConstraint() == Constraint::FixedRowCount) {
        cy = fixed;
        cx = n <= cy ? 1 : CeilDiv(n, cy);
    } else {
        // One spacing is added because n cells have only n - 1 gaps: without padding, width 320,
        // cell 100 and spacing 10 give 330 / 110 = 3. The 0.001 keeps rounding from losing a cell
        // that just fits. A step of zero or less cannot be divided by, so the count is unlimited
        // until clamped below.
        cx = cell.x + spacing.x <= 0
                 ? INT_MAX
                 : std::max(1, static_cast<int>(std::floor((rect.width - Padding().Horizontal() + spacing.x + 0.001f) /
                                                           (cell.x + spacing.x))));
        cy = cell.y + spacing.y <= 0
                 ? INT_MAX
                 : std::max(1, static_cast<int>(std::floor((rect.height - Padding().Vertical() + spacing.y + 0.001f) /
                                                           (cell.y + spacing.y))));
    }

    const bool horizontal = StartAxis() == Axis::Horizontal;
    const int m = horizontal ? cx : cy;  // cells per main line
    int ax, ay;
    if (horizontal) {
        ax = std::clamp(cx, 1, n);
        ay = std::clamp(cy, 1, CeilDiv(n, m));
    } else {
        ay = std::clamp(cy, 1, n);
        ax = std::clamp(cx, 1, CeilDiv(n, m));
    }
    const auto span = [](int cells, float size, float gap) { return cells * size + (cells - 1) * gap; };
    const float sx = GetStartOffset(0, span(ax, cell.x, spacing.x));
    const float sy = GetStartOffset(1, span(ay, cell.y, spacing.y));

    int k = n % m;
    // No remainder means the last line is full: 5 cells in lines of 3 leave 2, while 6 leave 0,
    // which stands for 3.
    if (k == 0) k = m;
    const float lx = GetStartOffset(0, span(horizontal ? k : ax, cell.x, spacing.x));
    const float ly = GetStartOffset(1, span(horizontal ? ay : k, cell.y, spacing.y));

    const int corner = static_cast<int>(StartCorner());
    for (int i = 0; i < n; ++i) {
        const bool lastLine = i >= n - k;
        int column = horizontal ? i % m : i / m;
        int row = horizontal ? i / m : i % m;
        // Odd corner values mirror the columns and values from 2 up mirror the rows: with ax = 3,
        // column 0 becomes 2.
        if (corner % 2 == 1) column = ax - 1 - column;
        if (corner >= 2) row = ay - 1 - row;
        SetChildAlongAxis(children[i], 0, (lastLine ? lx : sx) + (cell.x + spacing.x) * column, cell.x);
        SetChildAlongAxis(children[i], 1, (lastLine ? ly : sy) + (cell.y + spacing.y) * row, cell.y);
    }
}

}  // namespace Tussock
