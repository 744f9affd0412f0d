#pragma once
// The engine's grid, except that an incomplete last row (or, filling by columns, last column)
// is aligned on its own by the grid's child alignment: centred under a centred grid instead of
// starting under the first column. With upper-left alignment it lays out like the engine's.
#include "engine/ui/layout/GridLayoutGroup.hpp"

namespace Tussock {

class GridLayoutGroupExtended : public Engine::GridLayoutGroup {
public:
    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override;
};

}  // namespace Tussock
