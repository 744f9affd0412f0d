/*
 * Passes unscaled frame time and its own index and timer to the shared flip-book step on every
 * update, and deactivates its object when a non-looping book ends.
 */
#include "framework/misc/FrameAnimation.hpp"

#include "engine/core/Time.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "framework/misc/FlipBook.hpp"

namespace Orvalis::UI::Misc {

void FrameAnimation::Awake() {
    if (image) imageTransform = image->Object()->GetComponent<Engine::RectTransform>();
}

void FrameAnimation::Update() {
    if (!FlipBook::Step(sprites, spritePerFrame, loop, image.Get(), index, frameTimer,
                        Engine::Time::UnscaledDeltaTime()))
        Object()->SetActive(false);
}

}  // namespace Orvalis::UI::Misc
