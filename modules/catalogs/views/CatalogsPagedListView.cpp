/*
 * Lets one page request run per generation: Refresh sets isLoading and picks the page number, and
 * OnPage or OnPageError clears isLoading again. Both answers carry the generation they were asked
 * in, so Clear can abandon a request without cancelling it. The derived class names the categories
 * and turns `data` into rows; once ListenToScroll has attached the handler, scrolling leads back
 * into Refresh.
 */
#include "modules/catalogs/views/CatalogsPagedListView.hpp"

#include <string>
#include <utility>

#include "engine/core/Resources.hpp"
#include "engine/core/SceneObject.hpp"
#include "modules/catalogs/controller/CatalogsController.hpp"
#include "modules/catalogs/controls/CatalogGroupControl.hpp"
#include "modules/lists/BasicListAdapter.hpp"
#include "modules/lists/ProductScrollViewControl.hpp"
#include "shell/app/WindowsController.hpp"
#include "shell/windows/MessageWindow.hpp"

namespace Orvalis::UI::Views::Catalogs {

Nimbrel::UI::Lists::BasicListAdapter* CatalogsPagedListView::Adapter() const {
    auto* list = infiniteScrollList.Get();
    return list ? list->BasicListAdapter() : nullptr;
}

// Detaching first means a second call with true does not leave the handler attached twice.
void CatalogsPagedListView::ListenToScroll(bool listen) {
    auto* adapter = Adapter();
    if (!adapter) return;
    adapter->ScrollPositionChanged.Unsubscribe(this, &CatalogsPagedListView::OnScrollPositionChanged);
    if (listen) adapter->ScrollPositionChanged.Subscribe(this, &CatalogsPagedListView::OnScrollPositionChanged);
}

void CatalogsPagedListView::Clear() {
    Orvalis::Controls::CatalogGroupControl::ClearShownIds();
    data.clear();
    auto* adapter = Adapter();
    if (adapter) adapter->CustomClearAll();
    // Comes after the data and the list have been emptied, since what they still refer to would
    // count as used.
    Engine::Resources::UnloadUnusedAssets();
    if (adapter) adapter->SetNormalizedPosition(1);
    isLoading = false;
    ShowLoading(false);
    // Refresh counts up before it asks, so the first page asked for after a clear is 1.
    pageNumber = 0;
    hasLoadedAll = false;
    pageFailed_ = false;
    ++generation_;
}

void CatalogsPagedListView::Refresh() {
    if (hasLoadedAll || isLoading) return;
    CatalogsController* controller = CatalogsController::Instance.Get();
    if (!controller) return;
    isLoading = true;
    ShowLoading(true);
    ShowNoResults(false);
    // After pages 1 and 2 arrive, Refresh asks for 3. If that fails, pageNumber stays at 3 and the
    // next call asks for 3 again; only after it succeeds does the number become 4.
    if (!pageFailed_) ++pageNumber;
    pageFailed_ = false;
    Engine::Ref<CatalogsPagedListView> self(this);
    const unsigned asked = generation_;
    controller->GET(
        {}, Categories(), std::nullopt, pageNumber,
        [self, asked](std::vector<std::shared_ptr<Group>> groups) {
            if (CatalogsPagedListView* view = self.Get()) view->OnPage(asked, std::move(groups));
        },
        [self, asked](const std::string&) {
            if (CatalogsPagedListView* view = self.Get()) view->OnPageError(asked);
        });
}

void CatalogsPagedListView::OnScrollPositionChanged(double position) {
    // Reaching the end is not enough: the list must be pulled beyond it.
    if (!hasLoadedAll && position < 0 && !isLoading) Refresh();
}

void CatalogsPagedListView::OnPage(unsigned asked, std::vector<std::shared_ptr<Group>> groups) {
    // A stale answer must leave before isLoading is touched, because that flag may by now belong
    // to a newer request.
    if (asked != generation_) return;
    isLoading = false;
    ShowLoading(false);
    if (groups.empty()) {
        hasLoadedAll = true;
    } else {
        data.insert(data.end(), std::make_move_iterator(groups.begin()), std::make_move_iterator(groups.end()));
        if (auto* adapter = Adapter()) adapter->SetItems(BuildRows());
    }
    // Looks at everything received, not at this page: an empty page 3 after two filled ones ends
    // paging without showing the label.
    ShowNoResults(data.empty());
}

void CatalogsPagedListView::OnPageError(unsigned asked) {
    if (asked != generation_) return;
    isLoading = false;
    pageFailed_ = true;
    ShowLoading(false);
    auto* windows = ApplicationManagement::WindowsController::Instance.Get();
    if (auto* message = windows ? windows->GetWindow<Windows::MessageWindow>() : nullptr)
        message->Open(CatalogsController::LOADING_ERROR_TEXT, Windows::MessageType::Error, true);
}

void CatalogsPagedListView::ShowLoading(bool shown) {
    if (auto* list = infiniteScrollList.Get()) list->EnableLoadingIndicator(shown);
}

void CatalogsPagedListView::ShowNoResults(bool shown) {
    if (Engine::SceneObject* label = noResultsText.Get()) label->SetActive(shown);
}

}  // namespace Orvalis::UI::Views::Catalogs
