/*
 * Opening starts a routine that scales the indicator along a curve, and closing stops it before
 * the base window closes; the handle ties the two together.
 */
#include "framework/misc/LoadingWindow.hpp"

#include "engine/core/Time.hpp"
#include "engine/ui/RectTransform.hpp"

namespace Orvalis::UI::Misc {

void LoadingWindow::Open(bool fade) {
    Window::Open(fade);
    SetClosable(false);
    // Opening twice must not leave two routines writing the same scale.
    if (pulse_) StopRoutine(pulse_);
    pulse_ = {};
    if (Object()->ActiveInHierarchy()) pulse_ = StartRoutine(PulseRoutine(), "Pulse");
}

void LoadingWindow::Close(bool fade) {
    if (pulse_) StopRoutine(pulse_);
    pulse_ = {};
    Window::Close(fade);
}

Engine::Routine LoadingWindow::PulseRoutine() {
    float time = 0;
    if (_loadingIndicatorRect) _loadingIndicatorRect->SetLocalScale({1, 1, 1});
    while (true) {
        co_await Engine::NextFrame();
        time += Engine::Time::DeltaTime();
        // Wrapping before the division keeps the fraction below 1.
        if (time >= _pulseTime) time = 0;
        float k = _pulseTime > 0 ? _pulseCurve.Evaluate(time / _pulseTime) : _pulseCurve.Evaluate(0);
        if (_loadingIndicatorRect) _loadingIndicatorRect->SetLocalScale({k, k, k});
    }
}

}  // namespace Orvalis::UI::Misc
