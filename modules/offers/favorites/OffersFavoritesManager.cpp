/*
 * Holds favourite ids and filter entries and answers questions about them by searching the
 * containers directly. The two filter maps read a missing entry in opposite ways: an assortment
 * without one is left out, a retailer without one counts as selected. Favourites raise their event
 * after the vector has changed, while SelectRetailer changes a filter silently and leaves it to a
 * later OnSearchFiltersApplied to tell listeners.
 */
#include "modules/offers/favorites/OffersFavoritesManager.hpp"

#include <algorithm>

#include "data/models/OfferCategory.hpp"
#include "framework/utilities/ExtensionMethods.hpp"

namespace Orvalis::User {

bool OffersFavoritesManager::AddToFavorite(int id) {
    if (Contains(id)) return false;
    offerFavorites.push_back(id);
    OnAdded.Raise(id);
    return true;
}

bool OffersFavoritesManager::RemoveFromFavorite(int id) {
    // Erasing the first match is enough for ids that came in through AddToFavorite, which refuses
    // duplicates.
    auto it = std::find(offerFavorites.begin(), offerFavorites.end(), id);
    if (it == offerFavorites.end()) return false;
    offerFavorites.erase(it);
    OnRemoved.Raise(id);
    return true;
}

bool OffersFavoritesManager::Contains(int id) const {
    return std::find(offerFavorites.begin(), offerFavorites.end(), id) != offerFavorites.end();
}

void OffersFavoritesManager::ClearAndApplySearchFilters() {
    Offers_AssortmentFilters = Filters{};
    Offers_RadiusFilter = false;
    Offers_SortBySalePercentageFilter = false;
    Offers_RetailerFilters = Filters{};
    Offers_ExpiresSoonFilter = false;
    OnSearchFiltersApplied.Raise();
}

bool OffersFavoritesManager::IsAnyAssortmentHidden() const {
    return std::any_of(Offers_AssortmentFilters.begin(), Offers_AssortmentFilters.end(),
                       [](const auto& entry) { return !entry.second.Show; });
}

bool OffersFavoritesManager::IsAnyRetailerHidden() const {
    return std::any_of(Offers_RetailerFilters.begin(), Offers_RetailerFilters.end(),
                       [](const auto& entry) { return !entry.second.Show; });
}

std::vector<int> OffersFavoritesManager::GetActiveAssortmentIds() const {
    std::vector<int> ids;
    // Walks the category list rather than the map, so entries whose key is no known category are
    // ignored.
    for (Database::Models::OfferCategory category : Database::Models::ALL_OFFER_CATEGORIES) {
        auto it = Offers_AssortmentFilters.find(static_cast<int>(category));
        if (it != Offers_AssortmentFilters.end() && it->second.Show) ids.push_back(it->second.Id);
    }
    return ids;
}

bool OffersFavoritesManager::IsRetailerSelected(int id) const {
    auto it = Offers_RetailerFilters.find(id);
    return it == Offers_RetailerFilters.end() || it->second.Show;
}

std::optional<std::vector<int>> OffersFavoritesManager::GetSelectedRetailerIds() const {
    // With entries 4 shown and 9 hidden the result is {4}; with both hidden it is an empty vector,
    // which callers must not confuse with nullopt.
    if (Offers_RetailerFilters.empty()) return std::nullopt;
    std::vector<int> ids;
    for (const auto& [key, filter] : Offers_RetailerFilters)
        if (filter.Show) ids.push_back(filter.Id);
    return ids;
}

void OffersFavoritesManager::SelectRetailer(int id, bool select) {
    ::ExtensionMethods::AddOrUpdate(Offers_RetailerFilters, id, SearchFilter(id, select));
}

std::string OffersFavoritesManager::GetActiveSearchFiltersQuery() const {
    if (offerFavorites.empty()) return "";
    std::string query = "&malls=";
    for (int id : offerFavorites) query += std::to_string(id) + ",";
    // Ids 3 and 8 give "&malls=3,8," up to here, and this drops the last comma. The early return
    // guarantees that there is one.
    query.pop_back();
    return query;
}

bool OffersFavoritesManager::OnLoadUserSettings() {
    bool loaded = UserSaveable::OnLoadUserSettings();
    OnSearchFiltersApplied.Raise();
    return loaded;
}

}  // namespace Orvalis::User
