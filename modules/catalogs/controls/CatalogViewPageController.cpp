/*
 * Turns pinches, the wheel, taps and drags into a target scale and a target position, which Update
 * approaches a little each frame. The input handlers change only these targets; apart from Update,
 * only ResetController writes the transform. Zoom, pan and double tap all finish in
 * FixPositionPostPan, which keeps the position within the range the target scale allows. While
 * _pinching is set, taps, pans and swipes are ignored.
 */
#include "modules/catalogs/controls/CatalogViewPageController.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.hpp"
#include "engine/image/Sprite.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/input/Input.hpp"

namespace Orvalis::UI::Controls {

namespace {

float SqrDistance(Engine::Vector3 a, Engine::Vector3 b) {
    Engine::Vector3 d = a - b;
    return Engine::Vector3::Dot(d, d);
}

// Covers a share of the remaining way, frame time x rate, held at 1 so that a long frame lands on
// the target instead of passing it. At rate 15 and a frame of 0.02 s the share is 0.3: from 1
// towards 2 the value becomes 1.3, then 1.51.
Engine::Vector3 Eased(Engine::Vector3 current, Engine::Vector3 target, float rate) {
    if (SqrDistance(current, target) < 1e-10f) return current;
    float step = std::clamp(Engine::Time::DeltaTime() * rate, 0.0f, 1.0f);
    Engine::Vector3 next = current + (target - current) * step;
    // Steps that shrink with the distance would need many more frames to get near enough for
    // IsOne, so the last 0.001 is skipped.
    return (next - target).Magnitude() <= 0.001f ? target : next;
}

}  // namespace

bool CatalogViewPageController::IsOne(Engine::Vector3 scale) { return SqrDistance(scale, {1, 1, 1}) < 1e-10f; }

void CatalogViewPageController::Update() {
    if (Engine::Input::TouchCount() == 2) {
        if (!_pinching) {
            _pinching = true;
            _previousPinchDistance = 0;
        }
        // Forgets a first tap made before the pinch, so that it cannot pair with one made after
        // it.
        StopDoubleTapWindow();
        float d = Engine::Vector2::Distance(Engine::Input::GetTouchPosition(0), Engine::Input::GetTouchPosition(1));
        // 0 marks the first frame of a pinch: the change is then 0, so putting the fingers down
        // does not zoom.
        if (_previousPinchDistance == 0) _previousPinchDistance = d;
        if (std::fabs(d - _previousPinchDistance) >= _pinchDeadZone)
            OnZoom({}, (d - _previousPinchDistance) * _pinchZoomFactor);
        _previousPinchDistance = d;
    } else if (_pinching) {
        _pinching = false;
        _previousPinchDistance = 0;
    }

    auto* rect = GetComponent<Engine::RectTransform>();
    if (!rect) return;
    rect->SetLocalScale(Eased(rect->LocalScale(), _currentTargetSize, _zoomSmoothing));
    rect->SetLocalPosition(Eased(rect->LocalPosition(), _currentTargetPosition, _panSmoothing));
}

void CatalogViewPageController::ResetController() {
    StopDoubleTapWindow();
    _totalSwapPageDragDelta = 0;
    _currentTargetPosition = {0, 0, 0};
    _currentTargetSize = {1, 1, 1};
    if (auto* rect = GetComponent<Engine::RectTransform>()) {
        rect->SetLocalScale(_currentTargetSize);
        rect->SetLocalPosition(_currentTargetPosition);
    }
}

// Adds to the scale now drawn, not to the target. With the defaults a value of 1 takes 1x to
// 1.35x, while 3.4x stops at 3.5x.
void CatalogViewPageController::OnZoom(Engine::Vector2, float zoomValue) {
    Engine::Vector3 scale = {1, 1, 1};
    if (auto* rect = GetComponent<Engine::RectTransform>()) scale = rect->LocalScale();
    _currentTargetSize = {std::clamp(scale.x + _zoomStep * zoomValue, _minSize.x, _maxSize.x),
                          std::clamp(scale.y + _zoomStep * zoomValue, _minSize.y, _maxSize.y),
                          std::clamp(scale.z + _zoomStep * zoomValue, _minSize.z, _maxSize.z)};
    // No movement, only a new clamp: a smaller scale leaves less room to pan.
    FixPositionPostPan(0, 0);
}

void CatalogViewPageController::OnTap() {
    if (_pinching) return;
    if (doubleTapOpen_) {
        StopDoubleTapWindow();
        OnDoubleTap();
        return;
    }
    doubleTapOpen_ = true;
    _doubleTapCRT = StartRoutine(DoubleTapWindow(), "DoubleTapWindow");
    // Without a running routine nothing would close the window, and a much later tap would count
    // as the second.
    if (!_doubleTapCRT) doubleTapOpen_ = false;
}

Engine::Routine CatalogViewPageController::DoubleTapWindow() {
    float timer = 0;
    while (timer < _doubleTapTimer) {
        co_await Engine::EndOfFrame();
        timer += Engine::Time::DeltaTime();
    }
    doubleTapOpen_ = false;
    _doubleTapCRT = {};
}

void CatalogViewPageController::StopDoubleTapWindow() {
    if (doubleTapOpen_) StopRoutine(_doubleTapCRT);
    _doubleTapCRT = {};
    doubleTapOpen_ = false;
}

void CatalogViewPageController::OnDoubleTap() {
    // Tests the target, not the drawn scale, so a double tap during the easing turns it round.
    if (IsOne(_currentTargetSize)) {
        _currentTargetSize = _doubleTapZoomSize;
    } else {
        _currentTargetSize = {1, 1, 1};
        _currentTargetPosition = {0, 0, 0};
    }
    FixPositionPostPan(0, 0);
}

// Worked example: a rectangle of 1000 x 1500 and a picture of 500 x 700 give a page of 1000 x
// 1400. At 2x the limits are 1000 - 500 = 500 across and 1400 - 750 = 650 down, so from the centre
// a drag of 400 to the right asks for 400 x 1.5 = 600 and gets 500.
void CatalogViewPageController::FixPositionPostPan(float xDelta, float yDelta) {
    if (IsOne(_currentTargetSize)) {
        _currentTargetPosition = {0, 0, 0};
        return;
    }
    auto* rect = GetComponent<Engine::RectTransform>();
    auto* image = GetComponent<Engine::Image>();
    if (!rect || !image || !image->GetSprite()) return;
    const Engine::Rect area = rect->GetRect();
    const Engine::Rect picture = image->GetSprite()->GetRect();
    if (picture.width <= 0 || area.width <= 0) return;
    // The page as drawn at 1x fills the rectangle's width; its height follows its aspect.
    const float pageWidth = area.width;
    const float pageHeight = picture.height * area.width / picture.width;
    const float limitX = _currentTargetSize.x * pageWidth / 2 - area.width / 2;
    const float limitY = _currentTargetSize.y * pageHeight / 2 - area.height / 2;
    // A page smaller than the rectangle on an axis stays centred on it.
    auto clampAxis = [](float value, float limit) {
        if (limit <= 0) return 0.0f;
        if (value < -limit) return -limit;
        if (value > limit) return limit;
        return value;
    };
    Engine::Vector3 proposed = _currentTargetPosition + Engine::Vector3{xDelta, yDelta, 0} * _panStep;
    _currentTargetPosition = {clampAxis(proposed.x, limitX), clampAxis(proposed.y, limitY), _currentTargetPosition.z};
}

void CatalogViewPageController::OnPointerClick(Engine::PointerEventData&) { OnTap(); }

void CatalogViewPageController::OnScroll(Engine::PointerEventData& eventData) {
    OnZoom(eventData.position, eventData.scrollDelta.y);
}

void CatalogViewPageController::OnBeginDrag(Engine::PointerEventData&) { _totalSwapPageDragDelta = 0; }

void CatalogViewPageController::OnDrag(Engine::PointerEventData& eventData) {
    if (_pinching) return;
    // Summed with its sign, so moving back takes away from the swipe.
    _totalSwapPageDragDelta += eventData.delta.x;
    FixPositionPostPan(eventData.delta.x, eventData.delta.y);
}

void CatalogViewPageController::OnEndDrag(Engine::PointerEventData&) {
    if (_pinching) return;
    auto* rect = GetComponent<Engine::RectTransform>();
    Engine::Vector3 scale = rect ? rect->LocalScale() : Engine::Vector3{1, 1, 1};
    // The drawn scale counts here, so there is no swipe while the page is still easing back to 1x.
    // With the default limit of 100, a sum of -120 raises -1 and a sum of 80 raises nothing.
    if (IsOne(scale) && std::fabs(_totalSwapPageDragDelta) >= _swapPageDragDelta)
        OnSwipe.Raise(_totalSwapPageDragDelta < 0 ? -1 : 1);
    _totalSwapPageDragDelta = 0;
}

}  // namespace Orvalis::UI::Controls
