#pragma once
// An effect placed on screen objects: pulses a canvas group's alpha along a curve (with the
// defaults it fades in over 1.5 s, out over 1.5 s, and repeats).
#include "engine/anim/AnimationCurve.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"

namespace Engine {
class CanvasGroup;
}

class FontPulsing : public Engine::Component {
public:
    // Set on the screen object.
    Engine::Ref<Engine::CanvasGroup> canvasGroup;
    float duration = 3;
    Engine::AnimationCurve curve{{Engine::Keyframe{0, 0}, Engine::Keyframe{0.5f, 1}, Engine::Keyframe{1, 0}}};

    // Component
    void Awake() override;
    void Update() override;

private:
    float timer = 0;
};
