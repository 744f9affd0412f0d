#pragma once
// The promotions list's filters in the settings file: shown days, retailers and product
// categories, sorting by sale and the radius filter. So far it loads its keys, announces each
// load and writes the keys back; the query and the filter operations come with the promotions
// module's own work.
#include "data/settings/IUserSaveable.hpp"
#include "data/settings/OrderedDictionary.hpp"
#include "data/settings/SaveableKeys.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/Event.hpp"
#include "engine/core/Ref.hpp"
#include "modules/promotions/favorites/SearchFilter.hpp"

namespace Orvalis::UI::Views::Promotions {

class PromotionsFavoritesManager : public Engine::Component, public User::IUserSaveable {
public:
    // Entries keep the order in which their ids were first added.
    using Filters = OrderedDictionary<int, SearchFilter>;

    static inline Engine::Ref<PromotionsFavoritesManager> Instance;

    static constexpr const char* DAY_FILTERS_KEY = "DaySearchFilters";
    static constexpr const char* RETAILER_FILTERS_KEY = "RetailerSearchFilters";
    static constexpr const char* PRODUCT_CATEGORY_FILTERS_KEY = "ProductCategorySearchFilters";
    static constexpr const char* SORT_BY_SALE_KEY = "SortBySalePercentage";
    static constexpr const char* RADIUS_FILTER_KEY = "Promotions_RadiusFilterEnabled";

    Filters DaySearchFilters;
    Filters RetailerSearchFilters;
    Filters ProductCategorySearchFilters;
    bool SortBySalePercentage = false;
    bool Promotions_RadiusFilterEnabled = false;

    // Raised after every load.
    Engine::Event<> OnSearchFiltersApplied;

    // IUserSaveable
    void Initialize() override { Instance = this; }
    bool OnSaveUserSettings() override;
    bool OnLoadUserSettings() override;

private:
    User::SaveableKeys keys_;
};

}  // namespace Orvalis::UI::Views::Promotions
