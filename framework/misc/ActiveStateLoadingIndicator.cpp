/*
 * Enabling starts an endless routine that writes curve value times scale factor to the rect;
 * disabling stops it and leaves the last scale standing.
 */
#include "framework/misc/ActiveStateLoadingIndicator.hpp"

#include <algorithm>

#include "engine/core/Time.hpp"
#include "engine/ui/RectTransform.hpp"

namespace Orvalis::UI::Misc {

void ActiveStateLoadingIndicator::OnEnable() { StartRoutine(PulseRoutine(), "Pulse"); }

void ActiveStateLoadingIndicator::OnDisable() { StopAllRoutines(); }

Engine::Routine ActiveStateLoadingIndicator::PulseRoutine() {
    float timer = 0;
    if (_tweenRect) _tweenRect->SetLocalScale({1, 1, 1});
    while (true) {
        // The timer may pass the pulse time before it wraps, so the clamp shows the curve's end
        // for that frame.
        float progress = _pulseTime > 0 ? std::clamp(timer / _pulseTime, 0.f, 1.f) : 1.f;
        float k = _scaleFactor * _pulseCurve.Evaluate(progress);
        if (_tweenRect) _tweenRect->SetLocalScale({k, k, k});
        if (timer < _pulseTime) timer += Engine::Time::DeltaTime();
        else timer = 0;
        co_await Engine::NextFrame();
    }
}

}  // namespace Orvalis::UI::Misc
