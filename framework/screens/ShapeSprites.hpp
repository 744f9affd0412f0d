#pragma once
// Small white shapes drawn in code, tinted by the images that show them: discs for dots,
// message kinds and spinners, and the arrow of a tutorial bubble.
#include <memory>

namespace Engine {
class Sprite;
}

namespace Nimbrel::UI::Screens {

class ShapeSprites {
public:
    // A disc filling a `size` x `size` texture, its edge smoothed over one pixel; one picture
    // per size is handed out while anyone holds it.
    static std::shared_ptr<Engine::Sprite> Disc(int size);
    // A triangle pointing up, as wide as the texture at its base.
    static std::shared_ptr<Engine::Sprite> Arrow(int width, int height);
};

}  // namespace Nimbrel::UI::Screens
