#pragma once
// A handle that slides along a track: value 0..1 is the handle's position, size 0..1 its
// length as a fraction of the track. Dragging the handle moves it; pressing the track beside
// the handle moves it by one handle length towards the press.
#include "engine/core/Event.hpp"
#include "engine/core/Ref.hpp"
#include "engine/ui/widgets/Selectable.hpp"

namespace Engine {

class RectTransform;

class Scrollbar : public Selectable,
                  public IBeginDragHandler,
                  public IDragHandler,
                  public IInitializePotentialDragHandler {
public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    UIEvent<float> onValueChanged;

    // With more than one step the value snaps to them.
    float Value() const;
    void SetValue(float value) { Set(value, true); }
    void SetValueWithoutNotify(float value) { Set(value, false); }
    float Size() const { return size_; }
    void SetSize(float size);
    int NumberOfSteps() const { return numberOfSteps_; }
    void SetNumberOfSteps(int steps);

    Direction GetDirection() const { return direction_; }
    void SetDirection(Direction direction);
    // The handle; its parent is the track it slides in.
    RectTransform* HandleRect() const { return handleRect_.Get(); }
    void SetHandleRect(RectTransform* rect);

    void OnPointerDown(PointerEventData& eventData) override;
    void OnBeginDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnInitializePotentialDrag(PointerEventData& eventData) override;

    void OnEnable() override;

private:
    void Set(float input, bool sendCallback);
    void UpdateVisuals();
    void UpdateDrag(const PointerEventData& eventData);
    int Axis() const;
    bool Reversed() const;

    float value_ = 0;
    float size_ = 0.2f;
    int numberOfSteps_ = 0;
    Direction direction_ = Direction::LeftToRight;
    Ref<RectTransform> handleRect_;
    Vector2 offset_;  // where inside the handle it was grabbed, from its centre
};

}  // namespace Engine
