/*
 * Polls the vertical position after each frame's updates and acts only when it differs from the
 * last one seen. The redraw steps come first, then the snaps, which may move the content again.
 * Start must have found the scroll rect, or LateUpdate does nothing.
 */
#include "framework/controls/ScrollRectManuallyMarkDirty.hpp"

#include <cmath>

#include "engine/ui/Canvas.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/layout/LayoutRebuilder.hpp"
#include "engine/ui/widgets/ScrollRect.hpp"

void ScrollRectManuallyMarkDirty::Start() {
    _scrollRect = Object()->GetComponentInChildren<Engine::ScrollRect>(true);
    _canvas = Object()->GetComponentInParent<Engine::Canvas>(true);
}

void ScrollRectManuallyMarkDirty::LateUpdate() {
    Engine::ScrollRect* scroll = _scrollRect.Get();
    if (!scroll) return;
    float p = scroll->VerticalNormalizedPosition();
    if (p == _lastNormalizedPosition) return;
    // Stored before snapping, so a snap that moves the view can cause one more pass in the next
    // frame.
    _lastNormalizedPosition = p;

    if (_useCanvasDisableEnable) {
        if (Engine::Canvas* canvas = _canvas.Get()) {
            canvas->SetEnabled(false);
            canvas->SetEnabled(true);
        }
    }
    if (_useCanvasForceUpdate) Engine::LayoutRebuilder::RebuildPending();
    // Dividing by a step of zero would turn the positions into NaN for good.
    if (!(_snapAmount > 0)) return;
    // nearbyint rounds halves to the even integer in the default rounding mode.
    if (_useScrollRectContentPositionSnap) {
        if (Engine::RectTransform* content = scroll->Content()) {
            Engine::Vector3 position = content->Position();
            // Here the amount is a step size: with 10, a y of 27 becomes 30.
            position.y = static_cast<float>(std::nearbyint(position.y / _snapAmount)) * _snapAmount;
            content->SetPosition(position);
        }
    }
    if (_useVerticalNormalizedPositionSnap) {
        float again = scroll->VerticalNormalizedPosition();
        // Here the amount is the number of steps per unit: with 4, 0.3 becomes 0.25.
        scroll->SetVerticalNormalizedPosition(static_cast<float>(std::nearbyint(again * _snapAmount)) / _snapAmount);
    }
}
