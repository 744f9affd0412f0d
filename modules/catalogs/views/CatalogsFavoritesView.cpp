/*
 * Starts from an empty list at each enable and requests the groups of the current favourites,
 * skipping the request when there are none. The removal event is followed only between enable and
 * disable.
 */
#include "modules/catalogs/views/CatalogsFavoritesView.hpp"

#include "modules/catalogs/favorites/CatalogsFavoritesManager.hpp"

namespace Orvalis::UI::Views::Catalogs {

using User::CatalogsFavoritesManager;

void CatalogsFavoritesView::OnEnable() {
    CatalogGroupTilesView::OnEnable();
    CatalogsFavoritesManager* favorites = CatalogsFavoritesManager::Instance.Get();
    if (favorites) {
        favorites->OnRemoved.Unsubscribe(this, &CatalogsFavoritesView::Instance_OnRemoved);
        favorites->OnRemoved.Subscribe(this, &CatalogsFavoritesView::Instance_OnRemoved);
    }
    // Comes before the check for no favourites, so old tiles and pending answers go in that case
    // too.
    Clear();
    if (!favorites || favorites->Favorites().empty()) {
        ShowNoResults(true);
        return;
    }
    Request(favorites->Favorites(), std::nullopt);
}

void CatalogsFavoritesView::OnDisable() {
    if (CatalogsFavoritesManager* favorites = CatalogsFavoritesManager::Instance.Get())
        favorites->OnRemoved.Unsubscribe(this, &CatalogsFavoritesView::Instance_OnRemoved);
    CatalogGroupTilesView::OnDisable();
}

}  // namespace Orvalis::UI::Views::Catalogs
