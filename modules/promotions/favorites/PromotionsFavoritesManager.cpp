/*
 * Reduces three filter dictionaries to yes-or-no answers and to one query fragment. A dictionary
 * restricts the list only when it holds both shown and hidden entries; an empty one counts as
 * unrestricted throughout. Changes to the fields are silent until the apply event is raised.
 */
#include "modules/promotions/favorites/PromotionsFavoritesManager.hpp"

#include <algorithm>

namespace Orvalis::UI::Views::Promotions {

namespace {

bool AnyHidden(const PromotionsFavoritesManager::Filters& filters) {
    return std::any_of(filters.begin(), filters.end(), [](const auto& entry) { return !entry.second.Show; });
}

// One piece of the query: the shown ids after "&header=", or nothing when the dictionary shows
// every id or none.
std::string QueryPart(const char* header, const PromotionsFavoritesManager::Filters& filters) {
    std::string ids;
    bool anyShown = false;
    bool allShown = true;
    for (const auto& [key, filter] : filters) {
        if (filter.Show) {
            // With 3 shown, 5 hidden and 8 shown this builds "3,8,"; the last comma is dropped
            // below, giving "&days=3,8" for the header days.
            ids += std::to_string(filter.Id) + ",";
            anyShown = true;
        } else {
            allShown = false;
        }
    }
    if (!anyShown || allShown) return "";
    ids.pop_back();
    std::replace(ids.begin(), ids.end(), ' ', '-');
    return std::string("&") + header + "=" + ids;
}

}  // namespace

void PromotionsFavoritesManager::ClearAndApplySearchFilters() {
    DaySearchFilters = Filters{};
    RetailerSearchFilters = Filters{};
    ProductCategorySearchFilters = Filters{};
    SortBySalePercentage = false;
    Promotions_RadiusFilterEnabled = false;
    // Raised only after all five fields are reset, so listeners do not see a half-cleared set.
    ApplySearchFilters();
}

bool PromotionsFavoritesManager::IsAllDaysEnabled() const {
    if (DaySearchFilters.empty()) return true;
    bool first = DaySearchFilters.begin()->second.Show;
    return std::all_of(DaySearchFilters.begin(), DaySearchFilters.end(),
                       [first](const auto& entry) { return entry.second.Show == first; });
}

bool PromotionsFavoritesManager::IsAnyRetailerHidden() const { return AnyHidden(RetailerSearchFilters); }

bool PromotionsFavoritesManager::IsAnyProductCategoryHidden() const { return AnyHidden(ProductCategorySearchFilters); }

// Sorting by sale and the radius filter are not part of this text.
std::string PromotionsFavoritesManager::GetActiveSearchFiltersQuery() const {
    return QueryPart("days", DaySearchFilters) + QueryPart("retailers", RetailerSearchFilters) +
           QueryPart("categories", ProductCategorySearchFilters);
}

}  // namespace Orvalis::UI::Views::Promotions
