#include "modules/offers/favorites/OffersFavoritesManager.hpp"

#include <exception>

#include "engine/core/Log.hpp"

namespace Orvalis::User {

bool OffersFavoritesManager::OnSaveUserSettings() {
    try {
        keys_.Save(FAVORITES_KEY, offerFavorites);
        keys_.Save(ASSORTMENT_FILTERS_KEY, Offers_AssortmentFilters);
        keys_.Save(RADIUS_FILTER_KEY, Offers_RadiusFilter);
        keys_.Save(SORT_BY_SALE_KEY, Offers_SortBySalePercentageFilter);
        keys_.Save(RETAILER_FILTERS_KEY, Offers_RetailerFilters);
        keys_.Save(EXPIRES_SOON_KEY, Offers_ExpiresSoonFilter);
        return true;
    } catch (const std::exception& e) {
        Engine::Log::Error(std::string("OffersFavoritesManager: ") + e.what(), Object());
        return false;
    }
}

bool OffersFavoritesManager::OnLoadUserSettings() {
    try {
        keys_.BeginLoad();
        offerFavorites = keys_.Load(FAVORITES_KEY, std::vector<int>{});
        Offers_AssortmentFilters = keys_.Load(ASSORTMENT_FILTERS_KEY, Filters{});
        Offers_RadiusFilter = keys_.Load(RADIUS_FILTER_KEY, true);
        Offers_SortBySalePercentageFilter = keys_.Load(SORT_BY_SALE_KEY, false);
        Offers_RetailerFilters = keys_.Load(RETAILER_FILTERS_KEY, Filters{});
        Offers_ExpiresSoonFilter = keys_.Load(EXPIRES_SOON_KEY, false);
        return true;
    } catch (const std::exception& e) {
        Engine::Log::Error(std::string("OffersFavoritesManager: ") + e.what(), Object());
        return false;
    }
}

}  // namespace Orvalis::User
