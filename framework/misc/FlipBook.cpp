/*
 * The caller owns the index and timer passed by reference, so one stateless step serves several
 * components; the index names the sprite to show next.
 */
#include "framework/misc/FlipBook.hpp"

#include "engine/ui/Image.hpp"

namespace Orvalis::UI::Misc {

bool FlipBook::Step(const std::vector<std::shared_ptr<Engine::Sprite>>& sprites, int spritePerFrame, bool loop,
                    Engine::Image* image, int& index, float& frameTimer, float frameTime) {
    int count = static_cast<int>(sprites.size());
    // An empty book, or one that shows no sprite per second, never advances.
    if (count == 0 || spritePerFrame <= 0) return true;
    // A finished book returned false once, in the call that set its last sprite; later calls
    // change nothing.
    if (!loop && index >= count) return true;
    frameTimer += frameTime;
    float frameLength = 1.f / static_cast<float>(spritePerFrame);
    if (frameTimer >= frameLength) {
        // At 20 a second, 0.07 leaves 0.02 for the next call.
        frameTimer -= frameLength;
        if (index < 0 || index >= count) index = 0;
        if (image) image->SetSprite(sprites[static_cast<std::size_t>(index)]);
        ++index;
    }
    if (index >= count) {
        if (loop) index = 0;
        else return false;
    }
    return true;
}

}  // namespace Orvalis::UI::Misc
