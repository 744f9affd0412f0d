#pragma once
// A scrollable area: a content rectangle moved inside a viewport by drags, the wheel and its
// scrollbars. Past its limits the content stretches elastically and springs back; released
// with speed it coasts and slows down. All motion runs on unscaled time.
//
// A drag that starts across the axes this area scrolls (a sideways drag on a list that only
// scrolls vertically) is handed to the nearest drag handler above it, so a scroll view inside
// a scroll view passes such drags to its parent.
#include "engine/core/Component.hpp"
#include "engine/core/Event.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Ref.hpp"
#include "engine/ui/input/EventHandlers.hpp"

namespace Engine {

class RectTransform;
class Scrollbar;

class ScrollRect : public Component,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
public:
    enum class MovementType { Unrestricted, Elastic, Clamped };

    // Raised with the normalised position whenever the content or the bounds moved.
    UIEvent<Vector2> onValueChanged;

    RectTransform* Content() const { return content_.Get(); }
    void SetContent(RectTransform* content) { content_ = content; }
    // The visible area; the scroll rect's own rectangle when none is set.
    RectTransform* Viewport() const;
    void SetViewport(RectTransform* viewport) { viewport_ = viewport; }

    bool Horizontal() const { return horizontal_; }
    void SetHorizontal(bool value) { horizontal_ = value; }
    bool Vertical() const { return vertical_; }
    void SetVertical(bool value) { vertical_ = value; }
    MovementType GetMovementType() const { return movementType_; }
    void SetMovementType(MovementType type) { movementType_ = type; }
    // Seconds the elastic spring takes, roughly, to bring the content back.
    float Elasticity() const { return elasticity_; }
    void SetElasticity(float value) { elasticity_ = value; }
    bool Inertia() const { return inertia_; }
    void SetInertia(bool value) { inertia_ = value; }
    // The part of the speed that is left after one second of coasting.
    float DecelerationRate() const { return decelerationRate_; }
    void SetDecelerationRate(float value) { decelerationRate_ = value; }
    // Canvas units per wheel step. A step of a mouse wheel moves about a row of a list on a
    // phone-sized canvas, as the platforms' own lists do.
    static constexpr float DEFAULT_WHEEL_STEP = 80;
    float ScrollSensitivity() const { return scrollSensitivity_; }
    void SetScrollSensitivity(float value) { scrollSensitivity_ = value; }
    bool PassCrossAxisDragsToParent() const { return passCrossAxisDrags_; }
    void SetPassCrossAxisDragsToParent(bool value) { passCrossAxisDrags_ = value; }

    Scrollbar* HorizontalScrollbar() const { return horizontalScrollbar_.Get(); }
    void SetHorizontalScrollbar(Scrollbar* scrollbar);
    Scrollbar* VerticalScrollbar() const { return verticalScrollbar_.Get(); }
    void SetVerticalScrollbar(Scrollbar* scrollbar);

    // Canvas units per second.
    Vector2 Velocity() const { return velocity_; }
    void SetVelocity(Vector2 velocity) { velocity_ = velocity; }
    void StopMovement() { velocity_ = {}; }
    bool IsDragging() const { return dragging_; }

    // 0 = left or bottom, 1 = right or top; content that fits the viewport reads 0 or 1.
    Vector2 NormalizedPosition() const { return {HorizontalNormalizedPosition(), VerticalNormalizedPosition()}; }
    void SetNormalizedPosition(Vector2 value);
    float HorizontalNormalizedPosition() const;
    void SetHorizontalNormalizedPosition(float value) { SetNormalizedPosition(value, 0); }
    float VerticalNormalizedPosition() const;
    void SetVerticalNormalizedPosition(float value) { SetNormalizedPosition(value, 1); }

    void OnInitializePotentialDrag(PointerEventData& eventData) override;
    void OnBeginDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnEndDrag(PointerEventData& eventData) override;
    void OnScroll(PointerEventData& eventData) override;

    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    struct Bounds {
        Vector2 min, max;
        Vector2 Size() const { return max - min; }
        Vector2 Center() const { return (min + max) * 0.5f; }
        bool operator==(const Bounds&) const = default;
    };

    void SetNormalizedPosition(float value, int axis);
    void UpdateBounds();
    Bounds ContentBoundsInView() const;
    Vector2 CalculateOffset(Vector2 delta) const;
    void SetContentAnchoredPosition(Vector2 position);
    void UpdateScrollbars(Vector2 offset);
    void UpdatePrevData();
    bool HandDragToParent(PointerEventData& eventData);
    static float RubberDelta(float overStretching, float viewSize);
    // The overstretch that RubberDelta turns into `stretched`.
    static float UnrubberDelta(float stretched, float viewSize);
    static float FittingNormalizedPosition(float viewMinusContent, float viewSize);
    // Where one wheel step of `step` takes content now at `current`.
    Vector2 WheelPosition(Vector2 current, Vector2 step) const;
    void OnHorizontalScrollbar(float value);
    void OnVerticalScrollbar(float value);

    Ref<RectTransform> content_;
    Ref<RectTransform> viewport_;
    bool horizontal_ = true;
    bool vertical_ = true;
    MovementType movementType_ = MovementType::Elastic;
    float elasticity_ = 0.1f;
    bool inertia_ = true;
    float decelerationRate_ = 0.135f;
    float scrollSensitivity_ = DEFAULT_WHEEL_STEP;
    bool passCrossAxisDrags_ = true;
    Ref<Scrollbar> horizontalScrollbar_;
    Ref<Scrollbar> verticalScrollbar_;
    Connection horizontalConnection_ = 0;
    Connection verticalConnection_ = 0;

    Vector2 velocity_;
    bool dragging_ = false;
    bool scrolling_ = false;
    Vector2 pointerStartLocalCursor_;
    Vector2 contentStartPosition_;
    Bounds viewBounds_, contentBounds_;
    Bounds prevViewBounds_, prevContentBounds_;
    Vector2 prevPosition_;
};

}  // namespace Engine
