/*
 * Turns scroll rect changes into the visibility and size of a gradient image. Start subscribes,
 * and each change works from the content's top offset, not from the position the event passes.
 * OnDestroy ends the subscription.
 */
#include "framework/controls/ScrollLimitGradientControl.hpp"

#include <algorithm>
#include <cmath>

#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/widgets/ScrollRect.hpp"

void ScrollLimitGradientControl::Start() {
    if (!_scrollRect) return;
    // Remembers the scroll rect actually listened to, so that OnDestroy removes the listener from
    // that one even if _scrollRect is reassigned.
    listenedTo_ = _scrollRect;
    listener_ = _scrollRect->onValueChanged.AddListener(this, [this](Engine::Vector2 p) { OnScrollValueChanged(p); });
}

void ScrollLimitGradientControl::OnDestroy() {
    if (auto* rect = listenedTo_.Get()) rect->onValueChanged.RemoveListener(listener_);
}

void ScrollLimitGradientControl::OnScrollValueChanged(Engine::Vector2) {
    Engine::ScrollRect* scroll = _scrollRect.Get();
    Engine::Image* image = _image.Get();
    if (!scroll || !scroll->Content() || !image) return;
    float y = scroll->Content()->OffsetMax().y;
    bool hidden = _topLimit ? y > -_deadZone : y < _deadZone;
    if (hidden) {
        image->SetEnabled(false);
        return;
    }
    if (!image->Enabled()) image->SetEnabled(true);
    Engine::RectTransform* gradient = _rectTransform.Get();
    if (!gradient) return;
    if (_topLimit) {
        // Growth starts from zero at the edge of the dead zone: with the defaults, y = -120 gives
        // 100, and the cap is 370.
        float size = std::min(std::fabs(y + _deadZone), _deadZone + _maxSizeValue);
        gradient->SetOffsetMin({gradient->OffsetMin().x, -size});
    } else {
        float size = std::min(std::fabs(y - _deadZone), _deadZone + _maxSizeValue);
        gradient->SetOffsetMax({gradient->OffsetMax().x, size});
    }
}
