#pragma once
// The promotions list's filters in the settings file: shown days, retailers and product
// categories, sorting by sale and the radius filter. It turns them into the query fragment of
// the promotions list and announces every change (and every load) with one event.
#include <string>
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

    // Raised after every load and whenever the filters are applied.
    Engine::Event<> OnSearchFiltersApplied;

    void ApplySearchFilters() { OnSearchFiltersApplied.Raise(); }
    // Raises nothing: the caller applies afterwards.
    void EnableSortBySalePercentage(bool enable) { SortBySalePercentage = enable; }
    // Back to the defaults (no entries, no sort, no radius), then applied.
    void ClearAndApplySearchFilters();

    // True when no day entry differs from another (none, all shown or all hidden).
    bool IsAllDaysEnabled() const;
    bool IsAnyRetailerHidden() const;
    bool IsAnyProductCategoryHidden() const;

    // "&days=...", "&retailers=..." and "&categories=..." with the shown ids in the order they
    // were first added; a dictionary that shows everything or nothing adds no piece.
    std::string GetActiveSearchFiltersQuery() const;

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
