/*
 * One timer serves both modes: Update either scales the image along a curve or runs the shared
 * flip-book step, deactivating the object when a non-looping book ends.
 */
#include "framework/misc/LoadingIndicator.hpp"

#include "engine/core/Time.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "framework/misc/FlipBook.hpp"

namespace Orvalis::UI::Misc {

void LoadingIndicator::Awake() {
    if (image) imageTransform = image->Object()->GetComponent<Engine::RectTransform>();
}

void LoadingIndicator::Show(bool show) {
    // The sprite index is kept, so a looping book goes on from where it was.
    frameTimer = 0;
    Object()->SetActive(show);
}

void LoadingIndicator::Update() {
    float frameTime = Engine::Time::UnscaledDeltaTime();
    if (blob) {
        float k = blobDuration > 0 ? blobCurve.Evaluate(frameTimer / blobDuration) : blobCurve.Evaluate(0);
        if (imageTransform) imageTransform->SetLocalScale({k, k, k});
        float t = frameTimer + frameTime;
        // Wrapping drops the overshoot.
        frameTimer = t >= blobDuration ? 0 : t;
        return;
    }
    if (!FlipBook::Step(sprites, spritePerFrame, loop, image.Get(), index, frameTimer, frameTime))
        Object()->SetActive(false);
}

}  // namespace Orvalis::UI::Misc
