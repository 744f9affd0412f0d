/*
 * Opens the window first, then sets the title and hands the picture to ShowSprite, which fits it
 * to the scroll area; the texture version only wraps its picture and joins the same path.
 */
#include "modules/invoices/windows/ImageViewerWindow.hpp"

#include <utility>

#include "engine/image/Sprite.hpp"
#include "engine/image/Texture2D.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "framework/windows/WindowHeader.hpp"

namespace Orvalis {

void ImageViewerWindow::Open(const std::string& title, std::shared_ptr<Engine::Sprite> sprite, bool fade) {
    Window::Open(fade);
    if (Nimbrel::UI::Views::WindowHeader* header = Header()) header->SetTitleText(title);
    ShowSprite(std::move(sprite));
}

void ImageViewerWindow::Open(const std::string& title, const std::shared_ptr<Engine::Texture2D>& texture, bool fade) {
    // A null texture becomes a null sprite, so the window still opens with its title.
    Open(title, texture ? Engine::Sprite::Create(texture) : std::shared_ptr<Engine::Sprite>(), fade);
}

void ImageViewerWindow::ShowSprite(std::shared_ptr<Engine::Sprite> sprite) {
    Engine::Image* shown = image.Get();
    if (!shown) return;
    shown->SetSprite(std::move(sprite));
    // No picture leaves nothing to draw rather than a white block.
    shown->SetEnabled(shown->GetSprite() != nullptr);
    // The height is read once, at this call: an area 900 high makes the image 900 high until the
    // next ShowSprite. The width is left alone.
    Engine::RectTransform* area = scrollViewRectTransform.Get();
    if (auto* rect = shown->Object()->GetComponent<Engine::RectTransform>(); rect && area)
        rect->SetSizeWithCurrentAnchors(Engine::RectTransform::Axis::Vertical, area->GetRect().height);
}

}  // namespace Orvalis
