/*
 * Rebuilds the favourites' tiles whenever the view is enabled, using the request and tile handling
 * of its base class. Between enabling and disabling it also listens for removed favourites and
 * takes their tiles away.
 */
#include "modules/offers/views/OffersFavoritesView.hpp"

#include "engine/core/SceneObject.hpp"
#include "modules/offers/favorites/OffersFavoritesManager.hpp"
#include "shell/app/WindowsController.hpp"

namespace Orvalis::UI::Views::Offers {

using User::OffersFavoritesManager;

void OffersFavoritesView::Awake() {
    OfferTilesView::Awake();
    ShowNoResults(false);
}

void OffersFavoritesView::OnEnable() {
    OfferTilesView::OnEnable();
    OffersFavoritesManager* favorites = OffersFavoritesManager::Instance.Get();
    if (favorites) favorites->OnRemoved.Subscribe(this, &OffersFavoritesView::OnRemoved);
    ClearTiles();
    // With no favourites left no new request is sent, so an older answer still on its way has to
    // be invalidated here or it would fill the emptied view.
    ForgetPendingRequest();
    if (!favorites || favorites->Favorites().empty()) {
        ShowNoResults(true);
    } else {
        OffersQuery query;
        query.ids = favorites->Favorites();
        Request(query);
    }
    if (auto* windows = ApplicationManagement::WindowsController::Instance.Get())
        windows->ShowOnboarding("OffersFavorites",
                                {ApplicationManagement::Tutorial("Offers.Favorites", _favoritesButtonGO.Get(), 0)}, false,
                                {});
}

// Removals made while the view is disabled need no handling, since OnEnable reads the favourites
// again.
void OffersFavoritesView::OnDisable() {
    OfferTilesView::OnDisable();
    if (OffersFavoritesManager* favorites = OffersFavoritesManager::Instance.Get())
        favorites->OnRemoved.Unsubscribe(this, &OffersFavoritesView::OnRemoved);
}

}  // namespace Orvalis::UI::Views::Offers
