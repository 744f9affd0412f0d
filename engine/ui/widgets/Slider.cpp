/*
 * Keeps a value between two bounds and shows it through the anchors of an optional fill and
 * handle. Pointer positions become a fraction of the click rectangle, then a value through
 * SetNormalizedValue, and finally reach Set, which clamps, stores, redraws and notifies. Changing
 * the bounds or the whole-number mode sends the current value through Set again. A press sets the
 * grab offset that the following drag events subtract.
 */
#include "engine/ui/widgets/Slider.hpp"

#include <cmath>

#include "engine/ui/RectTransform.hpp"

namespace Engine {

namespace {
float& At(Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }
float At(const Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }
}  // namespace

int Slider::Axis() const {
    return (direction_ == Direction::LeftToRight || direction_ == Direction::RightToLeft) ? 0 : 1;
}

bool Slider::Reversed() const {
    return direction_ == Direction::RightToLeft || direction_ == Direction::TopToBottom;
}

void Slider::SetMinValue(float value) {
    if (minValue_ == value) return;
    minValue_ = value;
    Set(value_, true);
    // Set redraws only if the value changed, yet the fraction moves with the bounds. A value of 5
    // in 0 to 10 stays 5 when the minimum becomes 2, but its fraction drops from 0.5 to 0.375.
    UpdateVisuals();
}

void Slider::SetMaxValue(float value) {
    if (maxValue_ == value) return;
    maxValue_ = value;
    Set(value_, true);
    UpdateVisuals();
}

void Slider::SetWholeNumbers(bool value) {
    if (wholeNumbers_ == value) return;
    wholeNumbers_ = value;
    Set(value_, true);
    UpdateVisuals();
}

float Slider::ClampValue(float input) const {
    // The minimum may be larger than the maximum, while std::clamp needs its bounds in order.
    float lo = std::min(minValue_, maxValue_), hi = std::max(minValue_, maxValue_);
    float v = std::clamp(input, lo, hi);
    if (wholeNumbers_) v = std::round(v);
    return v;
}

float Slider::Value() const { return wholeNumbers_ ? std::round(value_) : value_; }

void Slider::Set(float input, bool sendCallback) {
    float v = ClampValue(input);
    if (v == value_) return;
    value_ = v;
    UpdateVisuals();
    if (sendCallback) onValueChanged.Invoke(v);
}

float Slider::NormalizedValue() const {
    // An empty range would divide by zero below. A range that runs backwards works: from 10 to 0,
    // the value 2 gives (2 - 10) / (0 - 10) = 0.8.
    if (Approximately(minValue_, maxValue_)) return 0;
    return Clamp01((Value() - minValue_) / (maxValue_ - minValue_));
}

void Slider::SetNormalizedValue(float value) { SetValue(LerpUnclamped(minValue_, maxValue_, Clamp01(value))); }

void Slider::SetDirection(Direction direction) {
    direction_ = direction;
    UpdateVisuals();
}

void Slider::SetFillRect(RectTransform* rect) {
    fillRect_ = rect;
    UpdateVisuals();
}

void Slider::SetHandleRect(RectTransform* rect) {
    handleRect_ = rect;
    UpdateVisuals();
}

// The fill stretches from the starting edge to the value, while both handle anchors meet at one
// point on the axis. At a fraction of 0.3 the fill covers 0 to 0.3 with the handle at 0.3;
// reversed, it covers 0.7 to 1 with the handle at 0.7.
void Slider::UpdateVisuals() {
    int axis = Axis();
    float n = NormalizedValue();
    if (RectTransform* fill = fillRect_.Get()) {
        Vector2 min = Vector2::Zero(), max = Vector2::One();
        if (Reversed())
            At(min, axis) = 1 - n;
        else
            At(max, axis) = n;
        fill->SetAnchors(min, max);
    }
    if (RectTransform* handle = handleRect_.Get()) {
        Vector2 min = Vector2::Zero(), max = Vector2::One();
        float at = Reversed() ? 1 - n : n;
        At(min, axis) = at;
        At(max, axis) = at;
        handle->SetAnchors(min, max);
    }
}

// Prefers the handle's parent, then the fill's parent, then the slider's own rectangle, so
// dragging also works without a handle.
RectTransform* Slider::ClickRect() const {
    if (RectTransform* handle = handleRect_.Get())
        if (RectTransform* parent = handle->ParentRectTransform()) return parent;
    if (RectTransform* fill = fillRect_.Get())
        if (RectTransform* parent = fill->ParentRectTransform()) return parent;
    return GetRectTransform();
}

void Slider::UpdateDrag(const PointerEventData& eventData) {
    RectTransform* clickRect = ClickRect();
    if (!clickRect) return;
    Engine::Rect r = clickRect->GetRect();
    float size = At(r.Size(), Axis());
    if (size <= 0) return;
    Vector2 local;
    if (!clickRect->ScreenPointToLocalPoint(eventData.position, local)) return;
    // Makes the position relative to the lower corner. In a rectangle 200 wide starting at -100, a
    // local x of 30 becomes 130; a grab offset of 10 leaves 120 / 200 = 0.6, or 0.4 when reversed.
    local -= r.Min();
    float t = Clamp01((At(local, Axis()) - At(offset_, Axis())) / size);
    SetNormalizedValue(Reversed() ? 1 - t : t);
}

void Slider::OnPointerDown(PointerEventData& eventData) {
    if (eventData.button != 0 || !IsActiveAndEnabled() || !IsInteractable()) return;
    Selectable::OnPointerDown(eventData);
    // Clears the offset of the previous grab, so a press beside the handle puts the value exactly
    // at the pointer.
    offset_ = {};
    RectTransform* handle = handleRect_.Get();
    Vector2 local;
    // Grabbing the handle keeps it under the finger instead of jumping to its centre.
    if (handle && handle->ContainsScreenPoint(eventData.position) &&
        handle->ScreenPointToLocalPoint(eventData.position, local)) {
        offset_ = local - handle->GetRect().Center();
    } else {
        UpdateDrag(eventData);
    }
}

void Slider::OnDrag(PointerEventData& eventData) {
    if (eventData.button != 0 || !IsActiveAndEnabled() || !IsInteractable()) return;
    UpdateDrag(eventData);
}

void Slider::OnInitializePotentialDrag(PointerEventData& eventData) { eventData.useDragThreshold = false; }

void Slider::OnEnable() {
    Selectable::OnEnable();
    // Assigned directly rather than through Set, so bringing the value into range here does not
    // raise onValueChanged.
    value_ = ClampValue(value_);
    UpdateVisuals();
}

}  // namespace Engine
