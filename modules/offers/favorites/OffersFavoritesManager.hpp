#pragma once
// The offers list's favourites and filters in the settings file: favourite retailers,
// assortment and retailer filters, radius, sorting and expiring-soon.
#include <tuple>
#include <vector>

#include "data/settings/OrderedDictionary.hpp"
#include "data/settings/UserSaveable.hpp"
#include "engine/core/Ref.hpp"
#include "modules/promotions/favorites/SearchFilter.hpp"

namespace Orvalis::User {

class OffersFavoritesManager : public UserSaveable<OffersFavoritesManager> {
public:
    // Entries keep the order in which their ids were first added.
    using Filters = OrderedDictionary<int, UI::Views::Promotions::SearchFilter>;

    static inline Engine::Ref<OffersFavoritesManager> Instance;

    std::vector<int> offerFavorites;  // retailer ids
    Filters Offers_AssortmentFilters;
    bool Offers_RadiusFilter = true;
    bool Offers_SortBySalePercentageFilter = false;
    Filters Offers_RetailerFilters;
    bool Offers_ExpiresSoonFilter = false;

    static auto SavedKeys() {
        using M = OffersFavoritesManager;
        return std::tuple{Saved("offerFavorites", &M::offerFavorites),
                          Saved("Offers_AssortmentFilters", &M::Offers_AssortmentFilters),
                          Saved("Offers_RadiusFilter", &M::Offers_RadiusFilter, true),
                          Saved("Offers_SortBySalePercentageFilter", &M::Offers_SortBySalePercentageFilter),
                          Saved("Offers_RetailerFilters", &M::Offers_RetailerFilters),
                          Saved("Offers_ExpiresSoonFilter", &M::Offers_ExpiresSoonFilter)};
    }
};

}  // namespace Orvalis::User
