#include "modules/working_hours/favorites/WorkingHoursFavoritesManager.hpp"

#include <algorithm>
#include <exception>

#include "engine/core/Log.hpp"

namespace Orvalis::WorkingHours {

int WorkingHoursFavoritesManager::GetRadiusInMeters() const {
    if (Map_RadiusIndex < 0 || Map_RadiusIndex >= static_cast<int>(Map_RadiusOptions.size()))
        return Map_RadiusOptions[DEFAULT_MAP_RADIUS_INDEX];
    return Map_RadiusOptions[static_cast<std::size_t>(Map_RadiusIndex)];
}

void WorkingHoursFavoritesManager::SetRadiusIndex(int index, int& radius) {
    Map_RadiusIndex = std::clamp(index, 0, static_cast<int>(Map_RadiusOptions.size()) - 1);
    radius = GetRadiusInMeters();
    OnMapRadiusChanged.Raise();
}

bool WorkingHoursFavoritesManager::OnSaveUserSettings() {
    try {
        keys_.Save(STORE_TYPES_FILTER_KEY, Map_RetailerStoreTypesFilter);
        keys_.Save(RETAILERS_FILTER_KEY, Map_RetailersFilter);
        keys_.Save(RADIUS_INDEX_KEY, Map_RadiusIndex);
        keys_.Save(SAVED_LOCATIONS_KEY, Map_SavedLocations);
        keys_.Save(FAVORITE_STORE_HANDLES_KEY, Map_FavoriteStoreHandles);
        keys_.Save(FAVORITE_LOCATIONS_KEY, Map_FavoriteLocations);
        return true;
    } catch (const std::exception& e) {
        Engine::Log::Error(std::string("WorkingHoursFavoritesManager: ") + e.what(), Object());
        return false;
    }
}

bool WorkingHoursFavoritesManager::OnLoadUserSettings() {
    try {
        keys_.BeginLoad();
        Map_RetailerStoreTypesFilter = keys_.Load(STORE_TYPES_FILTER_KEY, FilterDictionary{});
        Map_RetailersFilter = keys_.Load(RETAILERS_FILTER_KEY, FilterDictionary{});
        int radius = 0;
        SetRadiusIndex(keys_.Load(RADIUS_INDEX_KEY, DEFAULT_MAP_RADIUS_INDEX), radius);
        Map_SavedLocations = keys_.Load(SAVED_LOCATIONS_KEY, SavedLocations{});
        Map_FavoriteStoreHandles = keys_.Load(FAVORITE_STORE_HANDLES_KEY, std::vector<std::string>{});
        Map_FavoriteLocations = keys_.Load(FAVORITE_LOCATIONS_KEY, std::vector<std::string>{});
        return true;
    } catch (const std::exception& e) {
        Engine::Log::Error(std::string("WorkingHoursFavoritesManager: ") + e.what(), Object());
        return false;
    }
}

}  // namespace Orvalis::WorkingHours
