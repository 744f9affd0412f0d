#pragma once
// The flip-book step shared by the loading indicator and the frame animation: advances at
// most one sprite per display frame at `spritePerFrame` sprites a second, carrying the
// remainder. Returns false when a non-looping book has shown its last sprite.
#include <memory>
#include <vector>

namespace Engine {
class Image;
class Sprite;
}  // namespace Engine

namespace Orvalis::UI::Misc {

struct FlipBook {
    static bool Step(const std::vector<std::shared_ptr<Engine::Sprite>>& sprites, int spritePerFrame, bool loop,
                     Engine::Image* image, int& index, float& frameTimer, float frameTime);
};

}  // namespace Orvalis::UI::Misc
