/*
 * Replaces or empties the item list as a whole and asks for a redraw, except when clearing an
 * empty list.
 */
#include "engine/ui/RawImageBatch.hpp"

namespace Engine {

void RawImageBatch::SetItems(std::vector<Item> items) {
    items_ = std::move(items);
    SetAllDirty();
}

void RawImageBatch::Clear() {
    if (items_.empty()) return;
    items_.clear();
    SetAllDirty();
}

}  // namespace Engine
