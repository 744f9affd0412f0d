#pragma once
// The catalogue lists' screens: the retailer row of the recycling lists (also the tile template
// of the search and favourites views), the catalogue row, the retailer's catalogue window and
// the module's home, favourites and search views.
#include "framework/views/View.hpp"

namespace Orvalis::Catalogs {

inline constexpr const char* CATALOG_GROUP_ROW = "Catalogs/CatalogGroupRow";
inline constexpr const char* CATALOG_ROW = "Catalogs/CatalogRow";

// Registers the rows and "Windows/ListCatalogsWindow".
void RegisterCatalogsListScreens();

Nimbrel::UI::Views::View* BuildCatalogsHomeView(Engine::SceneObject* views);
Nimbrel::UI::Views::View* BuildCatalogsFavoritesView(Engine::SceneObject* views);
Nimbrel::UI::Views::View* BuildCatalogsSearchView(Engine::SceneObject* views);

}  // namespace Orvalis::Catalogs
