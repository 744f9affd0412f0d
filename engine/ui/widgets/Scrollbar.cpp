/*
 * Turns pointer presses and drags on a track into a value from 0 to 1 and shows it by moving the
 * handle's anchors inside its parent. User input and SetValue end in Set, which clamps, redraws
 * and raises onValueChanged only when the visible value changes. Begin-drag stores the grab offset
 * that later drag events subtract. Directions are reduced to an axis and a reversed flag.
 */
#include "engine/ui/widgets/Scrollbar.hpp"

#include <cmath>

#include "engine/ui/RectTransform.hpp"

namespace Engine {

namespace {
float& At(Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }
float At(const Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }
}  // namespace

int Scrollbar::Axis() const {
    return (direction_ == Direction::LeftToRight || direction_ == Direction::RightToLeft) ? 0 : 1;
}

bool Scrollbar::Reversed() const {
    return direction_ == Direction::RightToLeft || direction_ == Direction::TopToBottom;
}

// value_ keeps the unsnapped number and snapping happens on reading. With 5 steps, 0.3 becomes
// round(1.2) / 4 = 0.25. With 0 or 1 steps the value is returned as it is, which also avoids
// dividing by zero.
float Scrollbar::Value() const {
    float v = value_;
    if (numberOfSteps_ > 1) v = std::round(v * static_cast<float>(numberOfSteps_ - 1)) / static_cast<float>(numberOfSteps_ - 1);
    return v;
}

void Scrollbar::Set(float input, bool sendCallback) {
    float before = Value();
    value_ = Clamp01(input);
    // Compares snapped values, so a move within the same step is stored in value_ but neither
    // redraws nor notifies.
    if (Value() == before) return;
    UpdateVisuals();
    if (sendCallback) onValueChanged.Invoke(Value());
}

void Scrollbar::SetSize(float size) {
    size = Clamp01(size);
    if (size == size_) return;
    size_ = size;
    UpdateVisuals();
}

void Scrollbar::SetNumberOfSteps(int steps) {
    numberOfSteps_ = std::clamp(steps, 0, 11);
    Set(value_, true);
    UpdateVisuals();
}

void Scrollbar::SetDirection(Direction direction) {
    direction_ = direction;
    UpdateVisuals();
}

void Scrollbar::SetHandleRect(RectTransform* rect) {
    handleRect_ = rect;
    UpdateVisuals();
}

void Scrollbar::UpdateVisuals() {
    RectTransform* handle = handleRect_.Get();
    if (!handle) return;
    int axis = Axis();
    // The handle can travel only the part of the track it does not cover. With size 0.2 and value
    // 0.25, movement is 0.2, giving anchors 0.2 to 0.4, or 0.6 to 0.8 when reversed.
    float movement = Clamp01(Value()) * (1 - size_);
    Vector2 min = Vector2::Zero(), max = Vector2::One();
    if (Reversed()) {
        At(min, axis) = 1 - movement - size_;
        At(max, axis) = 1 - movement;
    } else {
        At(min, axis) = movement;
        At(max, axis) = movement + size_;
    }
    handle->SetAnchors(min, max);
}

void Scrollbar::UpdateDrag(const PointerEventData& eventData) {
    RectTransform* handle = handleRect_.Get();
    RectTransform* track = handle ? handle->ParentRectTransform() : nullptr;
    if (!track) return;
    Vector2 local;
    if (!track->ScreenPointToLocalPoint(eventData.position, local)) return;
    int axis = Axis();
    Engine::Rect r = track->GetRect();
    float remaining = At(r.Size(), axis) * (1 - size_);
    // A handle as long as its track has nowhere to go, and the division below needs a positive
    // length.
    if (remaining <= 0) return;
    // Position of the handle's lower edge along the track, from the track's lower edge.
    float handleCentre = At(local, axis) - At(offset_, axis) - At(r.Min(), axis);
    float handleLength = At(r.Size(), axis) * size_;
    // Half the handle's length turns its centre into its lower edge. On a track 100 long with size
    // 0.2, a centre at 50 gives (50 - 10) / 80 = 0.5. Results outside 0 to 1 are clamped by Set.
    float t = (handleCentre - handleLength / 2) / remaining;
    SetValue(Reversed() ? 1 - t : t);
}

void Scrollbar::OnPointerDown(PointerEventData& eventData) {
    if (eventData.button != 0 || !IsActiveAndEnabled() || !IsInteractable()) return;
    Selectable::OnPointerDown(eventData);
    RectTransform* handle = handleRect_.Get();
    if (!handle || handle->ContainsScreenPoint(eventData.position)) return;
    // A press on the track beside the handle pages towards it.
    Vector2 local;
    if (!handle->ScreenPointToLocalPoint(eventData.position, local)) return;
    float along = At(local, Axis()) - At(handle->GetRect().Center(), Axis());
    // Positions grow to the right and upwards, so in a reversed direction a press on that side
    // means a lower value.
    bool towardsHigher = (along > 0) != Reversed();
    SetValue(Value() + (towardsHigher ? size_ : -size_));
}

// Uses the press position because the pointer may have moved since. If the press missed the
// handle, the offset stays zero and the handle centres on the pointer.
void Scrollbar::OnBeginDrag(PointerEventData& eventData) {
    offset_ = {};
    RectTransform* handle = handleRect_.Get();
    Vector2 local;
    if (handle && handle->ContainsScreenPoint(eventData.pressPosition) &&
        handle->ScreenPointToLocalPoint(eventData.pressPosition, local))
        offset_ = local - handle->GetRect().Center();
}

void Scrollbar::OnDrag(PointerEventData& eventData) {
    if (eventData.button != 0 || !IsActiveAndEnabled() || !IsInteractable()) return;
    UpdateDrag(eventData);
}

void Scrollbar::OnInitializePotentialDrag(PointerEventData& eventData) { eventData.useDragThreshold = false; }

void Scrollbar::OnEnable() {
    Selectable::OnEnable();
    UpdateVisuals();
}

}  // namespace Engine
