/*
 * Turns the search bar's text into requests of the tile view, both on a submit and with the text
 * already in the bar when the view opens. The subscription lasts from Awake to OnDestroy, so it
 * does not depend on the view being open.
 */
#include "modules/catalogs/views/CatalogsSearchView.hpp"

#include "shell/controls/SearchBarControl.hpp"

namespace Orvalis::UI::Views::Catalogs {

void CatalogsSearchView::Awake() {
    CatalogGroupTilesView::Awake();
    if (auto* bar = searchBar.Get()) bar->OnSubmit.Subscribe(this, &CatalogsSearchView::SearchBar_OnSubmitEventHandler);
}

void CatalogsSearchView::OnDestroy() {
    if (auto* bar = searchBar.Get()) bar->OnSubmit.Unsubscribe(this, &CatalogsSearchView::SearchBar_OnSubmitEventHandler);
    CatalogGroupTilesView::OnDestroy();
}

void CatalogsSearchView::OnViewOpened() {
    CatalogGroupTilesView::OnViewOpened();
    SearchBar_OnSubmitEventHandler(searchBar ? searchBar->Text() : std::string());
}

void CatalogsSearchView::SearchBar_OnSubmitEventHandler(const std::string& searchText) {
    Clear();
    // An empty text also gives npos and stops here, after the earlier results have been cleared.
    if (searchText.find_first_not_of(" \t\r\n\v\f") == std::string::npos) return;
    Request({}, searchText);
}

}  // namespace Orvalis::UI::Views::Catalogs
