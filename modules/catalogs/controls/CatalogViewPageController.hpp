#pragma once
// Zoom and pan of the catalogue page: pinch (two touches), the wheel and a double tap zoom
// between 1x and 3.5x, easing towards the target scale and position every frame; zoomed in, a
// drag pans within the page's edges; at 1x a long enough horizontal drag is a swipe.
#include "engine/core/Event.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Routine.hpp"
#include "engine/ui/input/EventHandlers.hpp"
#include "engine/core/Component.hpp"

namespace Orvalis::UI::Controls {

class CatalogViewPageController : public Engine::Component,
                                  public Engine::IPointerClickHandler,
                                  public Engine::IScrollHandler,
                                  public Engine::IBeginDragHandler,
                                  public Engine::IDragHandler,
                                  public Engine::IEndDragHandler {
public:
    Engine::Vector3 _minSize{1, 1, 1};
    Engine::Vector3 _doubleTapZoomSize{2, 2, 2};
    Engine::Vector3 _maxSize{3.5f, 3.5f, 3.5f};
    float _doubleTapTimer = 0.3f;
    float _zoomSmoothing = 15;
    float _zoomStep = 0.35f;
    float _swapPageDragDelta = 100;
    float _panSmoothing = 15;
    float _panStep = 1.5f;
    float _pinchDeadZone = 3;
    float _pinchZoomFactor = 0.1f;

    // -1 for a drag to the left, 1 for a drag to the right.
    Engine::Event<int> OnSwipe;

    // Stops the double-tap window and puts the page back at 1x in the centre at once.
    void ResetController();
    void OnZoom(Engine::Vector2 position, float zoomValue);
    void OnTap();
    void OnDoubleTap();
    void FixPositionPostPan(float xDelta, float yDelta);

    Engine::Vector3 TargetSize() const { return _currentTargetSize; }
    Engine::Vector3 TargetPosition() const { return _currentTargetPosition; }
    bool Pinching() const { return _pinching; }
    bool DoubleTapWindowOpen() const { return doubleTapOpen_; }

    // Component
    void Update() override;

    // Handlers
    void OnPointerClick(Engine::PointerEventData& eventData) override;
    void OnScroll(Engine::PointerEventData& eventData) override;
    void OnBeginDrag(Engine::PointerEventData& eventData) override;
    void OnDrag(Engine::PointerEventData& eventData) override;
    void OnEndDrag(Engine::PointerEventData& eventData) override;

private:
    Engine::Routine DoubleTapWindow();
    void StopDoubleTapWindow();
    static bool IsOne(Engine::Vector3 scale);

    Engine::Vector3 _currentTargetPosition{0, 0, 0};
    Engine::Vector3 _currentTargetSize{1, 1, 1};
    Engine::RoutineHandle _doubleTapCRT;
    bool doubleTapOpen_ = false;
    float _totalSwapPageDragDelta = 0;
    bool _pinching = false;
    float _previousPinchDistance = 0;
};

}  // namespace Orvalis::UI::Controls
