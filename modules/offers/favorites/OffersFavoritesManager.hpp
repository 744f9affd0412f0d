#pragma once
// The offers list's favourites and filters in the settings file: favourite retailers,
// assortment and retailer filters, radius, sorting and expiring-soon. So far it loads its keys
// and writes them back; the favourite operations and the query come with the offers module's
// own work.
#include <vector>

#include "data/settings/IUserSaveable.hpp"
#include "data/settings/OrderedDictionary.hpp"
#include "data/settings/SaveableKeys.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "modules/promotions/favorites/SearchFilter.hpp"

namespace Orvalis::User {

class OffersFavoritesManager : public Engine::Component, public IUserSaveable {
public:
    // Entries keep the order in which their ids were first added.
    using Filters = OrderedDictionary<int, UI::Views::Promotions::SearchFilter>;

    static inline Engine::Ref<OffersFavoritesManager> Instance;

    static constexpr const char* FAVORITES_KEY = "offerFavorites";
    static constexpr const char* ASSORTMENT_FILTERS_KEY = "Offers_AssortmentFilters";
    static constexpr const char* RADIUS_FILTER_KEY = "Offers_RadiusFilter";
    static constexpr const char* SORT_BY_SALE_KEY = "Offers_SortBySalePercentageFilter";
    static constexpr const char* RETAILER_FILTERS_KEY = "Offers_RetailerFilters";
    static constexpr const char* EXPIRES_SOON_KEY = "Offers_ExpiresSoonFilter";

    std::vector<int> offerFavorites;  // retailer ids
    Filters Offers_AssortmentFilters;
    bool Offers_RadiusFilter = true;
    bool Offers_SortBySalePercentageFilter = false;
    Filters Offers_RetailerFilters;
    bool Offers_ExpiresSoonFilter = false;

    // IUserSaveable
    void Initialize() override { Instance = this; }
    bool OnSaveUserSettings() override;
    bool OnLoadUserSettings() override;

private:
    SaveableKeys keys_;
};

}  // namespace Orvalis::User
