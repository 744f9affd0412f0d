#pragma once
// Settings asset of the pop-in effect of rebuilt lists; many lists share one.
#include "engine/anim/AnimationCurve.hpp"
#include "engine/core/Resources.hpp"

namespace Nimbrel::UI::Lists {

class ListAnimationDataSO : public Engine::Asset {
public:
    float delayNextButton = 0.065f;  // seconds between the starts of two rows
    float lengthPerButton = 1;       // seconds one row takes
    // Scale by fraction of the row's time: up from nothing, a quarter past full size, back to it.
    Engine::AnimationCurve scaleCurve{{{0, 0, 0, 0}, {0.5f, 1.25f, 0, 0}, {1, 1, 0, 0}}};

    float DelayNextButton() const { return delayNextButton; }
    float LengthPerButton() const { return lengthPerButton; }
    const Engine::AnimationCurve& ScaleCurve() const { return scaleCurve; }
};

}  // namespace Nimbrel::UI::Lists
