#pragma once
// Children in a grid of cells of one size, filled from a start corner along a start axis;
// the number of columns or rows is free (as many as fit) or fixed by the constraint. The
// constraint count is at least 1, and a cell size of zero never divides by zero.
#include "engine/core/Math.hpp"
#include "engine/ui/layout/LayoutGroup.hpp"

namespace Engine {

class GridLayoutGroup : public LayoutGroup {
public:
    enum class Corner { UpperLeft = 0, UpperRight = 1, LowerLeft = 2, LowerRight = 3 };
    enum class Axis { Horizontal = 0, Vertical = 1 };
    enum class Constraint { Flexible = 0, FixedColumnCount = 1, FixedRowCount = 2 };

    Corner StartCorner() const { return startCorner_; }
    void SetStartCorner(Corner corner);
    Axis StartAxis() const { return startAxis_; }
    void SetStartAxis(Axis axis);
    Vector2 CellSize() const { return cellSize_; }
    void SetCellSize(Vector2 size);
    Vector2 GetSpacing() const { return spacing_; }
    void SetSpacing(Vector2 spacing);
    Constraint GetConstraint() const { return constraint_; }
    void SetConstraint(Constraint constraint);
    int ConstraintCount() const { return constraintCount_; }
    void SetConstraintCount(int count);  // values below 1 are taken as 1

    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override;

protected:
    // Axis 0 sizes the cells; axis 1 places them.
    void SetCellsAlongAxis(int axis);

private:
    Corner startCorner_ = Corner::UpperLeft;
    Axis startAxis_ = Axis::Horizontal;
    Vector2 cellSize_{100, 100};
    Vector2 spacing_{0, 0};
    Constraint constraint_ = Constraint::Flexible;
    int constraintCount_ = 2;
};

}  // namespace Engine
