/*
 * Shows a catalogue as one vertical stack of pages, building a control for each page up front but
 * downloading only those near the one in view. Open checks the catalogue, opens the window and
 * hands over to PrepareControls, which builds the controls and queues the first pages. Scroll
 * events look up the visible page, and ShowPages adds its neighbours to queue_, which a single
 * routine, DownloadQueued, empties in order. EnableShare has to follow Open, because Open hides
 * the share button and clears the path.
 */
#include "modules/catalogs/windows/CatalogViewerWindow.hpp"

#include <algorithm>

#include "data/analytics/AnalyticsEvent.hpp"
#include "data/models/Catalog.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Resources.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/image/Sprite.hpp"
#include "engine/ui/RectTransform.hpp"
#include "framework/controls/ButtonControl.hpp"
#include "framework/controls/ScrollViewControl.hpp"
#include "framework/utilities/ShareUtility.hpp"
#include "framework/windows/WindowHeader.hpp"
#include "modules/catalogs/controls/CatalogViewerPageControl.hpp"
#include "modules/catalogs/windows/CatalogViewWindow.hpp"
#include "shell/app/ApplicationController.hpp"

namespace Orvalis::UI::Windows {

namespace {

std::string ModuleTag() {
    auto* app = ApplicationManagement::ApplicationController::Instance.Get();
    return app ? app->CurrentModuleTag() : "root";
}

// The lowest and highest screen y of a rectangle.
std::pair<float, float> VerticalSpan(const Engine::RectTransform& rect) {
    // The first corner seeds both bounds, because starting from 0 would stretch a rectangle that
    // lies wholly above it: corners at 300 and 500 give {300, 500}, not {0, 500}.
    float low = 0, high = 0;
    bool first = true;
    for (Engine::Vector2 corner : rect.GetWorldCorners()) {
        low = first ? corner.y : std::min(low, corner.y);
        high = first ? corner.y : std::max(high, corner.y);
        first = false;
    }
    return {low, high};
}

}  // namespace

void CatalogViewerWindow::Awake() {
    Window::Awake();
    destroyOnClose = true;
}

void CatalogViewerWindow::OnDestroy() {
    Window::OnDestroy();
    isPendingKill = true;
    if (auto* view = scrollView.Get(); view && scrollListener_) view->OnValueChanged().RemoveListener(scrollListener_);
    scrollListener_ = 0;
    for (auto& page : pageControls)
        if (CatalogViewerPageControl* control = page.Get()) control->ClearPageSprite();
    Engine::Resources::UnloadUnusedAssets();
}

void CatalogViewerWindow::LogAnalytics(const char* eventName) const {
    if (!catalog) return;
    EventLogging::AnalyticsEventDetails details;
    // Without a retailer the details keep their defaults, catalogue id and name included.
    if (const auto& retailer = catalog->Retailer) {
        details.clientId = retailer->ClientId;
        details.retailerId = catalog->RetailerId;
        details.retailerName = retailer->Name;
        details.catalogId = catalog->Id;
        details.catalogName = catalog->Name;
    }
    EventLogging::AnalyticsEvent::Log(ModuleTag(), eventName, CatalogViewWindow::AnalyticsValue(*catalog), details);
}

void CatalogViewerWindow::Quit(const std::string& why) {
    Engine::Log::Warning("CatalogViewerWindow: " + why, Object());
    // Open can reject a catalogue before Window::Open has run; a window that is not open is
    // destroyed directly, unless its destruction is already pending.
    if (IsOpen())
        Close(false);  // destroys it once faded out
    else if (!Object()->IsDestroyPending())
        Engine::Destroy(Object());
}

void CatalogViewerWindow::Open(std::shared_ptr<Database::Models::Catalog> shown) {
    if (auto* view = scrollView.Get()) scrollViewTransform = view->Object()->GetComponent<Engine::RectTransform>();
    if (auto* page = pageTemplate.Get()) page->Object()->SetActive(false);
    shareFilePath.clear();
    if (auto* share = shareButton.Get()) {
        share->OnClick().RemoveAllListeners();
        share->Object()->SetActive(false);
    }
    // The click listener went with RemoveAllListeners, so EnableShare must be free to add it
    // again.
    shareListening_ = false;
    // Every page is made up front from the count, and the pages' names from the first one's:
    // without them there is nothing to show, and the viewer goes before it opens.
    if (shown && shown->PageCount.value_or(0) <= 0) {
        Quit("catalogue " + std::to_string(shown->Id) + " has no page count");
        return;
    }
    // A null catalogue passes both checks and opens an empty viewer with a blank title. Any other
    // needs a base to get past the next check, which is what makes *base valid further down.
    std::optional<std::string> base = shown ? CatalogViewWindow::PageBase(shown->Page1Path.value_or("")) : std::nullopt;
    if (shown && !base) {
        Quit("the first page \"" + shown->Page1Path.value_or("") + "\" does not end in " + CatalogViewWindow::PAGE1_SUFFIX);
        return;
    }
    Window::Open(true);
    catalog = std::move(shown);
    auto* header = Header();
    if (!catalog) {
        if (header) header->SetTitleText("");
        return;
    }
    LogAnalytics("pdf_view");
    if (header) header->SetTitleText(catalog->Retailer ? catalog->Retailer->Name + " " + catalog->Name : catalog->Name);
    urlBase = *base;
    pageNumber = 1;
    PrepareControls();
}

void CatalogViewerWindow::ClearPageControls() {
    for (auto& page : pageControls)
        if (CatalogViewerPageControl* control = page.Get()) {
            control->ClearPageSprite();
            Engine::Destroy(control->Object());
        }
    pageControls.clear();
}

void CatalogViewerWindow::PrepareControls() {
    auto* view = scrollView.Get();
    if (view && scrollListener_) view->OnValueChanged().RemoveListener(scrollListener_);
    scrollListener_ = 0;
    // A viewer opened again starts over with the new catalogue's pages.
    if (downloading_) StopRoutine(downloading_);
    downloading_ = {};
    queue_.clear();
    ClearPageControls();
    isPageControlsHeightAdjusted = false;
    // Open has already turned away a missing or non-positive count, so the optional holds at least
    // 1 here.
    const int count = *catalog->PageCount;
    Engine::RectTransform* content = view ? view->Content() : nullptr;
    const float height = scrollViewTransform ? scrollViewTransform->GetRect().height : 0;
    if (content && pageBuilder) {
        Engine::BuildScope scope;
        for (int i = 0; i < count; ++i) {
            CatalogViewerPageControl* page = pageBuilder(content->Object());
            if (!page) break;
            page->Object()->SetName("Page" + std::to_string(i + 1));
            page->Initialize(i, count, height);
            page->Object()->SetActive(true);
            pageControls.emplace_back(page);
        }
    }
    if (view) {
        // The position is set before the listener is added, so a change raised during this call
        // does not reach OnScrollValueChanged and queue pages early.
        view->SetVerticalNormalizedPosition(1);
        Engine::Ref<CatalogViewerWindow> self(this);
        scrollListener_ = view->OnValueChanged().AddListener(this, [self](Engine::Vector2) {
            if (self) self->OnScrollValueChanged();
        });
    }
    // 2 matches the window queued below, so a first scroll that finds index 2 in view does not
    // queue the same pages again.
    lastVisiblePageIndex = 2;
    ShowPages(2, count, true);
}

// Queues four indices that end at cur, since cur is the lowest page in view when scrolling and the
// ones above it may show too. With cur 7 of 10 pages, start is 5 and the queue gets 4, 5, 6, 7.
// For cur 0 to 2 start is 0 and the queue gets 0, 0, 1, 2; DownloadQueued skips the repeat once
// page 0 is set.
void CatalogViewerWindow::ShowPages(int cur, int total, bool sizeAfter) {
    const int count = static_cast<int>(pageControls.size());
    if (count == 0) return;
    const int start = std::clamp(cur - 2, 0, count - 1);
    const int next = std::min(start + 1, std::max(total, 1) - 1);
    const int next2 = std::min(start + 2, std::max(total, 1) - 1);
    for (int index : {std::max(start - 1, 0), start, next, next2}) queue_.push_back(index);
    if (sizeAfter) queue_.push_back(SIZE_PAGES);
    // One download at a time, also when the user scrolls while a window is still coming.
    if (!downloading_) downloading_ = StartRoutine(DownloadQueued(), "DownloadPages");
}

Engine::Routine CatalogViewerWindow::DownloadQueued() {
    while (!queue_.empty()) {
        const int index = queue_.front();
        queue_.pop_front();
        // The marker stands behind the first window's pages, so their downloads have ended by now;
        // the pages are sized even if none of them brought a picture.
        if (index == SIZE_PAGES) {
            if (!isPageControlsHeightAdjusted) SizePages();
            continue;
        }
        // A null from pageBuilder leaves fewer controls than the page count. With 2 controls for 5
        // pages, the first window still asks for index 2, which is dropped here.
        if (index < 0 || index >= static_cast<int>(pageControls.size())) continue;
        CatalogViewerPageControl* page = pageControls[static_cast<std::size_t>(index)].Get();
        if (!page || page->IsSet() || page->IsDownloading()) continue;
        Engine::Task<void> download = page->DownloadPage(urlBase);
        co_await download;
    }
    // ShowPages takes a set handle to mean that this loop will still reach its new entries, so the
    // handle must be emptied once the queue has run dry.
    downloading_ = {};
}

void CatalogViewerWindow::SizePages() {
    isPageControlsHeightAdjusted = true;
    // The page at the top, else the first of the others that has arrived, else an A4 page.
    std::shared_ptr<Engine::Sprite> shape;
    for (auto& page : pageControls)
        if (CatalogViewerPageControl* control = page.Get(); control && control->PageSprite()) {
            shape = control->PageSprite();
            break;
        }
    for (auto& page : pageControls)
        if (CatalogViewerPageControl* control = page.Get()) control->SetHeight(shape);
    OnPagesSized.Raise(shape);
}

// Goes from the last page to the first, so the highest index that overlaps the view wins. The
// comparisons are strict, and a page that only touches an edge does not count: with the view from
// 0 to 800, a page from -400 to 0 is out and one from -399 to 1 is in.
int CatalogViewerWindow::GetVisibleItemIndex() const {
    Engine::RectTransform* viewport = nullptr;
    if (auto* view = scrollView.Get()) viewport = view->Viewport();
    if (!viewport) viewport = scrollViewTransform.Get();
    if (!viewport) return -1;
    const auto [viewLow, viewHigh] = VerticalSpan(*viewport);
    // Only the pages count: the template and anything else in the content are no pages.
    for (int i = static_cast<int>(pageControls.size()) - 1; i >= 0; --i) {
        CatalogViewerPageControl* page = pageControls[static_cast<std::size_t>(i)].Get();
        Engine::RectTransform* rect = page ? page->Rect() : nullptr;
        if (!rect || !page->Object()->ActiveInHierarchy()) continue;
        const auto [low, high] = VerticalSpan(*rect);
        if (viewLow < high && viewHigh > low) return i;
    }
    return -1;
}

void CatalogViewerWindow::OnScrollValueChanged() {
    const int visible = GetVisibleItemIndex();
    // With no page in view the last index is kept, and further scroll events over the same page
    // queue nothing.
    if (visible < 0 || visible == lastVisiblePageIndex) return;
    lastVisiblePageIndex = visible;
    ShowPages(visible, static_cast<int>(pageControls.size()), false);
}

void CatalogViewerWindow::EnableShare(const std::string& filePath) {
    if (auto* share = shareButton.Get()) {
        share->Object()->SetActive(true);
        if (!shareListening_) {
            shareListening_ = true;
            Engine::Ref<CatalogViewerWindow> self(this);
            share->OnClick().AddListener(this, [self] {
                if (self) self->OnShareButtonClicked();
            });
        }
    }
    // The listener reads this path at the click, so a later call only has to replace it.
    shareFilePath = filePath;
}

void CatalogViewerWindow::OnShareButtonClicked() {
    if (shareFilePath.empty() || !catalog) return;
    LogAnalytics("pdf_share");
    Utility::Sharing::ShareUtility::ShareFile(catalog->Name, shareFilePath);
}

}  // namespace Orvalis::UI::Windows
