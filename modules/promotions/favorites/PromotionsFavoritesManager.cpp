#include "modules/promotions/favorites/PromotionsFavoritesManager.hpp"

#include <exception>

#include "engine/core/Log.hpp"

namespace Orvalis::UI::Views::Promotions {

bool PromotionsFavoritesManager::OnSaveUserSettings() {
    try {
        keys_.Save(DAY_FILTERS_KEY, DaySearchFilters);
        keys_.Save(RETAILER_FILTERS_KEY, RetailerSearchFilters);
        keys_.Save(PRODUCT_CATEGORY_FILTERS_KEY, ProductCategorySearchFilters);
        keys_.Save(SORT_BY_SALE_KEY, SortBySalePercentage);
        keys_.Save(RADIUS_FILTER_KEY, Promotions_RadiusFilterEnabled);
        return true;
    } catch (const std::exception& e) {
        Engine::Log::Error(std::string("PromotionsFavoritesManager: ") + e.what(), Object());
        return false;
    }
}

bool PromotionsFavoritesManager::OnLoadUserSettings() {
    try {
        keys_.BeginLoad();
        DaySearchFilters = keys_.Load(DAY_FILTERS_KEY, Filters{});
        RetailerSearchFilters = keys_.Load(RETAILER_FILTERS_KEY, Filters{});
        ProductCategorySearchFilters = keys_.Load(PRODUCT_CATEGORY_FILTERS_KEY, Filters{});
        SortBySalePercentage = keys_.Load(SORT_BY_SALE_KEY, false);
        Promotions_RadiusFilterEnabled = keys_.Load(RADIUS_FILTER_KEY, false);
        OnSearchFiltersApplied.Raise();
        return true;
    } catch (const std::exception& e) {
        Engine::Log::Error(std::string("PromotionsFavoritesManager: ") + e.what(), Object());
        return false;
    }
}

}  // namespace Orvalis::UI::Views::Promotions
