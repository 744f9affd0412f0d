/*
 * Runs a search on opening and on each submit from the search bar, and builds one row object per
 * record found. The submit handler calls Clear before Refresh, so controls holds the rows of the
 * latest search. Refresh itself only appends, so a direct caller has to call Clear first or two
 * results get mixed.
 */
#include "modules/invoices/views/InvoicesSearchView.hpp"

#include "engine/core/Resources.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/ui/RectTransform.hpp"
#include "framework/controls/ScrollViewControl.hpp"
#include "framework/lists/ListAnimation.hpp"
#include "modules/invoices/controller/InvoicesController.hpp"
#include "modules/invoices/controls/InvoiceControl.hpp"
#include "shell/controls/SearchBarControl.hpp"

namespace Orvalis::UI::Views::InvoicesAndGuaranteesModule {

void InvoicesSearchView::Awake() {
    View::Awake();
    if (auto* bar = searchBar.Get()) bar->OnSubmit.Subscribe(this, &InvoicesSearchView::SearchBar_OnSubmitEventHandler);
    if (Engine::SceneObject* none = noResultsText.Get()) none->SetActive(false);
}

void InvoicesSearchView::OnViewOpened() {
    View::OnViewOpened();
    // Searches again with the text left in the bar, so a reopened view shows the records as they
    // are now.
    SearchBar_OnSubmitEventHandler(searchBar ? searchBar->Text() : std::string());
}

void InvoicesSearchView::SearchBar_OnSubmitEventHandler(std::string searchText) {
    Clear();
    if (searchText.find_first_not_of(" \t\r\n\v\f") == std::string::npos) return;
    auto* controller = InvoicesController::Instance.Get();
    // Without a controller an empty result still goes through Refresh, which then shows the
    // no-results text.
    Refresh(controller ? controller->GetInvoices(std::nullopt, searchText) : std::vector<Invoice>{});
}

void InvoicesSearchView::Clear() {
    for (auto& row : controls) {
        if (InvoiceControl* control = row.Get()) {
            Engine::SceneObject* object = control->Object();
            // The control may sit deeper inside its row, as Refresh looks for it among the
            // children. The climb stops at the object directly under the content, so the whole row
            // is destroyed and not just an inner part.
            Engine::SceneObject* content = scrollView && scrollView->Content() ? scrollView->Content()->Object() : nullptr;
            while (content && object->Parent() && object->Parent() != content) object = object->Parent();
            Engine::Destroy(object);
        }
    }
    controls.clear();
}

void InvoicesSearchView::Refresh(const std::vector<Invoice>& invoices) {
    Engine::RectTransform* content = scrollView ? scrollView->Content() : nullptr;
    std::vector<Engine::RectTransform*> rects;
    for (const Invoice& invoice : invoices) {
        if (!content) break;
        Engine::SceneObject* object = Engine::Resources::Instantiate(controlTemplate, content->Object());
        InvoiceControl* row = object ? object->GetComponentInChildren<InvoiceControl>(true) : nullptr;
        if (!row) {
            // A row without an InvoiceControl could not be tracked in controls, and Clear would
            // never find it.
            if (object) Engine::Destroy(object);
            continue;
        }
        if (Engine::RectTransform* rect = Engine::RectTransform::Of(object)) {
            rect->SetLocalScale({0, 0, 0});  // the list animation grows it
            rects.push_back(rect);
        }
        controls.emplace_back(row);
        row->Initialize(invoice);
        object->SetActive(true);
        row->Object()->SetActive(true);
    }
    // Judged by the rows made, not by the records passed in, so a template that yields no rows
    // also shows the text.
    if (Engine::SceneObject* none = noResultsText.Get()) none->SetActive(controls.empty());
    if (listAnimation && Object()->ActiveInHierarchy() && !rects.empty())
        listAnimation->Animate(scrollView.Get(), rects, nullptr, false);
}

// Rows destroyed elsewhere are left out. The pointers are not owning and must not be kept past the
// next Clear.
std::vector<InvoiceControl*> InvoicesSearchView::Controls() const {
    std::vector<InvoiceControl*> rows;
    for (const auto& row : controls)
        if (InvoiceControl* control = row.Get()) rows.push_back(control);
    return rows;
}

}  // namespace Orvalis::UI::Views::InvoicesAndGuaranteesModule
