#pragma once
// A list whose rows the user reorders by dragging. The rows' order in Items always matches
// their sibling order under the content; a dragged row floats above the list while a
// placeholder keeps its place in the layout.
#include <vector>

#include "engine/core/Ref.hpp"
#include "framework/controls/Control.hpp"

namespace Engine {
class Canvas;
class LayoutGroup;
class RectTransform;
}  // namespace Engine

namespace Nimbrel::UI::Controls {

class ReordableListItem;

class ReordableListControl final : public Control {
public:
    // Set on the resource.
    Engine::Ref<Engine::Canvas> canvas;  // its scale factor turns pointer movement into layout units
    Engine::Ref<Engine::LayoutGroup> content;

    Engine::Canvas* Canvas() const { return canvas.Get(); }
    Engine::RectTransform* ContentTransform() const { return contentTransform_.Get(); }
    bool IsHorizontal() const { return isHorizontal_; }
    const std::vector<Engine::Ref<ReordableListItem>>& Items() const { return items_; }

    void AddItem(ReordableListItem* item);
    void InsertItem(int index, ReordableListItem* item);
    // A row not in the list is ignored.
    void RemoveItem(ReordableListItem* item);
    // Indices are held inside the list; with fewer than two rows nothing moves.
    void MoveItem(int fromIndex, int toIndex);
    void MoveItem(ReordableListItem* item, int toIndex);
    int IndexOf(const ReordableListItem* item) const;

    // Component
    void Awake() override;

private:
    void RefreshIndices();

    Engine::Ref<Engine::RectTransform> contentTransform_;
    bool isHorizontal_ = false;
    std::vector<Engine::Ref<ReordableListItem>> items_;
};

}  // namespace Nimbrel::UI::Controls
