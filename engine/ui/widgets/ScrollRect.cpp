/*
 * Moves a content rectangle inside a viewport by changing its anchored position, and reports its
 * place as a normalised position. UpdateBounds measures both rectangles in the viewport's local
 * space and caches them; CalculateOffset reads those caches, so they must be refreshed before it
 * runs. Drags and the wheel move the content at once, then LateUpdate adds spring or coasting,
 * samples the drag speed, and tells scrollbars and listeners if anything changed since the last
 * snapshot. Scrollbars drive the content through SetNormalizedPosition, and LateUpdate sets their
 * value without notifying, so the two do not feed each other.
 */
#include "engine/ui/widgets/ScrollRect.hpp"

#include <cmath>
#include <limits>

#include "engine/core/Time.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/input/EventRouting.hpp"
#include "engine/ui/layout/LayoutRebuilder.hpp"
#include "engine/ui/widgets/Scrollbar.hpp"

namespace Engine {

namespace {

// Axis 0 is x and anything else is y, which lets one loop serve both directions.
float& At(Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }
float At(const Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }

// A critically damped spring towards `target`: moves `current` there in about `smoothTime`
// seconds without overshooting, carrying its speed between frames in `velocity`.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime) {
    // The floor keeps the division below finite when the elasticity is set to 0.
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.f / smoothTime;
    float x = omega * deltaTime;
    float decay = 1.f / (1.f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * decay;
    float output = target + (change + temp) * decay;
    // Never pass the target.
    if ((target - current > 0.f) == (output > target)) {
        output = target;
        // The speed goes too, or the next frame would carry the content on past the target.
        velocity = 0;
    }
    return output;
}

}  // namespace

RectTransform* ScrollRect::Viewport() const {
    if (RectTransform* v = viewport_.Get()) return v;
    return GetComponent<RectTransform>();
}

void ScrollRect::SetHorizontalScrollbar(Scrollbar* scrollbar) {
    // The old scrollbar must be disconnected first, or both would drive the content. Setting the
    // same one again is fine, since its listener is removed and then added; null just disconnects.
    if (Scrollbar* old = horizontalScrollbar_.Get()) old->onValueChanged.RemoveListener(horizontalConnection_);
    horizontalScrollbar_ = scrollbar;
    if (scrollbar)
        horizontalConnection_ = scrollbar->onValueChanged.AddListener(this, [this](float v) { OnHorizontalScrollbar(v); });
}

void ScrollRect::SetVerticalScrollbar(Scrollbar* scrollbar) {
    if (Scrollbar* old = verticalScrollbar_.Get()) old->onValueChanged.RemoveListener(verticalConnection_);
    verticalScrollbar_ = scrollbar;
    if (scrollbar)
        verticalConnection_ = scrollbar->onValueChanged.AddListener(this, [this](float v) { OnVerticalScrollbar(v); });
}

void ScrollRect::OnHorizontalScrollbar(float value) { SetNormalizedPosition(value, 0); }
void ScrollRect::OnVerticalScrollbar(float value) { SetNormalizedPosition(value, 1); }

// ---- bounds ------------------------------------------------------------------------------

ScrollRect::Bounds ScrollRect::ContentBoundsInView() const {
    RectTransform* view = Viewport();
    RectTransform* content = content_.Get();
    if (!view || !content) return {};
    // The box starts inside out, so the first corner sets both its minimum and its maximum.
    Bounds b{{std::numeric_limits<float>::max(), std::numeric_limits<float>::max()},
             {std::numeric_limits<float>::lowest(), std::numeric_limits<float>::lowest()}};
    // Taking all corners into the view's space gives an upright box even when the content is
    // scaled or rotated relative to the view.
    for (Vector2 corner : content->GetWorldCorners()) {
        Vector2 local;
        if (!view->ScreenPointToLocalPoint(corner, local)) return {};
        b.min = {std::min(b.min.x, local.x), std::min(b.min.y, local.y)};
        b.max = {std::max(b.max.x, local.x), std::max(b.max.y, local.y)};
    }
    // Content smaller than the view counts as the view's size, placed by the content's pivot,
    // so it rests where its pivot says instead of wandering inside the view.
    Vector2 viewSize = view->GetRect().Size();
    Vector2 size = b.Size(), centre = b.Center();
    Vector2 pivot = content->Pivot();
    for (int axis = 0; axis < 2; ++axis) {
        float excess = At(viewSize, axis) - At(size, axis);
        if (excess > 0) {
            // Example: in a view from -200 to 200, content 100 high with pivot y 1 sits at 100 to
            // 200. The excess is 300, the centre moves from 150 down to 0, and the padded box
            // matches the view exactly, so the content counts as being at rest.
            At(centre, axis) -= excess * (At(pivot, axis) - 0.5f);
            At(size, axis) = At(viewSize, axis);
        }
    }
    return {centre - size * 0.5f, centre + size * 0.5f};
}

void ScrollRect::UpdateBounds() {
    RectTransform* view = Viewport();
    if (view) {
        Engine::Rect r = view->GetRect();
        viewBounds_ = {r.Min(), r.Max()};
    }
    contentBounds_ = ContentBoundsInView();
}

// Returns the correction that brings the content, once moved by `delta`, back to its limits; zero
// means no gap has opened. It works from the cached bounds.
Vector2 ScrollRect::CalculateOffset(Vector2 delta) const {
    Vector2 offset;
    if (movementType_ == MovementType::Unrestricted) return offset;
    Vector2 min = contentBounds_.min + delta, max = contentBounds_.max + delta;
    if (horizontal_) {
        // With a view from 0 to 300 and content from 0 to 1000, a delta of 50 opens a gap on the
        // left and gives -50, while a delta of -750 opens one on the right and gives 50. Content
        // padded to at least the view's size cannot show both gaps at once. The 0.001 margin
        // ignores rounding noise.
        float maxOffset = viewBounds_.max.x - max.x;
        float minOffset = viewBounds_.min.x - min.x;
        if (minOffset < -0.001f)
            offset.x = minOffset;
        else if (maxOffset > 0.001f)
            offset.x = maxOffset;
    }
    if (vertical_) {
        float maxOffset = viewBounds_.max.y - max.y;
        float minOffset = viewBounds_.min.y - min.y;
        if (maxOffset > 0.001f)
            offset.y = maxOffset;
        else if (minOffset < -0.001f)
            offset.y = minOffset;
    }
    return offset;
}

float ScrollRect::RubberDelta(float overStretching, float viewSize) {
    // A view without size has no scale to stretch against, and dividing by it would fail.
    if (viewSize <= 0) return overStretching;
    float sign = overStretching < 0 ? -1.f : 1.f;
    // The result grows ever more slowly and stays below the view's size: in a view of 400, a pull
    // of 200 past the limit shows as about 86.
    return (1 - (1 / ((std::fabs(overStretching) * 0.55f / viewSize) + 1))) * viewSize * sign;
}

float ScrollRect::UnrubberDelta(float stretched, float viewSize) {
    if (viewSize <= 0) return stretched;
    float sign = stretched < 0 ? -1.f : 1.f;
    // The stretch never reaches the view's size; keep just short of it.
    float share = std::min(std::fabs(stretched) / viewSize, 0.999f);
    // RubberDelta solved for its input: in a view of 400, a visible stretch of about 86 gives back
    // the pull of 200.
    return share / (0.55f * (1 - share)) * viewSize * sign;
}

Vector2 ScrollRect::WheelPosition(Vector2 current, Vector2 step) const {
    Vector2 position = current + step;
    // This is measured from where the content stands now, so the cached bounds must match
    // `current`.
    Vector2 offset = CalculateOffset(step);
    if (movementType_ == MovementType::Clamped) return position + offset;
    if (movementType_ != MovementType::Elastic) return position;
    // Past a limit the wheel stretches the content as a drag would, by the same rubber band,
    // so steps that keep coming pull it ever less far instead of running away from the view.
    for (int axis = 0; axis < 2; ++axis) {
        float over = At(offset, axis);
        if (over == 0) continue;
        // The position at which the content's edge just meets the view's edge.
        float limit = At(position, axis) + over;
        float stretched = At(current, axis) - limit;  // how far past the limit it is now
        // Content already past the limit is turned back into its raw pull before the step is
        // added; content still short of the limit uses its plain distance. With a view of 400,
        // limit 50 and steps of 80, starting at 0 gives -50 + 80 = 30 raw, shown as about 15.9
        // past the limit. The next step makes 110 raw, shown as about 52.6.
        float raw = (stretched < 0) == (over > 0) && stretched != 0 ? UnrubberDelta(stretched, At(viewBounds_.Size(), axis)) : stretched;
        At(position, axis) = limit + RubberDelta(raw + At(step, axis), At(viewBounds_.Size(), axis));
    }
    return position;
}

void ScrollRect::SetContentAnchoredPosition(Vector2 position) {
    RectTransform* content = content_.Get();
    if (!content) return;
    Vector2 current = content->AnchoredPosition();
    // An axis that is switched off keeps its coordinate, whatever the drag, wheel or spring worked
    // out for it.
    if (!horizontal_) position.x = current.x;
    if (!vertical_) position.y = current.y;
    if (position == current) return;
    content->SetAnchoredPosition(position);
    UpdateBounds();
}

// ---- normalised position -----------------------------------------------------------------

float ScrollRect::FittingNormalizedPosition(float viewMinusContent, float viewSize) {
    // Content that fits has nothing hidden to measure against; pulled past its 0 end it reads
    // below 0 by the share of the view it was pulled, as a longer content would, so that a
    // pager waiting for a pull past the end sees one even on a short list.
    if (viewMinusContent < -0.001f && viewSize > 0) return viewMinusContent / viewSize;
    // Content at rest gives a difference of 0 and reads 0; shifted the other way it reads 1, with
    // no fraction in between.
    return viewMinusContent > 0 ? 1.f : 0.f;
}

float ScrollRect::HorizontalNormalizedPosition() const {
    RectTransform* view = Viewport();
    if (!view || !content_) return 0;
    Engine::Rect r = view->GetRect();
    // Measured afresh rather than read from the cache, so a caller between frames gets the present
    // position.
    Bounds contentBounds = ContentBoundsInView();
    float contentSize = contentBounds.Size().x, viewSize = r.width;
    // Nearly equal sizes take this path too, because the division below would be by almost
    // nothing.
    if (contentSize <= viewSize || Approximately(contentSize, viewSize))
        return FittingNormalizedPosition(r.XMin() - contentBounds.min.x, viewSize);
    // With a view from 0 to 300 and content 1000 wide starting at -350, 350 of the 700 hidden
    // units lie to the left, which reads 0.5.
    return (r.XMin() - contentBounds.min.x) / (contentSize - viewSize);
}

float ScrollRect::VerticalNormalizedPosition() const {
    RectTransform* view = Viewport();
    if (!view || !content_) return 0;
    Engine::Rect r = view->GetRect();
    Bounds contentBounds = ContentBoundsInView();
    float contentSize = contentBounds.Size().y, viewSize = r.height;
    if (contentSize <= viewSize || Approximately(contentSize, viewSize))
        return FittingNormalizedPosition(r.YMin() - contentBounds.min.y, viewSize);
    // Measured from the bottom edge, so a long list showing its first rows at the top reads 1.
    return (r.YMin() - contentBounds.min.y) / (contentSize - viewSize);
}

void ScrollRect::SetNormalizedPosition(Vector2 value) {
    SetNormalizedPosition(value.x, 0);
    SetNormalizedPosition(value.y, 1);
}

void ScrollRect::SetNormalizedPosition(float value, int axis) {
    RectTransform* content = content_.Get();
    if (!content) return;
    // Rows added this frame have no place yet; lay them out first so the position is right.
    if (LayoutRebuilder::HasPending() && !LayoutRebuilder::IsInsideRebuild(content)) LayoutRebuilder::RebuildPending();
    UpdateBounds();
    // The getters run backwards: with 700 hidden units and a view starting at 0, a value of 0.25
    // puts the content's minimum at -175. The value is not clamped, so one outside 0 to 1 places
    // the content past its end. Padded content has nothing hidden and goes to its resting place
    // whatever the value.
    float hidden = At(contentBounds_.Size(), axis) - At(viewBounds_.Size(), axis);
    float contentMin = At(viewBounds_.min, axis) - value * hidden;
    Vector2 position = content->AnchoredPosition();
    float target = At(position, axis) + contentMin - At(contentBounds_.min, axis);
    if (std::fabs(At(position, axis) - target) > 0.01f) {
        At(position, axis) = target;
        // Written directly, not through SetContentAnchoredPosition, so code and scrollbars can
        // move an axis that is closed to dragging.
        content->SetAnchoredPosition(position);
        // Leftover speed would carry the content away from the place just set.
        At(velocity_, axis) = 0;
        UpdateBounds();
    }
}

// ---- input -------------------------------------------------------------------------------

void ScrollRect::OnInitializePotentialDrag(PointerEventData& eventData) {
    if (eventData.button != 0) return;
    // A press stops coasting content, even if no drag follows.
    velocity_ = {};
}

bool ScrollRect::HandDragToParent(PointerEventData& eventData) {
    if (!passCrossAxisDrags_) return false;
    Vector2 moved = eventData.position - eventData.pressPosition;
    // The direction comes from the whole movement since the press; an exact diagonal counts as
    // vertical. A movement of (30, 5) on a list that only scrolls vertically goes to the parent.
    bool alongX = std::fabs(moved.x) > std::fabs(moved.y);
    if (alongX ? horizontal_ : vertical_) return false;
    SceneObject* target = EventRouting::GetEventHandler<IDragHandler>(Object()->Parent());
    // With nobody above to take it, the drag stays here.
    if (!target) return false;
    // The new target missed the start of this drag, so both opening calls are repeated for it. A
    // parent scroll area needs them to stop its coasting and to record its starting point.
    eventData.pointerDrag = target;
    EventRouting::Execute<IInitializePotentialDragHandler>(
        target, [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(eventData); });
    EventRouting::Execute<IBeginDragHandler>(target, [&](IBeginDragHandler& h) { h.OnBeginDrag(eventData); });
    return true;
}

void ScrollRect::OnBeginDrag(PointerEventData& eventData) {
    if (eventData.button != 0 || !IsActiveAndEnabled()) return;
    if (HandDragToParent(eventData)) return;
    RectTransform* view = Viewport();
    if (!view || !content_) return;
    UpdateBounds();
    // The cursor and content positions saved here are the origin for the whole drag. dragging_ is
    // set last, so a failed start leaves OnDrag doing nothing.
    if (!view->ScreenPointToLocalPoint(eventData.position, pointerStartLocalCursor_)) return;
    contentStartPosition_ = content_->AnchoredPosition();
    dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& eventData) {
    if (!dragging_ || eventData.button != 0 || !IsActiveAndEnabled()) return;
    RectTransform* view = Viewport();
    RectTransform* content = content_.Get();
    if (!view || !content) return;
    Vector2 local;
    if (!view->ScreenPointToLocalPoint(eventData.position, local)) return;
    UpdateBounds();
    // Measured from the start of the drag, not from the previous event, so small errors do not add
    // up.
    Vector2 position = contentStartPosition_ + (local - pointerStartLocalCursor_);
    Vector2 offset = CalculateOffset(position - content->AnchoredPosition());
    // This alone stops the content at its limit, which is all Clamped needs. Elastic then gives
    // part of the pull back: 200 past the limit in a view of 400 has offset -200 and ends about 86
    // past.
    position += offset;
    if (movementType_ == MovementType::Elastic) {
        if (offset.x != 0) position.x -= RubberDelta(offset.x, viewBounds_.Size().x);
        if (offset.y != 0) position.y -= RubberDelta(offset.y, viewBounds_.Size().y);
    }
    SetContentAnchoredPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData& eventData) {
    if (eventData.button != 0) return;
    // The velocity is kept, and LateUpdate coasts on it.
    dragging_ = false;
}

void ScrollRect::OnScroll(PointerEventData& eventData) {
    if (!IsActiveAndEnabled() || !content_) return;
    UpdateBounds();
    // A copy, so an area above that takes the event receives the wheel step unaltered.
    Vector2 delta = eventData.scrollDelta;
    // A wheel turned across the only axis this area scrolls (the usual wheel over a sideways
    // carousel inside a list) scrolls the area above it when there is one, as drags do.
    if (passCrossAxisDrags_ && horizontal_ != vertical_ &&
        std::fabs(horizontal_ ? delta.y : delta.x) > std::fabs(horizontal_ ? delta.x : delta.y)) {
        if (EventRouting::ExecuteHierarchy<IScrollHandler>(Object()->Parent(),
                                                          [&](IScrollHandler& h) { h.OnScroll(eventData); }))
            return;
    }
    // Wheel up shows what is above: the content moves down.
    delta.y *= -1;
    // An area with a single axis follows the stronger wheel direction, so an ordinary wheel can
    // also move a sideways list: a step of (0, 1) becomes (-1, 0) and, at a sensitivity of 80,
    // asks for 80 units to the left.
    if (vertical_ && !horizontal_) {
        if (std::fabs(delta.x) > std::fabs(delta.y)) delta.y = delta.x;
        delta.x = 0;
    }
    if (horizontal_ && !vertical_) {
        if (std::fabs(delta.y) > std::fabs(delta.x)) delta.x = delta.y;
        delta.y = 0;
    }
    SetContentAnchoredPosition(WheelPosition(content_->AnchoredPosition(), delta * scrollSensitivity_));
    // Tells the next LateUpdate to use a softer spring, so it does not fight the wheel.
    scrolling_ = true;
}

// ---- per frame ---------------------------------------------------------------------------

void ScrollRect::OnEnable() {
    UpdateBounds();
    // Taking the snapshot now keeps the first frame from reporting a change when nothing has
    // moved.
    UpdatePrevData();
}

void ScrollRect::OnDisable() {
    // An interrupted drag gets no further handling, and a re-enabled area must not resume an old
    // movement.
    dragging_ = false;
    scrolling_ = false;
    velocity_ = {};
}

void ScrollRect::UpdatePrevData() {
    prevPosition_ = content_ ? content_->AnchoredPosition() : Vector2();
    prevViewBounds_ = viewBounds_;
    prevContentBounds_ = contentBounds_;
}

void ScrollRect::UpdateScrollbars(Vector2 offset) {
    if (Scrollbar* h = horizontalScrollbar_.Get()) {
        float contentSize = contentBounds_.Size().x;
        // The handle shows the visible share of the content and shrinks while it is overstretched:
        // a view of 400 over content of 1000 gives 0.4, and 0.3 when pulled 100 past its end.
        h->SetSize(contentSize > 0 ? Clamp01((viewBounds_.Size().x - std::fabs(offset.x)) / contentSize) : 1);
        h->SetValueWithoutNotify(HorizontalNormalizedPosition());
    }
    if (Scrollbar* v = verticalScrollbar_.Get()) {
        float contentSize = contentBounds_.Size().y;
        v->SetSize(contentSize > 0 ? Clamp01((viewBounds_.Size().y - std::fabs(offset.y)) / contentSize) : 1);
        v->SetValueWithoutNotify(VerticalNormalizedPosition());
    }
}

void ScrollRect::LateUpdate() {
    RectTransform* content = content_.Get();
    if (!content) return;
    UpdateBounds();
    float dt = Time::UnscaledDeltaTime();
    // With no movement added, this is how far the content is out of its limits right now.
    Vector2 offset = CalculateOffset({});
    // During a drag the pointer alone places the content. A zero frame time, as when nothing
    // advances, would also break the divisions by it further down.
    if (dt > 0 && !dragging_ && (offset != Vector2() || velocity_ != Vector2())) {
        Vector2 position = content->AnchoredPosition();
        for (int axis = 0; axis < 2; ++axis) {
            if (movementType_ == MovementType::Elastic && At(offset, axis) != 0) {
                float speed = At(velocity_, axis);
                float smoothTime = scrolling_ ? elasticity_ * 3 : elasticity_;
                At(position, axis) = SmoothDamp(At(position, axis), At(position, axis) + At(offset, axis), speed, smoothTime, dt);
                // Below one unit per second the motion is cut off; otherwise it would creep on and
                // keep raising changes.
                if (std::fabs(speed) < 1) speed = 0;
                At(velocity_, axis) = speed;
            } else if (inertia_) {
                // Raising the rate to the frame time makes coasting independent of the frame rate:
                // at 0.135, a speed of 1000 falls to about 367 after half a second, however many
                // frames that takes.
                At(velocity_, axis) *= std::pow(decelerationRate_, dt);
                if (std::fabs(At(velocity_, axis)) < 1) At(velocity_, axis) = 0;
                At(position, axis) += At(velocity_, axis) * dt;
            } else {
                At(velocity_, axis) = 0;
            }
        }
        if (movementType_ == MovementType::Clamped) {
            // Coasting may have crossed a limit this frame, so the new position is checked before
            // it is applied.
            offset = CalculateOffset(position - content->AnchoredPosition());
            position += offset;
        }
        SetContentAnchoredPosition(position);
    }
    if (dragging_ && inertia_ && dt > 0) {
        // Must run before UpdatePrevData replaces prevPosition_. Blending smooths uneven pointer
        // events: a frame of 0.02 s moves the velocity a fifth of the way to the measured speed,
        // and holding still before release lets it die down.
        Vector2 measured = (content->AnchoredPosition() - prevPosition_) / dt;
        velocity_ = Vector2::Lerp(velocity_, measured, dt * 10);
    }
    if (viewBounds_ != prevViewBounds_ || contentBounds_ != prevContentBounds_ || content->AnchoredPosition() != prevPosition_) {
        UpdateScrollbars(offset);
        onValueChanged.Invoke(NormalizedPosition());
        // Taken after the listeners ran, so a move they make through SetNormalizedPosition belongs
        // to this snapshot and does not by itself raise another event next frame.
        UpdatePrevData();
    }
    scrolling_ = false;
}

}  // namespace Engine
