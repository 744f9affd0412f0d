/*
 * Decides at the start of a drag whether it is a swipe or a scroll, and keeps that choice until
 * the drag ends. A swipe records its start and reports signed distances from it; the other kind is
 * passed on and raises no swipe events.
 */
#include "framework/controls/RectSwipeControl.hpp"

#include <cmath>

#include "engine/ui/RectTransform.hpp"
#include "engine/ui/input/EventSystem.hpp"
#include "engine/ui/widgets/ScrollRect.hpp"

namespace Orvalis::UI::Controls {

float RectSwipeControl::Distance(const Engine::PointerEventData& eventData) const {
    return _swipeControlType == SwipeControlType::Horizontal ? eventData.position.x - _startSwipePos.x
                                                             : eventData.position.y - _startSwipePos.y;
}

void RectSwipeControl::OnBeginDrag(Engine::PointerEventData& eventData) {
    Engine::Vector2 d = eventData.delta;
    // Only the first delta counts. For a vertical swipe (5, 2) goes across and (2, 5) along; a tie
    // such as (3, 3) is a swipe.
    bool acrossAxis = _swipeControlType == SwipeControlType::Vertical ? std::fabs(d.x) > std::fabs(d.y)
                                                                      : std::fabs(d.y) > std::fabs(d.x);
    if (acrossAxis) {
        Engine::ScrollRect* scroll = _scrollRect.Get();
        if (!scroll) return;
        // This object received the begin event, so the drag is retargeted and the scroll rect is
        // given its opening calls by hand.
        eventData.pointerDrag = scroll->Object();
        if (auto* events = Engine::EventSystem::Current()) events->SetSelectedObject(scroll->Object());
        scroll->OnInitializePotentialDrag(eventData);
        scroll->OnBeginDrag(eventData);
        return;
    }
    _swiping = true;
    _startSwipePos = eventData.position;
    OnSwipeStarted.Invoke();
}

void RectSwipeControl::OnDrag(Engine::PointerEventData& eventData) {
    if (_swiping) OnSwipeDeltaChanged.Invoke(Distance(eventData));
}

void RectSwipeControl::OnEndDrag(Engine::PointerEventData& eventData) {
    // The distance is measured from _startSwipePos, so it must be reported before the reset below.
    if (_swiping) OnSwipeEnded.Invoke(Distance(eventData));
    _swiping = false;
    _startSwipePos = {0, 0};
}

}  // namespace Orvalis::UI::Controls
