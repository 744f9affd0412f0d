/*
 * Shows a catalogue page by page or as a grid of thumbnails while its pages are still downloading
 * one after another. Open prepares one slot per page in four parallel arrays, and DownloadPages
 * fills them through OnPictureArrived, which announces the page so that the visible image can be
 * refreshed. Buttons, swipes and the grid only move _targetPageIndex; PageChange brings
 * _currentPageIndex after it. Pages far from both indexes are reduced to their compressed bytes
 * and decoded again when they come near. Closing empties the arrays, and late answers recognise by
 * the missing slot that they are too late.
 */
#include "modules/catalogs/windows/CatalogViewWindow.hpp"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "data/analytics/AnalyticsEvent.hpp"
#include "data/controller/DatabaseContext.hpp"
#include "data/models/Catalog.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Player.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/core/Time.hpp"
#include "engine/image/Sprite.hpp"
#include "engine/image/Texture2D.hpp"
#include "engine/json/DateTime.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "framework/controls/ButtonControl.hpp"
#include "framework/controls/TextControl.hpp"
#include "framework/utilities/ShareUtility.hpp"
#include "modules/catalogs/controls/CatalogPageGridViewControl.hpp"
#include "modules/catalogs/controls/CatalogViewPageController.hpp"
#include "shell/app/ApplicationController.hpp"

namespace Orvalis::UI::Windows {

using Database::Controller::DatabaseContext;
using Edge = Engine::RectTransform::Edge;

namespace {

std::string ModuleTag() {
    auto* app = ApplicationManagement::ApplicationController::Instance.Get();
    return app ? app->CurrentModuleTag() : "root";
}

// The callers take the first child of a page image to be its placeholder, so that child must stay
// first in the resource and in what pageBuilder makes.
Engine::SceneObject* FirstChild(Engine::Image& image) {
    Engine::SceneObject* object = image.Object();
    return object && object->ChildCount() > 0 ? object->GetChild(0) : nullptr;
}

void SetActive(const Engine::Ref<Nimbrel::UI::Controls::ButtonControl>& button, bool active) {
    if (auto* control = button.Get()) control->Object()->SetActive(active);
}

// The grid's copy of a page: each pixel the average of the block of the page it covers.
// Null when the page is already no wider than the copy would be.
std::shared_ptr<Engine::Sprite> Thumbnail(const std::shared_ptr<Engine::Texture>& page, int width) {
    if (!page || page->Width() <= width || page->Height() <= 0) return nullptr;
    const int sourceWidth = page->Width(), sourceHeight = page->Height();
    // A page of 1000 x 1500 at width 200 gives a height of 300. The product is taken in 64 bits
    // because it can exceed an int, and a very flat page (5000 x 10 gives 0) still gets one row.
    const int height = std::max(1, static_cast<int>(static_cast<long long>(sourceHeight) * width / sourceWidth));
    const std::vector<Engine::Color32>& source = page->DisplayPixels();
    std::vector<Engine::Color32> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y) {
        const int y0 = static_cast<int>(static_cast<long long>(y) * sourceHeight / height);
        // The end of one block is the start of the next, so no source row is skipped or counted
        // twice: 10 rows shrunk to 3 give the blocks 0-3, 3-6 and 6-10. The lower bound of y0 + 1
        // keeps a block from being empty, and so n from being zero.
        const int y1 = std::max(y0 + 1, static_cast<int>(static_cast<long long>(y + 1) * sourceHeight / height));
        for (int x = 0; x < width; ++x) {
            const int x0 = static_cast<int>(static_cast<long long>(x) * sourceWidth / width);
            const int x1 = std::max(x0 + 1, static_cast<int>(static_cast<long long>(x + 1) * sourceWidth / width));
            unsigned r = 0, g = 0, b = 0, a = 0;
            for (int sy = y0; sy < y1; ++sy) {
                const Engine::Color32* row = source.data() + static_cast<std::size_t>(sy) * static_cast<std::size_t>(sourceWidth);
                for (int sx = x0; sx < x1; ++sx) {
                    r += row[sx].r;
                    g += row[sx].g;
                    b += row[sx].b;
                    a += row[sx].a;
                }
            }
            // Adding half of n before dividing rounds to the nearest value: a sum of 15 over 4
            // pixels gives 17 / 4 = 4, where plain division would give 3.
            const unsigned n = static_cast<unsigned>((y1 - y0) * (x1 - x0));
            pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)] =
                Engine::Color32{static_cast<std::uint8_t>((r + n / 2) / n), static_cast<std::uint8_t>((g + n / 2) / n),
                                static_cast<std::uint8_t>((b + n / 2) / n), static_cast<std::uint8_t>((a + n / 2) / n)};
        }
    }
    auto texture = std::make_shared<Engine::Texture2D>(width, height);
    if (!texture->SetPixels32(pixels)) return nullptr;
    texture->Apply();
    return Engine::Sprite::Create(texture);
}

}  // namespace

void CatalogViewWindow::Awake() {
    Window::Awake();
    // The viewer shows at once: no fade, no slide.
    SetFade(false);
    // Kept because the image's own sprite is replaced by pages later; ShowPage falls back on this
    // one.
    if (auto* image = _currentPageImage.Get()) placeholderPicture_ = image->GetSprite();
}

void CatalogViewWindow::OnDestroy() {
    // The event is shared by all windows, so the listener has to be taken off when this one goes.
    if (windowStateListener_) Window::OnWindowOpenStateUpdated.Unsubscribe(windowStateListener_);
    windowStateListener_ = 0;
    Window::OnDestroy();
}

// An inactive parent is enough to make this false. DownloadPages then ends at its next check and
// does not resume by itself when the object becomes active again.
bool CatalogViewWindow::Alive() const { return Object() && Object()->ActiveInHierarchy() && !Object()->IsDestroyPending(); }

std::optional<std::string> CatalogViewWindow::PageBase(const std::string& page1Path) {
    const std::string suffix = PAGE1_SUFFIX;
    // The length is compared first because the subtraction would wrap around for a path shorter
    // than the suffix. A path that consists of the suffix alone gives an empty base, which still
    // counts as found.
    if (page1Path.size() < suffix.size() || page1Path.compare(page1Path.size() - suffix.size(), suffix.size(), suffix) != 0)
        return std::nullopt;
    return page1Path.substr(0, page1Path.size() - suffix.size());
}

std::string CatalogViewWindow::PagePath(const std::string& base, int number) {
    char digits[24];
    // Pads to at least four digits: page 7 becomes "0007.jpg", page 12345 keeps its five digits.
    // The buffer holds the longest int together with the ending.
    std::snprintf(digits, sizeof digits, "%04d.jpg", number);
    return base + digits;
}

std::string CatalogViewWindow::AnalyticsValue(const Database::Models::Catalog& catalog) {
    // A catalogue named Spring without a retailer is logged as "[/] [Spring]".
    std::string retailer = catalog.Retailer ? catalog.Retailer->Name : "/";
    return "[" + retailer + "] [" + catalog.Name + "]";
}

void CatalogViewWindow::LogAnalytics(const char* eventName) const {
    if (!_catalog) return;
    EventLogging::AnalyticsEventDetails details;
    // Without a retailer the catalogue's id and name stay out of the details too; the event is
    // still logged, with the catalogue's name in its value.
    if (const auto& retailer = _catalog->Retailer) {
        details.clientId = retailer->ClientId;
        details.retailerId = _catalog->RetailerId;
        details.retailerName = retailer->Name;
        details.catalogId = _catalog->Id;
        details.catalogName = _catalog->Name;
    }
    EventLogging::AnalyticsEvent::Log(ModuleTag(), eventName, AnalyticsValue(*_catalog), details);
}

void CatalogViewWindow::Open(std::shared_ptr<Database::Models::Catalog> catalog) {
    Window::Open(false);
    SetActive(_shareButtonControl, false);
    // The token doubles as a flag, so opening the viewer again does not add a second listener.
    if (!windowStateListener_) {
        Engine::Ref<CatalogViewWindow> self(this);
        windowStateListener_ = Window::OnWindowOpenStateUpdated.Subscribe([self](Window* window, bool isOpen, bool wasOpen) {
            if (CatalogViewWindow* viewer = self.Get()) viewer->OnWindowStateChanged(window, isOpen, wasOpen);
        });
    }
    _catalog = std::move(catalog);
    std::optional<std::string> base = _catalog && _catalog->Page1Path ? PageBase(*_catalog->Page1Path) : std::nullopt;
    if (_catalog && _catalog->PageCount.value_or(0) > 0 && !base) {
        // The other pages are named after the first; without that name there is nothing to show.
        Engine::Log::Error("CatalogViewWindow: the first page \"" + _catalog->Page1Path.value_or("") +
                               "\" does not end in " + PAGE1_SUFFIX,
                           Object());
    }
    // No catalogue, no positive page count or no usable name for the pages: the viewer leaves
    // through the same path as the return button, before opened_ is set.
    if (!_catalog || _catalog->PageCount.value_or(0) <= 0 || !base) {
        _catalogTotalPageCount = 0;
        OnReturnButtonClicked();
        return;
    }
    opened_ = true;
    _catalogTotalPageCount = *_catalog->PageCount;
    StopAllRoutines();
    Engine::Ref<CatalogViewWindow> self(this);
    OnPageDownloaded.Subscribe(this, [self](int index) {
        if (self) self->OnPageArrived(index);
    });
    if (auto* image = _currentPageImage.Get()) {
        auto* controller = image->Object()->AddComponent<Controls::CatalogViewPageController>();
        _currentCatalogPageViewController = controller;
        controller->OnSwipe.Subscribe(this, [self](int direction) {
            if (self) self->OnPageSwiped(direction);
        });
        controller->ResetController();
    }
    const auto pages = static_cast<std::size_t>(_catalogTotalPageCount);
    // The four arrays have the same length and share a zero-based index, so page 1 is slot 0. Code
    // that checks the size of one of them relies on this before it writes to another.
    _pageSpriteArray.assign(pages, nullptr);
    pageBytes_.assign(pages, nullptr);
    pageDecoding_.assign(pages, false);
    thumbnailSprites_.assign(pages, nullptr);

    LogAnalytics("pdf_view");
    std::string header = _catalog->Retailer ? _catalog->Retailer->Name + " " + _catalog->Name : _catalog->Name;
    if (auto* text = _catalogNameHeaderTextControl.Get()) text->SetText(header);

    // The handler looks the viewer up through the reference at each click, so a click that comes
    // after its end does nothing.
    auto listen = [this, self](const Engine::Ref<Nimbrel::UI::Controls::ButtonControl>& button, void (CatalogViewWindow::*handler)()) {
        if (auto* control = button.Get()) control->OnClick().AddListener(this, [self, handler] {
            if (CatalogViewWindow* viewer = self.Get()) (viewer->*handler)();
        });
    };
    listen(_previousPageButtonControl, &CatalogViewWindow::OnPreviousButtonClicked);
    listen(_nextPageButtonControl, &CatalogViewWindow::OnNextButtonClicked);
    listen(_returnButtonControl, &CatalogViewWindow::OnReturnButtonClicked);
    listen(_gridViewButtonControl, &CatalogViewWindow::OnGridViewButtonClicked);
    listen(_pageViewButtonControl, &CatalogViewWindow::OnPageViewButtonClicked);

    // -1 stands for no page shown yet. It makes the first target, 0, count as a change, and tells
    // PageChange that there is no old page to animate away.
    _currentPageIndex = -1;
    _targetPageIndex = 0;
    if (auto* text = _currentPageTextControl.Get()) text->SetText("1/" + std::to_string(_catalogTotalPageCount));

    int startPage = 1;
    // A first page the catalogue already holds is shown at once and downloading starts at page 2.
    // Its slot never gets bytes, so ReleaseFarPages leaves it alone.
    if (_catalog->Page1) {
        _pageSpriteArray[0] = _catalog->Page1;
        thumbnailSprites_[0] = Thumbnail(_catalog->Page1->GetTexture(), THUMBNAIL_WIDTH);
        // Thumbnail gives null for a page that is narrow enough already; the page then serves as
        // its own thumbnail.
        if (!thumbnailSprites_[0]) thumbnailSprites_[0] = _catalog->Page1;
        TargetPageIndexChanged();
        startPage = 2;
    }
    (void)DownloadPages(startPage);
}

// Fetches the pages strictly in order, waiting for one download to end before asking for the next.
// The settings are copied before the first wait, and after each wait the viewer is checked through
// `self`, because it may have been destroyed meanwhile.
Engine::Task<void> CatalogViewWindow::DownloadPages(int startPage) {
    Engine::Ref<CatalogViewWindow> self(this);
    const std::string base = PageBase(_catalog->Page1Path.value_or("")).value_or("");
    const int count = _catalogTotalPageCount;
    const bool delay = _addDelayToPageDownload;
    const int delayMs = _delayToPageDownloadTime;
    for (int i = startPage; i <= count; ++i) {
        std::string path = PagePath(base, i);
        if (delay) {
            co_await Engine::WaitRealSeconds(delayMs / 1000.0);
            if (!self || !self->Alive()) co_return;
        }
        // The time keeps caches between us and the backend from answering with an old page.
        path += "?t=" + std::to_string(Engine::DateTime::Now().Ticks());
        DatabaseContext* client = DatabaseContext::Instance.Get();
        if (!client) co_return;
        DatabaseContext::PictureCallback arrived = [self, i](std::shared_ptr<Engine::Texture2D> texture,
                                                             std::vector<unsigned char> bytes) {
            CatalogViewWindow* viewer = self.Get();
            // StopEverything empties the array, so a picture that arrives after closing finds no
            // slot for page i and is dropped here.
            if (!viewer || !viewer->Alive() || viewer->_pageSpriteArray.size() < static_cast<std::size_t>(i)) return;
            // Starts the first page change when Open had no page to show. The picture is stored
            // just after this; if the change has already put up the placeholder, the
            // OnPageDownloaded raised for slot 0 replaces it.
            if (i == 1) viewer->TargetPageIndexChanged();
            viewer->OnPictureArrived(i - 1, std::move(texture), std::move(bytes));
        };
        Engine::Task<bool> download = client->DownloadPicture(std::move(path), std::move(arrived));
        co_await download;
        if (!self || !self->Alive()) co_return;
    }
}

// A null texture means that the page could not be had. The slot is then left empty and listeners
// are told all the same, so the visible page keeps its placeholder.
void CatalogViewWindow::OnPictureArrived(int index, std::shared_ptr<Engine::Texture2D> texture,
                                         std::vector<unsigned char> bytes) {
    const auto at = static_cast<std::size_t>(index);
    if (texture) {
        _pageSpriteArray[at] = Engine::Sprite::Create(texture);
        // These bytes are what allows the decoded page to be dropped later. A page that came
        // without them stays decoded until the viewer closes.
        if (!bytes.empty()) pageBytes_[at] = std::make_shared<const std::vector<unsigned char>>(std::move(bytes));
        if (texture->Width() <= THUMBNAIL_WIDTH) {
            thumbnailSprites_[at] = _pageSpriteArray[at];
        } else if (Engine::Player* player = Engine::Player::Current()) {
            // The grid's copy is made on a worker (the page's pixels are not written to again)
            // and handed to its thumbnail when it is there.
            Engine::Ref<CatalogViewWindow> self(this);
            std::shared_ptr<Engine::Texture> page = texture;
            Engine::Task<std::shared_ptr<Engine::Sprite>> shrink =
                player->RunOnWorker([page] { return Thumbnail(page, THUMBNAIL_WIDTH); });
            shrink.Then([self, index](const std::shared_ptr<Engine::Sprite>& thumbnail) {
                CatalogViewWindow* viewer = self.Get();
                if (!viewer || !thumbnail || static_cast<std::size_t>(index) >= viewer->thumbnailSprites_.size()) return;
                // Stored as well as handed on, so the order does not matter: a grid built later
                // reads it from the array, one built earlier gets it in the loop below.
                viewer->thumbnailSprites_[static_cast<std::size_t>(index)] = thumbnail;
                for (const auto& control : viewer->thumbnails_)
                    if (auto* grid = control.Get(); grid && grid->PageIndex() == index) grid->OverrideSetSprite(thumbnail);
            });
        }
    } else {
        _pageSpriteArray[at] = nullptr;
    }
    // The page just stored may be far from the one on view, in which case its sprite is dropped
    // again here and only its bytes and thumbnail remain.
    ReleaseFarPages();
    OnPageDownloaded.Raise(index);
}

void CatalogViewWindow::ReleaseFarPages() {
    // Both indexes count because they differ during a turn. If PAGES_KEPT_DECODED were 2, a change
    // from index 9 to 12 would keep 7 to 14: 7 to 11 around the current page, 10 to 14 around the
    // target.
    auto near = [this](int index) {
        return std::abs(index - _currentPageIndex) <= PAGES_KEPT_DECODED ||
               std::abs(index - _targetPageIndex) <= PAGES_KEPT_DECODED;
    };
    Engine::Player* player = Engine::Player::Current();
    Engine::Ref<CatalogViewWindow> self(this);
    for (int index = 0; index < static_cast<int>(_pageSpriteArray.size()); ++index) {
        const auto at = static_cast<std::size_t>(index);
        if (!pageBytes_[at]) continue;  // never arrived, failed, or held by the catalogue itself
        if (!near(index)) {
            _pageSpriteArray[at] = nullptr;
            continue;
        }
        // The flag keeps a second call from starting another decode of the same page while the
        // first is still on the worker.
        if (_pageSpriteArray[at] || pageDecoding_[at] || !player) continue;
        // A page coming near again is decoded on a worker before it is turned to.
        pageDecoding_[at] = true;
        // The worker shares ownership of the bytes, so they outlive a StopEverything that clears
        // pageBytes_ during the decode.
        std::shared_ptr<const std::vector<unsigned char>> bytes = pageBytes_[at];
        Engine::Task<std::shared_ptr<Engine::Texture2D>> decode =
            player->RunOnWorker([bytes] { return Engine::Texture2D::Decode(*bytes); });
        decode.Then(
            [self, index](const std::shared_ptr<Engine::Texture2D>& texture) {
                CatalogViewWindow* viewer = self.Get();
                const auto slot = static_cast<std::size_t>(index);
                if (!viewer || slot >= viewer->pageDecoding_.size()) return;
                viewer->pageDecoding_[slot] = false;
                // GetPageSpriteAtIndex may have decoded the page in the meantime; the sprite
                // already in use is then kept.
                if (texture && !viewer->_pageSpriteArray[slot]) viewer->_pageSpriteArray[slot] = Engine::Sprite::Create(texture);
                // The reader may have turned on while the page was being decoded, so what is near
                // is worked out again and this very page may be released.
                viewer->ReleaseFarPages();
            },
            [self, index](std::exception_ptr) {
                CatalogViewWindow* viewer = self.Get();
                // Clearing the flag lets a later call try the page again.
                if (viewer && static_cast<std::size_t>(index) < viewer->pageDecoding_.size())
                    viewer->pageDecoding_[static_cast<std::size_t>(index)] = false;
            });
    }
}

std::shared_ptr<Engine::Sprite> CatalogViewWindow::GetPageSpriteAtIndex(int index) const {
    // Null stands both for an index outside the catalogue and for a page that has not arrived or
    // failed.
    if (index < 0 || index >= static_cast<int>(_pageSpriteArray.size())) return nullptr;
    const auto at = static_cast<std::size_t>(index);
    // This decode runs on the calling thread, unlike the one in ReleaseFarPages, and its result is
    // stored in the slot so that a second request costs nothing.
    if (!_pageSpriteArray[at] && at < pageBytes_.size() && pageBytes_[at]) {
        // Asked for a page released to its bytes (a jump through the grid): decode it now.
        if (auto texture = Engine::Texture2D::Decode(*pageBytes_[at])) _pageSpriteArray[at] = Engine::Sprite::Create(texture);
    }
    return _pageSpriteArray[at];
}

std::shared_ptr<Engine::Sprite> CatalogViewWindow::GetPageThumbnailAtIndex(int index) const {
    // Null also while the worker is still shrinking the page.
    if (index < 0 || index >= static_cast<int>(thumbnailSprites_.size())) return nullptr;
    return thumbnailSprites_[static_cast<std::size_t>(index)];
}

int CatalogViewWindow::DecodedPageCount() const {
    return static_cast<int>(std::count_if(_pageSpriteArray.begin(), _pageSpriteArray.end(),
                                          [](const std::shared_ptr<Engine::Sprite>& sprite) { return sprite != nullptr; }));
}

void CatalogViewWindow::TargetPageIndexChanged() {
    if (auto* text = _currentPageTextControl.Get())
        text->SetText(std::to_string(_targetPageIndex + 1) + "/" + std::to_string(_catalogTotalPageCount));
    // One change runs at a time. Clicks made during it only move the target, and the end of
    // PageChange calls here again: three clicks on next during a turn from page 1 to 2 lead from 2
    // straight to 5.
    if (_targetPageIndexChangedCRT || _currentPageIndex == _targetPageIndex) return;
    _targetPageIndexChangedCRT = StartRoutine(PageChange(_targetPageIndex), "PageChange");
}

void CatalogViewWindow::SizePlaceholder(Engine::Image& image) {
    Engine::SceneObject* placeholder = FirstChild(image);
    auto* rect = image.Object()->GetComponent<Engine::RectTransform>();
    auto* placeholderRect = placeholder ? placeholder->GetComponent<Engine::RectTransform>() : nullptr;
    const auto& picture = image.GetSprite();
    if (!rect || !placeholderRect || !picture || picture->GetRect().width <= 0) return;
    const Engine::Rect area = rect->GetRect();
    // The height the picture takes at the full width of the area, centred vertically: a 600 x 800
    // picture in a 300 x 500 area gives h = 400 and an inset of 50 from the top.
    const float h = area.width / picture->GetRect().width * picture->GetRect().height;
    placeholderRect->SetInsetAndSizeFromParentEdge(Edge::Top, (area.height - h) / 2, h);
}

// Either the page's picture or the placeholder child is visible, never both. The page is shown as
// soon as its sprite can be had; otherwise OnPageArrived calls this again once the download is
// through.
void CatalogViewWindow::ShowPage(Engine::Image& image, int index) {
    Engine::SceneObject* placeholder = FirstChild(image);
    if (auto sprite = GetPageSpriteAtIndex(index)) {
        if (placeholder) placeholder->SetActive(false);
        image.SetEnabled(true);
        image.SetSprite(std::move(sprite));
        return;
    }
    // The image keeps a picture (the last page's, or the resource's placeholder) so that the
    // placeholder, the outgoing copy and the pan limits have a page shape to work from.
    if (!image.GetSprite()) image.SetSprite(placeholderPicture_);
    image.SetEnabled(false);
    if (placeholder) placeholder->SetActive(true);
    SizePlaceholder(image);
}

// Puts the new page into the lasting image at once and lets a temporary copy of the old page
// shrink away. Without a pageBuilder, or for the first page, there is no copy and the change is
// immediate.
Engine::Routine CatalogViewWindow::PageChange(int target) {
    Engine::Image* page = _currentPageImage.Get();
    Engine::Ref<Engine::Image> outgoing;
    if (_currentPageIndex != -1 && page && pageBuilder) {
        Engine::SceneObject* parent = page->Object()->Parent();
        if (Engine::Image* copy = pageBuilder(parent)) {
            // The copy takes over picture, enabled state and placeholder state now, because
            // ShowPage below overwrites them on the original.
            copy->SetSprite(page->GetSprite());
            copy->SetEnabled(page->Enabled());
            if (Engine::SceneObject* copyPlaceholder = FirstChild(*copy))
                if (Engine::SceneObject* placeholder = FirstChild(*page)) copyPlaceholder->SetActive(placeholder->ActiveSelf());
            outgoing = copy;
        }
    }
    // Must be read before _currentPageIndex takes the new value, as the direction comes from
    // comparing the two.
    const bool next = _currentPageIndex < target;
    _currentPageIndex = target;
    if (page) ShowPage(*page, target);
    ReleaseFarPages();

    if (Engine::Image* copy = outgoing.Get()) {
        auto* rect = copy->Object()->GetComponent<Engine::RectTransform>();
        const float startSize = rect ? rect->GetRect().width : 0;
        const auto& picture = copy->GetSprite();
        // The copy is to be squeezed sideways, so the picture must follow its rectangle. With the
        // aspect no longer kept, the rectangle first gets the height at which the picture was
        // showing.
        copy->SetPreserveAspect(false);
        if (rect && picture && picture->GetRect().width > 0) {
            const float h = startSize / picture->GetRect().width * picture->GetRect().height;
            rect->SetInsetAndSizeFromParentEdge(Edge::Top, (rect->GetRect().height - h) / 2, h);
        }
        if (Engine::SceneObject* placeholder = FirstChild(*copy); placeholder && placeholder->ActiveSelf()) {
            if (auto* placeholderRect = placeholder->GetComponent<Engine::RectTransform>()) {
                // Stretched to all four edges with no offsets, the placeholder narrows together
                // with the copy.
                placeholderRect->SetAnchors({0, 0}, {1, 1});
                placeholderRect->SetPivot({0.5f, 0.5f});
                placeholderRect->SetOffsetMin({0, 0});
                placeholderRect->SetOffsetMax({0, 0});
            }
        }
        float t = 0;
        while (t <= _pageSwapTime && rect) {
            // The curve's value is held between 0 and 1, so the width below cannot become
            // negative. A swap time of zero evaluates the curve at its end and avoids the
            // division.
            const float v = std::clamp(_pageSwapAnimationCurve.Evaluate(_pageSwapTime > 0 ? std::clamp(t / _pageSwapTime, 0.0f, 1.0f) : 1.0f), 0.0f, 1.0f);
            // With a width of 400 and v at 0.25 the inset is 100 and the width 300. Going forward,
            // the inset grows from the right edge and the copy shrinks to the left; going back, it
            // shrinks to the right.
            rect->SetInsetAndSizeFromParentEdge(next ? Edge::Right : Edge::Left, v * startSize, startSize - v * startSize);
            t += Engine::Time::DeltaTime();
            co_await Engine::EndOfFrame();
            co_await Engine::NextFrame();
            // The copy can be destroyed during the two waits, which would leave `rect` dangling
            // for the next round.
            if (!outgoing) break;
        }
        if (Engine::Image* done = outgoing.Get()) Engine::Destroy(done->Object());
    }
    // The handle has to be empty before the call below, which would otherwise take this change for
    // one still running and return.
    _targetPageIndexChangedCRT = {};
    if (_currentPageIndex != _targetPageIndex) TargetPageIndexChanged();
}

void CatalogViewWindow::OnPageArrived(int index) {
    // Other pages need no work here; ShowPage picks them up from their slots when they are turned
    // to.
    if (index != _currentPageIndex) return;
    if (Engine::Image* page = _currentPageImage.Get()) ShowPage(*page, index);
}

void CatalogViewWindow::ResetController() {
    if (auto* controller = _currentCatalogPageViewController.Get()) controller->ResetController();
}

void CatalogViewWindow::StopEverything() {
    StopAllRoutines();
    // A stopped PageChange never reaches the line that empties its handle, and with the handle
    // still set no later page change would start.
    _targetPageIndexChangedCRT = {};
    _pageSpriteArray.clear();
    pageBytes_.clear();
    pageDecoding_.clear();
    thumbnailSprites_.clear();
}

void CatalogViewWindow::OnReturnButtonClicked() {
    // Subscribers are removed and routines stopped before the window closes. An opened viewer is
    // normally destroyed by OnWindowStateChanged; the pending check below keeps that from being
    // asked for twice.
    ResetController();
    OnPageDownloaded.Clear();
    StopEverything();
    Close(false);
    // A viewer that never opened raises no state change; it goes all the same.
    if (!opened_ || !IsOpen()) {
        if (Object() && !Object()->IsDestroyPending()) Engine::Destroy(Object());
    }
}

void CatalogViewWindow::OnPreviousButtonClicked() {
    ResetController();
    // On the first page the target stays 0, and TargetPageIndexChanged finds nothing to do.
    _targetPageIndex = std::max(_targetPageIndex - 1, 0);
    TargetPageIndexChanged();
}

void CatalogViewWindow::OnNextButtonClicked() {
    ResetController();
    // The last index is one below the count: with 12 pages the target stops at 11, shown as 12/12.
    _targetPageIndex = std::min(_targetPageIndex + 1, _catalogTotalPageCount - 1);
    TargetPageIndexChanged();
}

void CatalogViewWindow::OnPageSwiped(int direction) {
    // 1 turns back; any other value turns forward.
    if (direction == 1)
        OnPreviousButtonClicked();
    else
        OnNextButtonClicked();
}

bool CatalogViewWindow::GridShown() const {
    auto* grid = _pageGridViewerRootGO.Get();
    return grid && grid->ActiveSelf();
}

// Switches between the single page (true) and the grid (false). The turn buttons and the parent of
// the page number belong to the page view, and the button shown is the one that leads to the other
// view.
void CatalogViewWindow::SetPageView(bool pages) {
    ResetController();
    if (auto* grid = _pageGridViewerRootGO.Get()) grid->SetActive(!pages);
    SetActive(_pageViewButtonControl, !pages);
    if (auto* root = _pageViewerRootGO.Get()) root->SetActive(pages);
    SetActive(_gridViewButtonControl, pages);
    SetActive(_nextPageButtonControl, pages);
    SetActive(_previousPageButtonControl, pages);
    if (auto* text = _currentPageTextControl.Get())
        if (Engine::SceneObject* parent = text->Object()->Parent()) parent->SetActive(pages);
}

void CatalogViewWindow::OnGridViewButtonClicked() {
    SetPageView(false);
    if (_gridViewSetup) return;
    // Set before the checks, so a missing prefab, parent or builder is not tried again at the next
    // click. Otherwise the thumbnails are built at the first visit and kept.
    _gridViewSetup = true;
    Engine::SceneObject* prefab = _pagePreviewInGridPrefab.Get();
    Engine::SceneObject* parent = prefab ? prefab->Parent() : nullptr;
    if (!parent || !thumbnailBuilder) return;
    Engine::Ref<CatalogViewWindow> self(this);
    for (int index = 0; index < static_cast<int>(_pageSpriteArray.size()); ++index) {
        CatalogPageGridViewControl* thumbnail = thumbnailBuilder(parent);
        if (!thumbnail) continue;
        thumbnail->Object()->SetName("Page" + std::to_string(index + 1));
        thumbnail->Object()->SetActive(true);
        // The thumbnail may still be null for a page that is on its way.
        thumbnail->Initialize(index, GetPageThumbnailAtIndex(index));
        thumbnail->OnPageButtonClicked.Subscribe(this, [self](int pageIndex) {
            if (self) self->OnPagePreviewButtonClicked(pageIndex);
        });
        thumbnails_.emplace_back(thumbnail);
    }
}

void CatalogViewWindow::OnPageViewButtonClicked() { SetPageView(true); }

void CatalogViewWindow::OnPagePreviewButtonClicked(int pageIndex) {
    OnPageViewButtonClicked();
    // However far away the chosen page is, it is reached with a single change, not by turning
    // through those between.
    _targetPageIndex = pageIndex;
    TargetPageIndexChanged();
}

void CatalogViewWindow::EnableShare(const std::string& filePath) {
    SetActive(_shareButtonControl, true);
    // The listener is added once, while the path is replaced by each call; the handler reads the
    // path at the click and so shares the latest file.
    if (auto* share = _shareButtonControl.Get(); share && !shareListening_) {
        shareListening_ = true;
        Engine::Ref<CatalogViewWindow> self(this);
        share->OnClick().AddListener(this, [self] {
            if (self) self->OnShareButtonClicked();
        });
    }
    _shareFilePath = filePath;
}

void CatalogViewWindow::OnShareButtonClicked() {
    if (_shareFilePath.empty() || !_catalog) return;
    LogAnalytics("pdf_share");
    Utility::Sharing::ShareUtility::ShareFile(_catalog->Name, _shareFilePath);
}

void CatalogViewWindow::OnWindowStateChanged(Window* window, bool isOpen, bool) {
    // The event reports the changes of other windows as well. For this one, either change stops
    // the running work, but only closing removes the listener and destroys the object.
    if (window != this) return;
    StopEverything();
    if (!isOpen) {
        if (windowStateListener_) Window::OnWindowOpenStateUpdated.Unsubscribe(windowStateListener_);
        windowStateListener_ = 0;
        if (Object() && !Object()->IsDestroyPending()) Engine::Destroy(Object());
    }
}

}  // namespace Orvalis::UI::Windows
