/*
 * Keeps the map choices in memory and announces each change by an event. State is written before
 * the event is raised, so a handler that reads back finds the new value. Slider moves, slider
 * release and loading share one clamping helper and differ in the event they raise or the way they
 * reach it. Stores and places share one pair of list helpers, which treat a list as an ordered
 * set.
 */
#include "modules/working_hours/favorites/WorkingHoursFavoritesManager.hpp"

#include <algorithm>

namespace Orvalis::WorkingHours {

int WorkingHoursFavoritesManager::GetRadiusInMeters() const {
    // An index outside the table is answered without being corrected: 11 gives the radius at index
    // 2, which is 1000 m, and the field stays 11.
    if (Map_RadiusIndex < 0 || Map_RadiusIndex >= static_cast<int>(Map_RadiusOptions.size()))
        return Map_RadiusOptions[DEFAULT_MAP_RADIUS_INDEX];
    return Map_RadiusOptions[static_cast<std::size_t>(Map_RadiusIndex)];
}

int WorkingHoursFavoritesManager::StoreRadiusIndex(int index) {
    // Clamping goes to the nearest end instead of the default: -1 becomes 0 (100 m) and 11 becomes
    // 10 (30000 m).
    Map_RadiusIndex = std::clamp(index, 0, static_cast<int>(Map_RadiusOptions.size()) - 1);
    return GetRadiusInMeters();
}

void WorkingHoursFavoritesManager::SetRadiusIndex(int index, int& radius) {
    radius = StoreRadiusIndex(index);
    OnMapRadiusChanged.Raise();
}

void WorkingHoursFavoritesManager::ApplyRadiusIndex(int index, int& radius) {
    radius = StoreRadiusIndex(index);
    OnMapRadiusApplied.Raise();
}

std::vector<int> WorkingHoursFavoritesManager::Selected(const FilterDictionary& filter) {
    std::vector<int> ids;
    // The id comes from the entry, not from its key, and hidden entries are skipped.
    for (const auto& [key, entry] : filter)
        if (entry.Show) ids.push_back(entry.Id);
    return ids;
}

std::vector<int> WorkingHoursFavoritesManager::GetSelectedRetailerTypeFilters() const {
    return Selected(Map_RetailerStoreTypesFilter);
}

std::vector<int> WorkingHoursFavoritesManager::GetSelectedRetailersFilter() const { return Selected(Map_RetailersFilter); }

void WorkingHoursFavoritesManager::ClearAndApplySearchFilters() {
    // Both filters are emptied before the single event, so no handler sees one cleared and the
    // other not.
    Map_RetailerStoreTypesFilter = FilterDictionary();
    Map_RetailersFilter = FilterDictionary();
    OnMapFiltersApplied.Raise();
}

bool WorkingHoursFavoritesManager::Add(std::vector<std::string>& list, const std::string& value,
                                       Engine::Event<std::string>& added) {
    // A duplicate leaves the list alone and raises nothing, so one entry at most exists for Remove
    // to find.
    if (std::find(list.begin(), list.end(), value) != list.end()) return false;
    list.push_back(value);
    added.Raise(value);
    return true;
}

bool WorkingHoursFavoritesManager::Remove(std::vector<std::string>& list, const std::string& value,
                                          Engine::Event<std::string>& removed) {
    auto found = std::find(list.begin(), list.end(), value);
    if (found == list.end()) return false;
    list.erase(found);
    removed.Raise(value);
    return true;
}

bool WorkingHoursFavoritesManager::AddRetailerStoreToFavorite(const std::string& handle) {
    return Add(Map_FavoriteStoreHandles, handle, OnRetailerStoreAddedToFavorites);
}

bool WorkingHoursFavoritesManager::RemoveRetailerStoreFromFavorite(const std::string& handle) {
    return Remove(Map_FavoriteStoreHandles, handle, OnRetailerStoreRemovedFromFavorites);
}

bool WorkingHoursFavoritesManager::ContainsRetailerStore(const std::string& handle) const {
    return std::find(Map_FavoriteStoreHandles.begin(), Map_FavoriteStoreHandles.end(), handle) !=
           Map_FavoriteStoreHandles.end();
}

bool WorkingHoursFavoritesManager::AddLocationToFavorite(const std::string& location) {
    return Add(Map_FavoriteLocations, location, OnLocationAddedToFavorites);
}

bool WorkingHoursFavoritesManager::RemoveLocationFromFavorite(const std::string& location) {
    return Remove(Map_FavoriteLocations, location, OnLocationRemovedFromFavorites);
}

bool WorkingHoursFavoritesManager::ContainsLocation(const std::string& location) const {
    return std::find(Map_FavoriteLocations.begin(), Map_FavoriteLocations.end(), location) != Map_FavoriteLocations.end();
}

void WorkingHoursFavoritesManager::ApplyLoadedRadius() {
    // The loaded index is passed back through the setter to be clamped and announced; the radius
    // it gives is not needed here.
    int radius = 0;
    SetRadiusIndex(Map_RadiusIndex, radius);
}

}  // namespace Orvalis::WorkingHours
