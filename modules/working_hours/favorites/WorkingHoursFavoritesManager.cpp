#include "modules/working_hours/favorites/WorkingHoursFavoritesManager.hpp"

#include <algorithm>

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

void WorkingHoursFavoritesManager::ApplyLoadedRadius() {
    int radius = 0;
    SetRadiusIndex(Map_RadiusIndex, radius);
}

}  // namespace Orvalis::WorkingHours
