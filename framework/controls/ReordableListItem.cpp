/*
 * Lets a row be dragged out of its layout while an empty holder of the same size fills its slot.
 * Beginning a drag lifts the row and creates the holder; dragging moves the row and asks the list
 * to reorder when it passes over another; ending it puts the row back at the holder's last index.
 * The list answers a reorder by calling RefreshIndex, which moves the holder during a drag and the
 * row itself otherwise. An index of -1 marks a row that belongs to no list, and the list and drag
 * calls then do nothing.
 */
#include "framework/controls/ReordableListItem.hpp"

#include <algorithm>

#include "engine/core/SceneObject.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/RectTransform.hpp"
#include "framework/controls/ReordableListControl.hpp"

namespace Nimbrel::UI::Controls {

void ReordableListItem::Initialize(ReordableListControl* control, int index) {
    if (index_ != -1) return;
    control_ = control;
    canvasGroup_ = Object()->GetComponent<Engine::CanvasGroup>();
    myTransform_ = Engine::RectTransform::Of(Object());
    // Must be set before RefreshIndex, which returns at once while the index is -1.
    index_ = index;
    RefreshIndex(index);
}

void ReordableListItem::RefreshIndex(int index) {
    if (index_ == -1) return;
    index_ = index;
    Engine::RectTransform* placed = holderTransform_ ? holderTransform_.Get() : myTransform_.Get();
    if (placed) placed->Object()->SetSiblingIndex(index);
}

void ReordableListItem::Uninitialize() {
    if (index_ == -1) return;
    // A row may be removed in the middle of a drag, so raycasts are restored here, before the
    // group is let go.
    if (canvasGroup_) canvasGroup_->SetBlocksRaycasts(true);
    control_ = nullptr;
    canvasGroup_ = nullptr;
    myTransform_ = nullptr;
    index_ = -1;
    DestroyHolder();
}

void ReordableListItem::DestroyHolder() {
    if (Engine::RectTransform* holder = holderTransform_.Get()) Engine::Destroy(holder->Object());
    holderTransform_ = nullptr;
}

// The holder sits under the list's content, not under this row, so it would outlive the row if not
// destroyed here.
void ReordableListItem::OnDestroy() { DestroyHolder(); }

void ReordableListItem::OnBeginDrag(Engine::PointerEventData&) {
    ReordableListControl* control = control_.Get();
    if (index_ == -1 || !control || !control->ContentTransform() || !myTransform_) return;
    // Moves the row out of the content, so that the layout no longer places it and the pointer
    // can.
    Object()->SetParent(control->Object());
    if (canvasGroup_) canvasGroup_->SetBlocksRaycasts(false);
    DestroyHolder();
    Engine::RectTransform* holder =
        Engine::RectTransform::Create(Object()->Name() + " (Holder)", control->ContentTransform()->Object());
    holder->Object()->SetSiblingIndex(index_);
    holder->SetSizeDelta(myTransform_->GetRect().Size());
    holderTransform_ = holder;
}

void ReordableListItem::OnDrag(Engine::PointerEventData& eventData) {
    ReordableListControl* control = control_.Get();
    if (index_ == -1 || !control || !myTransform_) return;
    Engine::Canvas* canvas = control->Canvas();
    const float scale = canvas ? canvas->ScaleFactor() : 1;
    // A canvas not scaled yet gives no way to convert the pointer: the row stays.
    if (scale <= 0) return;
    Engine::Vector2 position = myTransform_->AnchoredPosition();
    // Pointer movement is in screen units: at a scale of 2, a delta of 10 moves the row by 5. The
    // other axis stays fixed.
    if (control->IsHorizontal()) position.x += eventData.delta.x / scale;
    else position.y += eventData.delta.y / scale;
    myTransform_->SetAnchoredPosition(position);

    const Engine::Vector3 world = myTransform_->Position();
    for (const auto& other : control->Items()) {
        if (!other || other.Get() == this) continue;
        auto* rect = Engine::RectTransform::Of(other->Object());
        if (!rect) continue;
        auto corners = rect->GetWorldCorners();
        float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
        for (const auto& corner : corners) {
            minX = std::min(minX, corner.x);
            maxX = std::max(maxX, corner.x);
            minY = std::min(minY, corner.y);
            maxY = std::max(maxY, corner.y);
        }
        // The upper bounds are excluded, so a point on the edge shared by two touching rows
        // belongs to one of them: for 0 to 100, x = 100 falls to the next.
        if (world.x >= minX && world.x < maxX && world.y >= minY && world.y < maxY) {
            control->MoveItem(index_, other->Index());
            // MoveItem has reordered the vector being walked, so the loop must not go on.
            return;
        }
    }
}

void ReordableListItem::OnEndDrag(Engine::PointerEventData&) {
    ReordableListControl* control = control_.Get();
    if (index_ == -1 || !control) return;
    DestroyHolder();
    if (Engine::RectTransform* content = control->ContentTransform()) {
        Object()->SetParent(content->Object());
        // By now index_ holds the result of any moves made during the drag.
        Object()->SetSiblingIndex(index_);
    }
    if (canvasGroup_) canvasGroup_->SetBlocksRaycasts(true);
}

}  // namespace Nimbrel::UI::Controls
