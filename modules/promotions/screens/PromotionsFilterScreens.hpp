#pragma once
// The promotions home view's filter bar (search, the scrolling filter buttons and the day
// panel) and the retailer and category filter windows.
#include "engine/core/SceneObject.hpp"

namespace Orvalis::UI::Views::Promotions {
class HomeViewSearchFiltersControl;
}

namespace Orvalis::Promotions {

inline constexpr float FILTER_BAR_COLLAPSED = 320;
inline constexpr float FILTER_BAR_EXPANDED = 452;

// The bar as a cell of the home view's column (its preferred height is the bar's height).
UI::Views::Promotions::HomeViewSearchFiltersControl* BuildPromotionsFilterBar(Engine::SceneObject* parent);

// "Windows/RetailersSearchFilterWindow" and "Windows/ProductCategorySearchFilterWindow".
void RegisterPromotionsFilterScreens();

}  // namespace Orvalis::Promotions
