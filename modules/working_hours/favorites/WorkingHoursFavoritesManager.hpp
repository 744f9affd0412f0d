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

    Engine::Event<> OnMapRadiusApplied;
    Engine::Event<> OnMapRadiusChanged;
    Engine::Event<> OnMapFiltersApplied;
    Engine::Event<std::string> OnRetailerStoreAddedToFavorites;
    Engine::Event<std::string> OnRetailerStoreRemovedFromFavorites;
    Engine::Event<std::string> OnLocationAddedToFavorites;
    Engine::Event<std::string> OnLocationRemovedFromFavorites;

    static constexpr float MinRadiusInKilometers() { return Map_RadiusOptions.front() * 0.001f; }
    static constexpr float MaxRadiusInKilometers() { return Map_RadiusOptions.back() * 0.001f; }

    int GetRadiusIndex() const { return Map_RadiusIndex; }
    // The radius at the index, or the default radius for an index outside the table.
    int GetRadiusInMeters() const;
    float GetRadiusInKiloMeters() const { return static_cast<float>(GetRadiusInMeters()) * 0.001f; }
    float GetRadiusInKilometers() const { return GetRadiusInKiloMeters(); }
    // While the slider moves: clamps the index to the table, stores it, gives the radius and
    // raises OnMapRadiusChanged.
    void SetRadiusIndex(int index, int& radius);
    // When the slider is let go: the same, raising OnMapRadiusApplied.
    void ApplyRadiusIndex(int index, int& radius);

    // The ids shown, in the order they entered the filter; empty means no filter.
    std::vector<int> GetSelectedRetailerTypeFilters() const;
    std::vector<int> GetSelectedRetailersFilter() const;
    void ApplySearchFilters() { OnMapFiltersApplied.Raise(); }
    void ClearAndApplySearchFilters();

    // False, and nothing raised, when nothing changes.
    bool AddRetailerStoreToFavorite(const std::string& handle);
    bool RemoveRetailerStoreFromFavorite(const std::string& handle);
    bool ContainsRetailerStore(const std::string& handle) const;
    std::vector<std::string> GetFavoriteRetailerStoreHandles() const { return Map_FavoriteStoreHandles; }
    bool AddLocationToFavorite(const std::string& location);
    bool RemoveLocationFromFavorite(const std::string& location);
    bool ContainsLocation(const std::string& location) const;
    std::vector<std::string> GetFavoriteLocations() const { return Map_FavoriteLocations; }

    static auto SavedKeys() {
        using M = WorkingHoursFavoritesManager;
        return std::tuple{User::Saved("Map_RetailerStoreTypesFilter", &M::Map_RetailerStoreTypesFilter),
                          User::Saved("Map_RetailersFilter", &M::Map_RetailersFilter),
                          User::Saved("Map_RadiusIndex", &M::Map_RadiusIndex, DEFAULT_MAP_RADIUS_INDEX, &M::ApplyLoadedRadius),
                          User::Saved("Map_SavedLocations", &M::Map_SavedLocations),
                          User::Saved("Map_FavoriteStoreHandles", &M::Map_FavoriteStoreHandles),
                          User::Saved("Map_FavoriteLocations", &M::Map_FavoriteLocations)};
    }
    // The radius is read after the filters and favourites, so that its change event finds
    // them loaded; the saved locations come last.
    static auto LoadedKeys() {
        using M = WorkingHoursFavoritesManager;
        return std::tuple{User::Saved("Map_RetailerStoreTypesFilter", &M::Map_RetailerStoreTypesFilter),
                          User::Saved("Map_RetailersFilter", &M::Map_RetailersFilter),
                          User::Saved("Map_FavoriteStoreHandles", &M::Map_FavoriteStoreHandles),
                          User::Saved("Map_FavoriteLocations", &M::Map_FavoriteLocations),
                          User::Saved("Map_RadiusIndex", &M::Map_RadiusIndex, DEFAULT_MAP_RADIUS_INDEX, &M::ApplyLoadedRadius),
                          User::Saved("Map_SavedLocations", &M::Map_SavedLocations)};
    }

private:
    void ApplyLoadedRadius();
    int StoreRadiusIndex(int index);
    static std::vector<int> Selected(const FilterDictionary& filter);
    static bool Add(std::vector<std::string>& list, const std::string& value, Engine::Event<std::string>& added);
    static bool Remove(std::vector<std::string>& list, const std::string& value, Engine::Event<std::string>& removed);

    int Map_RadiusIndex = DEFAULT_MAP_RADIUS_INDEX;
};

}  // namespace Orvalis::WorkingHours
