#pragma once
// A window that shows one picture under a title, the picture as tall as the scroll area.
#include <memory>
#include <string>

#include "engine/core/Ref.hpp"
#include "framework/windows/Window.hpp"

namespace Engine {
class Image;
class RectTransform;
class Sprite;
class Texture2D;
}  // namespace Engine

namespace Orvalis {

class ImageViewerWindow : public Nimbrel::UI::Views::Window {
public:
    // Set on the screen resource.
    Engine::Ref<Engine::RectTransform> scrollViewRectTransform;
    Engine::Ref<Engine::Image> image;

    using Window::Open;
    // Opens the window with the title in its header and the picture (none: an empty image).
    void Open(const std::string& title, std::shared_ptr<Engine::Sprite> sprite, bool fade);
    // The same with a sprite over the whole texture.
    void Open(const std::string& title, const std::shared_ptr<Engine::Texture2D>& texture, bool fade);

protected:
    // The image shows the sprite, sized to the scroll area's current height.
    void ShowSprite(std::shared_ptr<Engine::Sprite> sprite);
};

}  // namespace Orvalis
