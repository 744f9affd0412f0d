/*
 * Prepares one page of the viewer, fetches its picture on demand, and shows or drops it.
 * Initialize has to run first: it stores the index and total that the download's page number comes
 * from, and finds the rectangle that SetHeight resizes. isDownloading spans the time from the
 * request to its callback and isSet the time from an answer to ClearPageSprite; either one stops a
 * second request.
 */
#include "modules/catalogs/controls/CatalogViewerPageControl.hpp"

#include <algorithm>
#include <cstdio>

#include "data/controller/DatabaseContext.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/image/Sprite.hpp"
#include "engine/json/DateTime.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "framework/controls/TextControl.hpp"
#include "modules/catalogs/windows/CatalogViewWindow.hpp"

namespace Orvalis::UI {

using Database::Controller::DatabaseContext;

void CatalogViewerPageControl::Initialize(int pageIndex, int totalPages, float windowHeight) {
    index = pageIndex;
    total = totalPages;
    isSet = false;
    rectTransform = GetComponent<Engine::RectTransform>();
    if (Engine::RectTransform* rect = rectTransform.Get())
        rect->SetSizeWithCurrentAnchors(Engine::RectTransform::Axis::Vertical, windowHeight);
    if (auto* counter = text.Get()) counter->SetText(std::to_string(pageIndex + 1) + "/" + std::to_string(totalPages));
}

void CatalogViewerPageControl::SetHeight(const std::shared_ptr<Engine::Sprite>& sprite) {
    Engine::RectTransform* rect = rectTransform.Get();
    if (!rect) return;
    float width = rect->GetRect().width;
    // A width of 0 would give the page no height, so the parent's width stands in.
    if (width <= 0)
        if (auto* parent = Object()->Parent() ? Object()->Parent()->GetComponent<Engine::RectTransform>() : nullptr)
            width = parent->GetRect().width;
    const Engine::Rect picture = sprite ? sprite->GetRect() : Engine::Rect{};
    // A side of 0 counts as no picture, which also keeps the division valid. At a width of 1000
    // the A4 shape gives about 1414.
    const bool usable = picture.width > 0 && picture.height > 0;
    const float aspect = usable ? picture.height / picture.width : A4_ASPECT;
    rect->SetSizeWithCurrentAnchors(Engine::RectTransform::Axis::Vertical, width * aspect);
}

Engine::Task<void> CatalogViewerPageControl::DownloadPage(const std::string& urlBase) {
    if (isSet || isDownloading) co_return;
    DatabaseContext* client = DatabaseContext::Instance.Get();
    if (!client) co_return;
    isDownloading = true;
    // File numbers start at 1, so index 6 asks for 7. The inner max keeps the upper bound from
    // falling below the lower one, which clamp requires.
    const int number = std::clamp(index + 1, 1, std::max(total, 1));
    // The time keeps caches between us and the backend from answering with an old page.
    std::string path = Windows::CatalogViewWindow::PagePath(urlBase, number) + "?t=" +
                       std::to_string(Engine::DateTime::Now().Ticks());
    // The page may be destroyed during the download, so the callback looks it up through a Ref.
    Engine::Ref<CatalogViewerPageControl> self(this);
    DatabaseContext::SpriteCallback arrived = [self](std::shared_ptr<Engine::Sprite> picture) {
        CatalogViewerPageControl* page = self.Get();
        if (!page) return;
        page->isDownloading = false;
        page->SetPageSprite(std::move(picture));
    };
    Engine::Task<void> download = client->DownloadImage(std::move(path), std::move(arrived));
    co_await download;
}

void CatalogViewerPageControl::SetPageSprite(std::shared_ptr<Engine::Sprite> pageSprite) {
    sprite_ = std::move(pageSprite);
    if (Engine::Image* shown = image.Get()) shown->SetSprite(sprite_);
    isSet = true;
}

// Afterwards DownloadPage may fetch the picture again, even for a page whose download failed.
void CatalogViewerPageControl::ClearPageSprite() {
    if (!isSet) return;
    sprite_.reset();
    if (Engine::Image* shown = image.Get()) shown->SetSprite(nullptr);
    isSet = false;
}

}  // namespace Orvalis::UI
