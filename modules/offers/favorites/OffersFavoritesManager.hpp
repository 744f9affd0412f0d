#pragma once
// The user's offer state that outlives the offers module, kept in the settings file: the
// favourite retailers and the five filters of the offer list (assortments, retailers, radius,
// sort by sale, expiring soon). It stores state and raises events; the screens decide when to
// apply it.
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "data/settings/OrderedDictionary.hpp"
#include "data/settings/UserSaveable.hpp"
#include "engine/core/Event.hpp"
#include "engine/core/Ref.hpp"
#include "modules/promotions/favorites/SearchFilter.hpp"

namespace Orvalis::User {

class OffersFavoritesManager : public UserSaveable<OffersFavoritesManager> {
public:
    using SearchFilter = UI::Views::Promotions::SearchFilter;
    // Entries keep the order in which their ids were first added.
    using Filters = OrderedDictionary<int, SearchFilter>;

    static inline Engine::Ref<OffersFavoritesManager> Instance;

    // Stored as they are set; nothing is raised. Retailer ids in the order they were added.
    std::vector<int> offerFavorites;
    // Assortment id -> selected; an assortment counts only with an entry that shows.
    Filters Offers_AssortmentFilters;
    bool Offers_RadiusFilter = true;
    bool Offers_SortBySalePercentageFilter = false;
    // Retailer id -> selected; a retailer without an entry counts as selected.
    Filters Offers_RetailerFilters;
    bool Offers_ExpiresSoonFilter = false;

    Engine::Event<int> OnRemoved;  // after the id has left the favourites
    Engine::Event<int> OnAdded;    // after the id has joined them
    Engine::Event<> OnSearchFiltersApplied;

    static auto SavedKeys() {
        using M = OffersFavoritesManager;
        return std::tuple{Saved("offerFavorites", &M::offerFavorites),
                          Saved("Offers_AssortmentFilters", &M::Offers_AssortmentFilters),
                          Saved("Offers_RadiusFilter", &M::Offers_RadiusFilter, true),
                          Saved("Offers_SortBySalePercentageFilter", &M::Offers_SortBySalePercentageFilter),
                          Saved("Offers_RetailerFilters", &M::Offers_RetailerFilters),
                          Saved("Offers_ExpiresSoonFilter", &M::Offers_ExpiresSoonFilter)};
    }

    const std::vector<int>& Favorites() const { return offerFavorites; }

    // False when nothing changed (already a favourite / not one); the event follows a change.
    bool AddToFavorite(int id);
    bool RemoveFromFavorite(int id);
    bool Contains(int id) const;

    void ApplySearchFilters() { OnSearchFiltersApplied.Raise(); }
    void EnableSortBySalePercentage(bool enable) { Offers_SortBySalePercentageFilter = enable; }
    void EnableExpiresSoon(bool enable) { Offers_ExpiresSoonFilter = enable; }
    // Empties both maps and turns the three flags off (the radius too), then applies.
    void ClearAndApplySearchFilters();

    bool IsAnyAssortmentHidden() const;
    bool IsAnyRetailerHidden() const;
    // The shown assortments in ascending assortment order.
    std::vector<int> GetActiveAssortmentIds() const;
    bool IsRetailerSelected(int id) const;
    // Nothing when no retailer entry exists; else the shown ones in the order of the entries
    // (empty when all are hidden).
    std::optional<std::vector<int>> GetSelectedRetailerIds() const;
    void SelectRetailer(int id, bool select);
    // "&malls=" and the favourite ids joined with commas; empty without favourites.
    std::string GetActiveSearchFiltersQuery() const;

    // Every load, also a failed one, ends with OnSearchFiltersApplied: an open list follows
    // whatever the filters now hold.
    bool OnLoadUserSettings() override;
};

}  // namespace Orvalis::User
