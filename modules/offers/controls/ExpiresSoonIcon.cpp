/*
 * Switches between a favourite object and a frame animation. Init stores the two flags and calls
 * Do, which hides the animation or starts the routine; OnEnable and Start call Do too, so an Init
 * on an inactive object is caught up later. isPlaying keeps a second routine from starting beside
 * the first.
 */
#include "modules/offers/controls/ExpiresSoonIcon.hpp"

#include "engine/core/SceneObject.hpp"
#include "engine/core/Time.hpp"
#include "engine/ui/Image.hpp"

namespace {

void SetShown(const Engine::Ref<Engine::SceneObject>& object, bool shown) {
    if (Engine::SceneObject* o = object.Get()) o->SetActive(shown);
}

}  // namespace

void ExpiresSoonIcon::Init(bool hasExpiring, bool favorite) {
    hasExpiringSoonOffer = hasExpiring;
    isFavorite = favorite;
    Do();
}

void ExpiresSoonIcon::Do() {
    if (isPlaying) return;
    if (!hasExpiringSoonOffer) {
        if (Engine::Image* image = expiresSoonImage.Get()) image->Object()->SetActive(false);
        StopAllRoutines();
        SetShown(favoriteGO, true);
        SetShown(expiresSoonGO, false);
        return;
    }
    // The flags are already stored, so OnEnable can start the animation once the object is active.
    if (!Object() || !Object()->ActiveInHierarchy()) return;
    if (Engine::Image* image = expiresSoonImage.Get()) image->Object()->SetActive(true);
    isPlaying = true;
    StartRoutine(Animation(), "ExpiresSoonAnimation");
}

Engine::Routine ExpiresSoonIcon::Animation() {
    SetShown(favoriteGO, false);
    SetShown(expiresSoonGO, true);
    // The default 8 gives 0.125 s per sprite; zero or a negative rate falls back to 8, which also
    // avoids a division by zero.
    const float interval = 1.0f / static_cast<float>(spritePerFrame > 0 ? spritePerFrame : 8);
    float timer = 0;
    std::size_t index = 0;
    while (true) {
        co_await Engine::NextFrame();
        timer += Engine::Time::DeltaTime();
        if (timer < interval) continue;
        // The remainder is carried over: frames of 0.05 s reach 0.15, show a sprite and leave
        // 0.025.
        timer -= interval;
        // The set is chosen anew for every sprite; one that is shorter than the index reached
        // (or empty) has come to its end.
        const auto& sprites = isFavorite ? positiveSprites : negativeSprites;
        if (index < sprites.size()) {
            if (Engine::Image* image = expiresSoonImage.Get()) image->SetSprite(sprites[index]);
            ++index;
        }
        if (index < sprites.size()) continue;
        if (loop) {
            index = 0;
            timer = 0;
            continue;
        }
        break;
    }
    SetShown(favoriteGO, true);
    SetShown(expiresSoonGO, false);
    isPlaying = false;
}
