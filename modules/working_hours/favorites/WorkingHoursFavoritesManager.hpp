#pragma once
// The user's store-map choices in the settings file: store-type and retailer filters, the
// search radius (loaded through its clamping setter), saved locations, favourite stores and
// places.
#include <array>
#include <string>
#include <tuple>
#include <vector>

#include "data/settings/OrderedDictionary.hpp"
#include "data/settings/UserSaveable.hpp"
#include "engine/core/Event.hpp"
#include "engine/core/Ref.hpp"
#include "modules/working_hours/favorites/MapLocation.hpp"
#include "modules/working_hours/favorites/WHSearchFilter.hpp"

namespace Orvalis::WorkingHours {

class WorkingHoursFavoritesManager : public User::UserSaveable<WorkingHoursFavoritesManager> {
public:
    using FilterDictionary = OrderedDictionary<int, WHSearchFilter>;
    using SavedLocations = OrderedDictionary<Engine::Vector2, MapLocation>;

    static inline Engine::Ref<WorkingHoursFavoritesManager> Instance;

    static constexpr int DEFAULT_MAP_RADIUS_INDEX = 2;
    // Metres.
    static constexpr std::array<int, 11> Map_RadiusOptions{100, 500, 1000, 2000, 3000, 5000, 10000, 15000, 20000, 25000, 30000};

    FilterDictionary Map_RetailerStoreTypesFilter;
    FilterDictionary Map_RetailersFilter;
    SavedLocations Map_SavedLocations;
    std::vector<std::string> Map_FavoriteStoreHandles;
    std::vector<std::string> Map_FavoriteLocations;

    Engine::Event<> OnMapRadiusChanged;

    int GetRadiusIndex() const { return Map_RadiusIndex; }
    // The radius at the index, or the default radius for an index outside the table.
    int GetRadiusInMeters() const;
    // Clamps the index to the table, stores it, gives the radius and raises OnMapRadiusChanged.
    void SetRadiusIndex(int index, int& radius);

    static auto SavedKeys() {
        using M = WorkingHoursFavoritesManager;
        return std::tuple{User::Saved("Map_RetailerStoreTypesFilter", &M::Map_RetailerStoreTypesFilter),
                          User::Saved("Map_RetailersFilter", &M::Map_RetailersFilter),
                          User::Saved("Map_RadiusIndex", &M::Map_RadiusIndex, DEFAULT_MAP_RADIUS_INDEX, &M::ApplyLoadedRadius),
                          User::Saved("Map_SavedLocations", &M::Map_SavedLocations),
                          User::Saved("Map_FavoriteStoreHandles", &M::Map_FavoriteStoreHandles),
                          User::Saved("Map_FavoriteLocations", &M::Map_FavoriteLocations)};
    }

private:
    void ApplyLoadedRadius();

    int Map_RadiusIndex = DEFAULT_MAP_RADIUS_INDEX;
};

}  // namespace Orvalis::WorkingHours
