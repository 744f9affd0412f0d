/*
 * Turns a submitted text into at most one request: the old tiles and the pending request go first,
 * then a query carrying the text untrimmed is handed to the base class.
 */
#include "modules/offers/views/OffersSearchView.hpp"

#include "engine/core/SceneObject.hpp"
#include "shell/app/WindowsController.hpp"
#include "shell/controls/SearchBarControl.hpp"

namespace Orvalis::UI::Views::Offers {

void OffersSearchView::Awake() {
    OfferTilesView::Awake();
    if (UI::Controls::SearchBarControl* bar = searchBar.Get()) bar->OnSubmit.Subscribe(this, &OffersSearchView::OnSubmit);
    ShowNoResults(false);
}

void OffersSearchView::OnViewOpened() {
    // Opening counts as a submit, so a text still in the bar is searched again; without a bar, the
    // empty text just clears the view.
    OnSubmit(searchBar ? searchBar->Text() : std::string());
    if (auto* windows = ApplicationManagement::WindowsController::Instance.Get())
        windows->ShowOnboarding("OffersSearch",
                                {ApplicationManagement::Tutorial("Offers.Search", _searchButtonGO.Get(), 0)}, false, {});
}

void OffersSearchView::OnSubmit(const std::string& text) {
    ClearTiles();
    // A later answer to an earlier text is no longer wanted, nor one to a text now cleared.
    ForgetPendingRequest();
    if (text.find_first_not_of(" \t\r\n") == std::string::npos) return;
    OffersQuery query;
    query.searchText = text;
    Request(query);
}

}  // namespace Orvalis::UI::Views::Offers
