#pragma once
// The standard spinner: a sprite flip-book, or a "blob" whose image pulses in scale. It runs
// on real time while its object is active; Show switches it.
#include <memory>
#include <vector>

#include "engine/anim/AnimationCurve.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"

namespace Engine {
class Image;
class RectTransform;
class Sprite;
}  // namespace Engine

namespace Orvalis::UI::Misc {

class LoadingIndicator : public Engine::Component {
public:
    // Set on the screen resource.
    std::vector<std::shared_ptr<Engine::Sprite>> sprites;
    int spritePerFrame = 20;
    bool loop = true;
    Engine::Ref<Engine::Image> image;
    bool blob = false;
    float blobDuration = 1;
    Engine::AnimationCurve blobCurve = Engine::AnimationCurve::Bell(0.25f, 1.25f);

    // Restarts the timer, then shows or hides the indicator.
    void Show(bool show);

    int Index() const { return index; }
    float FrameTimer() const { return frameTimer; }

    // Component
    void Awake() override;
    void Update() override;

private:
    Engine::Ref<Engine::RectTransform> imageTransform;
    int index = 0;
    float frameTimer = 0;
};

}  // namespace Orvalis::UI::Misc
