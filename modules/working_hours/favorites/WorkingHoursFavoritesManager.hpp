#pragma once
// The user's store-map choices in the settings file: store-type and retailer filters, the
// search radius, saved locations, favourite stores and places. So far it loads its keys (the
// radius through its clamping setter) and writes them back; the favourite operations and the
// filter events come with the working-hours module's own work.
#include <array>
#include <string>
#include <vector>

#include "data/settings/IUserSaveable.hpp"
#include "data/settings/OrderedDictionary.hpp"
#include "data/settings/SaveableKeys.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/Event.hpp"
#include "engine/core/Ref.hpp"
#include "modules/working_hours/favorites/MapLocation.hpp"
#include "modules/working_hours/favorites/WHSearchFilter.hpp"

namespace Orvalis::WorkingHours {

class WorkingHoursFavoritesManager : public Engine::Component, public User::IUserSaveable {
public:
    using FilterDictionary = OrderedDictionary<int, WHSearchFilter>;
    using SavedLocations = OrderedDictionary<Engine::Vector2, MapLocation>;

    static inline Engine::Ref<WorkingHoursFavoritesManager> Instance;

    static constexpr const char* STORE_TYPES_FILTER_KEY = "Map_RetailerStoreTypesFilter";
    static constexpr const char* RETAILERS_FILTER_KEY = "Map_RetailersFilter";
    static constexpr const char* RADIUS_INDEX_KEY = "Map_RadiusIndex";
    static constexpr const char* SAVED_LOCATIONS_KEY = "Map_SavedLocations";
    static constexpr const char* FAVORITE_STORE_HANDLES_KEY = "Map_FavoriteStoreHandles";
    static constexpr const char* FAVORITE_LOCATIONS_KEY = "Map_FavoriteLocations";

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

    // IUserSaveable
    void Initialize() override { Instance = this; }
    bool OnSaveUserSettings() override;
    bool OnLoadUserSettings() override;

private:
    int Map_RadiusIndex = DEFAULT_MAP_RADIUS_INDEX;
    User::SaveableKeys keys_;
};

}  // namespace Orvalis::WorkingHours
