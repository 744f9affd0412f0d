/*
 * Fills a scroll view with one row per catalogue, each instantiated from the same screen resource.
 * Open and OnViewClosed both go through Clear, so rows of an earlier opening never mix with new
 * ones.
 */
#include "modules/catalogs/windows/ListCatalogsWindow.hpp"

#include "data/models/Catalog.hpp"
#include "engine/core/Resources.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/ui/RectTransform.hpp"
#include "framework/controls/ScrollViewControl.hpp"
#include "modules/catalogs/controls/CatalogControl.hpp"

namespace Orvalis::UI::Windows {

void ListCatalogsWindow::Open(const std::vector<std::shared_ptr<Database::Models::Catalog>>& catalogs, bool fade) {
    Window::Open(fade);
    Clear();
    auto* view = scrollView.Get();
    Engine::RectTransform* content = view ? view->Content() : nullptr;
    // Without scroll content or a row resource the window stays open with an empty list.
    if (!content || controlTemplate.empty()) return;
    for (const auto& catalog : catalogs) {
        Engine::SceneObject* object = Engine::Resources::Instantiate(controlTemplate, content->Object());
        // The row's resource carries the row on its root.
        CatalogControl* row = object ? object->GetComponent<CatalogControl>() : nullptr;
        if (!row) {
            if (object) Engine::Destroy(object);
            continue;
        }
        controls.emplace_back(row);
        row->Initialize(catalog);
        object->SetActive(true);
    }
}

void ListCatalogsWindow::Clear() {
    for (auto& handle : controls) {
        CatalogControl* row = handle.Get();
        if (!row) continue;
        // The catalogue object is shared with whoever passed it to Open, so its first page is gone
        // for them too. This must come before the row is destroyed, as the catalogue is reached
        // through it.
        if (const auto& catalog = row->GetCatalog()) catalog->ClearPage1();
        Engine::Destroy(row->Object());
    }
    controls.clear();
}

std::vector<CatalogControl*> ListCatalogsWindow::Controls() const {
    std::vector<CatalogControl*> live;
    for (const auto& row : controls)
        if (CatalogControl* r = row.Get()) live.push_back(r);
    return live;
}

void ListCatalogsWindow::OnViewClosed() {
    Window::OnViewClosed();
    Clear();
    Engine::Resources::UnloadUnusedAssets();
}

}  // namespace Orvalis::UI::Windows
