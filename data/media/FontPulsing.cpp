/*
 * Reads the curve at the timer's share of duration each frame.
 */
#include "data/media/FontPulsing.hpp"

#include <algorithm>

#include "engine/core/Time.hpp"
#include "engine/ui/CanvasGroup.hpp"

void FontPulsing::Awake() {
    if (auto* group = canvasGroup.Get()) group->SetAlpha(0);
}

void FontPulsing::Update() {
    // With the defaults, 1.5 s reads the curve at 0.5, its peak.
    if (auto* group = canvasGroup.Get())
        group->SetAlpha(std::clamp(curve(duration > 0 ? timer / duration : 0), 0.f, 1.f));
    timer += Engine::Time::DeltaTime();
    if (timer >= duration) timer = 0;
}
