#pragma once
// A window the user cannot close that pulses its indicator (scaled time) while it is open.
#include "engine/anim/AnimationCurve.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Routine.hpp"
#include "framework/windows/Window.hpp"

namespace Engine {
class RectTransform;
}

namespace Orvalis::UI::Misc {

class LoadingWindow : public Nimbrel::UI::Views::Window {
public:
    // Set on the screen resource.
    Engine::AnimationCurve _pulseCurve;
    float _pulseTime = 1;
    Engine::Ref<Engine::RectTransform> _loadingIndicatorRect;

    void Open(bool fade) override;
    void Close(bool fade) override;

private:
    Engine::Routine PulseRoutine();
    Engine::RoutineHandle pulse_;
};

}  // namespace Orvalis::UI::Misc
