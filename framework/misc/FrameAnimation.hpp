#pragma once
// A sprite flip-book on an image, run on real time while its object is active.
#include <memory>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"

namespace Engine {
class Image;
class RectTransform;
class Sprite;
}  // namespace Engine

namespace Orvalis::UI::Misc {

class FrameAnimation : public Engine::Component {
public:
    std::vector<std::shared_ptr<Engine::Sprite>> sprites;
    int spritePerFrame = 20;
    bool loop = true;
    Engine::Ref<Engine::Image> image;

    int Index() const { return index; }

    // Component
    void Awake() override;
    void Update() override;

private:
    Engine::Ref<Engine::RectTransform> imageTransform;
    int index = 0;
    float frameTimer = 0;
};

}  // namespace Orvalis::UI::Misc
