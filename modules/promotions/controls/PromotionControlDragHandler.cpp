/*
 * Keeps the selected slide index and moves the strip to match it. Clicks, the timer and drags all
 * go through Select, which limits the index, reports it to the carousel and, unless a drag is
 * under way, starts the snap. Calls do nothing until Initialize has made the handler active, and
 * Tick must have supplied the width before a snap computes its target.
 */
#include "modules/promotions/controls/PromotionControlDragHandler.hpp"

#include <algorithm>

#include "engine/core/Time.hpp"
#include "engine/ui/RectTransform.hpp"

namespace Orvalis::UI::Controls {

Engine::RectTransform* PromotionControlDragHandler::Strip() const {
    return myTransform ? myTransform.Get() : Engine::RectTransform::Of(Object());
}

// One child is the template, so four children mean three slides; an empty strip gives 0, not -1.
int PromotionControlDragHandler::SlideCount() const { return std::max(0, Object()->ChildCount() - 1); }

void PromotionControlDragHandler::Initialize(bool setActive, std::function<void(int)> slideChanged,
                                             std::function<void()> dragStart, std::function<void()> dragEnd, int) {
    myTransform = Engine::RectTransform::Of(Object());
    if (myTransform) currentPosition = myTransform->LocalPosition();
    isActive = setActive;
    onSlideChangedCallback = std::move(slideChanged);
    onDragStart = std::move(dragStart);
    onDragEnd = std::move(dragEnd);
    // The callbacks are stored by now because Select reports the slide at once.
    if (!isActive) return;
    // A carousel set up again with fewer slides must not rest past its last one.
    Select(currentSlide, true);
}

void PromotionControlDragHandler::NextSlide(bool loop) {
    if (!isActive) return;
    int i = currentSlide + 1;
    // With three slides, index 3 becomes 0 when looping; otherwise Select limits it to 2.
    if (loop && i >= SlideCount()) i = 0;
    Select(i, true);
}

void PromotionControlDragHandler::PrevSlide(bool loop) {
    if (!isActive) return;
    int i = currentSlide - 1;
    if (loop && i < 0) i = SlideCount() - 1;
    Select(i, true);
}

void PromotionControlDragHandler::Select(int index, bool move) {
    if (!isActive) return;
    currentSlide = std::clamp(index, 0, std::max(0, SlideCount() - 1));
    if (onSlideChangedCallback) onSlideChangedCallback(currentSlide);
    if (!move) return;
    // Two snaps running together would both write the strip's position.
    StopRoutine(snap_);
    snap_ = StartRoutine(SnapMove(), "Snap");
}

Engine::Routine PromotionControlDragHandler::SnapMove() {
    Engine::RectTransform* strip = Strip();
    if (!strip) co_return;
    Engine::Vector3 start = strip->LocalPosition();
    Engine::Vector3 end{-0.5f * rectWidth - static_cast<float>(currentSlide) * rectWidth, start.y, start.z};
    // At 0.1 of 0.4 seconds f goes from 0.25 to about 0.156, a slow start. The loop ends before f
    // reaches 1, so the exact end is set afterwards.
    for (float t = 0; t < smoothTime; t += Engine::Time::DeltaTime()) {
        float f = std::clamp(t / smoothTime, 0.f, 1.f);
        f = 3 * f * f - 2 * f * f * f;
        Engine::Vector3 position = start + (end - start) * f;
        strip->SetLocalPosition(position);
        currentPosition = position;
        co_await Engine::NextFrame();
    }
    strip->SetLocalPosition(end);
    currentPosition = end;
}

void PromotionControlDragHandler::OnBeginDrag(Engine::PointerEventData&) {
    if (!isActive) return;
    if (onDragStart) onDragStart();
}

void PromotionControlDragHandler::OnDrag(Engine::PointerEventData& eventData) {
    if (!isActive) return;
    Engine::RectTransform* strip = Strip();
    if (!strip) return;
    StopRoutine(snap_);
    // The offset counts from the press, so currentPosition must stay at the drag's start; storing
    // x here would add the same offset again on each event.
    float x = currentPosition.x + 3 * (eventData.position.x - eventData.pressPosition.x);
    strip->SetLocalPosition({x, currentPosition.y, currentPosition.z});
    int c = currentSlide;
    float w = rectWidth;
    // At width 400 slide 1 rests at x = -600: reaching -800 selects slide 2, and passing -400
    // selects slide 0. No snap starts, as the finger still holds the strip.
    if (w * static_cast<float>(c + 1) <= -x) Select(c + 1, false);
    else if (-x < w * static_cast<float>(c)) Select(c - 1, false);
}

void PromotionControlDragHandler::OnEndDrag(Engine::PointerEventData&) {
    if (!isActive) return;
    // The next drag starts from this position if it begins before the snap has moved the strip.
    if (Engine::RectTransform* strip = Strip()) currentPosition = strip->LocalPosition();
    Select(currentSlide, true);
    if (onDragEnd) onDragEnd();
}

}  // namespace Orvalis::UI::Controls
