/*
 * Fills one grid cell with its page's picture at once when the caller already has it; otherwise it
 * subscribes to the viewer window's page event and fills the cell when that page arrives. Both
 * paths end in Show, which also hides the loading mark. One connection at most is remembered, and
 * it is dropped after the awaited picture is shown, before a new wait and on destruction.
 */
#include "modules/catalogs/controls/CatalogPageGridViewControl.hpp"

#include <string>

#include "engine/core/SceneObject.hpp"
#include "engine/image/Sprite.hpp"
#include "engine/ui/Image.hpp"
#include "framework/controls/ButtonControl.hpp"
#include "framework/controls/TextControl.hpp"
#include "modules/catalogs/windows/CatalogViewWindow.hpp"
#include "shell/app/WindowsController.hpp"

using Orvalis::UI::Windows::CatalogViewWindow;

namespace {

// Null without a windows controller, so callers test the result before use.
CatalogViewWindow* Viewer() {
    auto* windows = Orvalis::ApplicationManagement::WindowsController::Instance.Get();
    return windows ? windows->GetWindow<CatalogViewWindow>() : nullptr;
}

}  // namespace

void CatalogPageGridViewControl::Initialize(int pageIndex, std::shared_ptr<Engine::Sprite> sprite) {
    _pageIndex = pageIndex;
    if (sprite) {
        Show(std::move(sprite));
    } else {
        // Ends an earlier wait first, so a cell initialised again does not hear each page twice.
        StopListening();
        if (CatalogViewWindow* viewer = Viewer()) {
            viewer_ = viewer;
            // The event belongs to the window and can outlast the cell, so the callback tests a
            // Ref before using it.
            Engine::Ref<CatalogPageGridViewControl> self(this);
            pageListener_ = viewer->OnPageDownloaded.Subscribe([self](int index) {
                if (self) self->OnPageSpriteDownloadedPostInit(index);
            });
        }
        if (auto* loading = _loadingIndicator.Get()) loading->SetActive(true);
    }
    if (auto* number = _pageNumberTextControl.Get()) number->SetText(std::to_string(pageIndex + 1));
    if (auto* button = _pageButton.Get()) {
        Engine::Ref<CatalogPageGridViewControl> self(this);
        button->OnClick().AddListener(this, [self] {
            if (self) self->OnButtonClick();
        });
    }
}

void CatalogPageGridViewControl::OnPageSpriteDownloadedPostInit(int index) {
    if (index != _pageIndex) return;
    CatalogViewWindow* viewer = Viewer();
    std::shared_ptr<Engine::Sprite> sprite = viewer ? viewer->GetPageThumbnailAtIndex(_pageIndex) : nullptr;
    // Without a picture the cell keeps its loading mark and its subscription, so a later event for
    // the same page can still fill it.
    if (!sprite) return;
    Show(std::move(sprite));
    StopListening();
}

void CatalogPageGridViewControl::OnButtonClick() {
    // -1 is the index before Initialize has run.
    if (_pageIndex != -1) OnPageButtonClicked.Raise(_pageIndex);
}

void CatalogPageGridViewControl::OverrideSetSprite(std::shared_ptr<Engine::Sprite> sprite) {
    if (sprite) Show(std::move(sprite));
}

bool CatalogPageGridViewControl::Loading() const {
    auto* loading = _loadingIndicator.Get();
    return loading && loading->ActiveSelf();
}

void CatalogPageGridViewControl::Show(std::shared_ptr<Engine::Sprite> sprite) {
    if (auto* image = _pagePreviewImage.Get()) {
        image->SetSprite(std::move(sprite));
        image->SetEnabled(true);
    }
    if (auto* loading = _loadingIndicator.Get()) loading->SetActive(false);
}

void CatalogPageGridViewControl::StopListening() {
    if (!pageListener_) return;
    // Uses the window remembered at subscription, not the one Viewer() would find now.
    if (CatalogViewWindow* viewer = viewer_.Get()) viewer->OnPageDownloaded.Unsubscribe(pageListener_);
    viewer_ = nullptr;
    pageListener_ = 0;
}

void CatalogPageGridViewControl::OnDestroy() { StopListening(); }
