#pragma once
// Pulses a rect's scale along a curve for as long as its object is active (scaled time).
#include "engine/anim/AnimationCurve.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Routine.hpp"

namespace Engine {
class RectTransform;
}

namespace Orvalis::UI::Misc {

class ActiveStateLoadingIndicator : public Engine::Component {
public:
    // Set on the screen resource.
    Engine::Ref<Engine::RectTransform> _tweenRect;
    float _pulseTime = 1.3f;
    Engine::AnimationCurve _pulseCurve;
    float _scaleFactor = 1;

    // Component
    void OnEnable() override;
    void OnDisable() override;

private:
    Engine::Routine PulseRoutine();
};

}  // namespace Orvalis::UI::Misc
