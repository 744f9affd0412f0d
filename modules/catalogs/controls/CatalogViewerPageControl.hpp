#pragma once
// One page of the scrolling catalogue viewer: the page's picture, downloaded when the viewer
// asks for it, and its "page/total" counter. A page is as tall as the viewer's scroll view
// until the viewer gives every page the shape of one picture.
#include <memory>
#include <string>

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Task.hpp"

namespace Engine {
class Image;
class RectTransform;
class Sprite;
}  // namespace Engine
namespace Nimbrel::UI::Controls {
class TextControl;
}

namespace Orvalis::UI {

class CatalogViewerPageControl : public Engine::Component {
public:
    // Height over width of an A4 page: the shape of a page when no picture gives one.
    static constexpr float A4_ASPECT = 297.f / 210.f;

    // Set on the screen resource.
    Engine::Ref<Engine::Image> image;
    Engine::Ref<Nimbrel::UI::Controls::TextControl> text;

    Engine::Image* Image() const { return image.Get(); }

    void Initialize(int pageIndex, int totalPages, float windowHeight);
    // Height = width x the picture's height / its width; an A4 page without a usable picture.
    void SetHeight(const std::shared_ptr<Engine::Sprite>& sprite);
    // Downloads the page's picture from `urlBase` + "0007.jpg" (for the seventh page) unless it
    // has one or is downloading it; a page that failed keeps no picture and is not asked again.
    Engine::Task<void> DownloadPage(const std::string& urlBase);
    // Shows the picture; none (a failed page) counts as set all the same.
    void SetPageSprite(std::shared_ptr<Engine::Sprite> pageSprite);
    void ClearPageSprite();

    int Index() const { return index; }
    int Total() const { return total; }
    bool IsSet() const { return isSet; }
    bool IsDownloading() const { return isDownloading; }
    const std::shared_ptr<Engine::Sprite>& PageSprite() const { return sprite_; }
    Engine::RectTransform* Rect() const { return rectTransform.Get(); }

private:
    Engine::Ref<Engine::RectTransform> rectTransform;
    int index = -1;
    int total = -1;
    bool isSet = false;
    bool isDownloading = false;
    std::shared_ptr<Engine::Sprite> sprite_;
};

}  // namespace Orvalis::UI
