#pragma once
// The promotions module's own-product tabs and their pieces: the favourites view with its
// separator rows, the shopping list view with its item rows, the lists window and its rows,
// the name window and the window of promotions for a list.
#include "engine/core/SceneObject.hpp"
#include "framework/views/View.hpp"

namespace Orvalis::Promotions {

inline constexpr const char* PRODUCT_TILE_RESOURCE = "Promotions/ProductTile";
inline constexpr const char* RETAILER_SEPARATOR_RESOURCE = "Promotions/RetailerSeparator";
inline constexpr const char* TAG_ROW_RESOURCE = "Promotions/TagRow";
inline constexpr const char* RUNNING_LIST_ROW_RESOURCE = "Promotions/RunningListRow";

Nimbrel::UI::Views::View* BuildFavoritesView(Engine::SceneObject* views);
Nimbrel::UI::Views::View* BuildShoppingListView(Engine::SceneObject* views);
// The rows and "Windows/RunningListsWindow", "Windows/RunningListCreateOrEditWindow",
// "Windows/ListPromotionsWindow".
void RegisterPromotionsListsScreens();

}  // namespace Orvalis::Promotions
