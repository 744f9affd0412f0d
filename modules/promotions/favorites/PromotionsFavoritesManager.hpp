#pragma once
// The promotions list's filters in the settings file: shown days, retailers and product
// categories, sorting by sale and the radius filter. Every load is announced.
#include <tuple>

#include "data/settings/OrderedDictionary.hpp"
#include "data/settings/UserSaveable.hpp"
#include "engine/core/Event.hpp"
#include "engine/core/Ref.hpp"
#include "modules/promotions/favorites/SearchFilter.hpp"

namespace Orvalis::UI::Views::Promotions {

class PromotionsFavoritesManager : public User::UserSaveable<PromotionsFavoritesManager> {
public:
    // Entries keep the order in which their ids were first added.
    using Filters = OrderedDictionary<int, SearchFilter>;

    static inline Engine::Ref<PromotionsFavoritesManager> Instance;

    Filters DaySearchFilters;
    Filters RetailerSearchFilters;
    Filters ProductCategorySearchFilters;
    bool SortBySalePercentage = false;
    bool Promotions_RadiusFilterEnabled = false;

    // Raised after every load.
    Engine::Event<> OnSearchFiltersApplied;

    static auto SavedKeys() {
        using M = PromotionsFavoritesManager;
        return std::tuple{User::Saved("DaySearchFilters", &M::DaySearchFilters),
                          User::Saved("RetailerSearchFilters", &M::RetailerSearchFilters),
                          User::Saved("ProductCategorySearchFilters", &M::ProductCategorySearchFilters),
                          User::Saved("SortBySalePercentage", &M::SortBySalePercentage),
                          User::Saved("Promotions_RadiusFilterEnabled", &M::Promotions_RadiusFilterEnabled)};
    }

protected:
    void OnLoaded() override { OnSearchFiltersApplied.Raise(); }
};

}  // namespace Orvalis::UI::Views::Promotions
