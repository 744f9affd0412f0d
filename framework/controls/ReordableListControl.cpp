/*
 * Owns the order of the rows and pushes it out to them. Changes are made to items_ first;
 * RefreshIndices then tells the rows their new index, and they set their own sibling position.
 * Awake has to find the content before rows can be added, since AddItem and InsertItem do nothing
 * without it.
 */
#include "framework/controls/ReordableListControl.hpp"

#include <algorithm>

#include "engine/core/SceneObject.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/layout/HorizontalLayoutGroup.hpp"
#include "engine/ui/layout/LayoutGroup.hpp"
#include "framework/controls/ReordableListItem.hpp"
#include "framework/utilities/ExtensionMethods.hpp"

namespace Nimbrel::UI::Controls {

void ReordableListControl::Awake() {
    Engine::LayoutGroup* group = content.Get();
    contentTransform_ = group ? Engine::RectTransform::Of(group->Object()) : nullptr;
    isHorizontal_ = dynamic_cast<Engine::HorizontalLayoutGroup*>(group) != nullptr;
    items_.clear();
    if (!group) return;
    for (Engine::SceneObject* child : group->Object()->Children())
        if (child->ActiveSelf())
            if (auto* item = child->GetComponent<ReordableListItem>()) items_.emplace_back(item);
    // Initialising a row sets its sibling index, so it waits until the walk over the children is
    // finished.
    for (int i = 0; i < static_cast<int>(items_.size()); ++i) items_[i]->Initialize(this, i);
}

int ReordableListControl::IndexOf(const ReordableListItem* item) const {
    for (int i = 0; i < static_cast<int>(items_.size()); ++i)
        if (items_[i].Get() == item) return i;
    return -1;
}

void ReordableListControl::AddItem(ReordableListItem* item) {
    if (!item || !contentTransform_) return;
    items_.emplace_back(item);
    item->Object()->SetParent(contentTransform_->Object());
    item->Initialize(this, static_cast<int>(items_.size()) - 1);
}

void ReordableListControl::InsertItem(int index, ReordableListItem* item) {
    if (!item || !contentTransform_) return;
    // The count itself is allowed and means append: with three rows, 9 becomes 3.
    index = std::clamp(index, 0, static_cast<int>(items_.size()));
    items_.insert(items_.begin() + index, Engine::Ref<ReordableListItem>(item));
    // The parent comes first because Initialize sets a sibling index, which counts among the
    // children of the current parent.
    item->Object()->SetParent(contentTransform_->Object());
    item->Initialize(this, index);
    RefreshIndices();
}

void ReordableListControl::RemoveItem(ReordableListItem* item) {
    int index = IndexOf(item);
    if (index < 0) return;
    items_.erase(items_.begin() + index);
    item->Object()->SetParent(nullptr);
    // This resets the row's index to -1, without which a later Initialize would ignore the row.
    item->Uninitialize();
    RefreshIndices();
}

void ReordableListControl::MoveItem(int fromIndex, int toIndex) {
    const int count = static_cast<int>(items_.size());
    // This also guards the clamps below, whose upper bound would be -1 for an empty list.
    if (count < 2) return;
    fromIndex = std::clamp(fromIndex, 0, count - 1);
    toIndex = std::clamp(toIndex, 0, count - 1);
    ExtensionMethods::Move(items_, static_cast<std::size_t>(fromIndex), static_cast<std::size_t>(toIndex));
    RefreshIndices();
}

void ReordableListControl::MoveItem(ReordableListItem* item, int toIndex) {
    int fromIndex = IndexOf(item);
    if (fromIndex < 0) return;
    MoveItem(fromIndex, toIndex);
}

void ReordableListControl::RefreshIndices() {
    // Rows destroyed elsewhere leave empty references, which the loop below would otherwise
    // dereference.
    std::erase_if(items_, [](const auto& item) { return !item; });
    // Going upward from 0 matters: placing a row shifts those not yet placed and leaves the
    // earlier ones where they are.
    for (int i = 0; i < static_cast<int>(items_.size()); ++i) items_[i]->RefreshIndex(i);
}

}  // namespace Nimbrel::UI::Controls
