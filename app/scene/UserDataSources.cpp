/*
 * Connects the favorites of catalogs, offers and working hours to the user data manager as sources
 * of custom user data. Each source pairs a key with functions that test for its favorites manager,
 * read its list as text, and subscribe to or leave its change events. The managers are looked up
 * at each call, so sources can be registered before the managers exist. Connections made by
 * `attach` must go back to the `detach` of the same source.
 */
#include "app/scene/UserDataSources.hpp"

#include "modules/catalogs/favorites/CatalogsFavoritesManager.hpp"
#include "modules/offers/favorites/OffersFavoritesManager.hpp"
#include "modules/working_hours/favorites/WorkingHoursFavoritesManager.hpp"
#include "userdata/manager/Constants.hpp"
#include "userdata/manager/UserDataManagerSingleton.hpp"

namespace Orvalis::App {

namespace {

using UserData::Constants;
using UserData::CustomUserDataSource;
using UserData::UserDataManagerSingleton;

// A source on a manager reached through `instance`, whose `added` and `removed` events (of
// `Arg`) announce each change of the list that `read` joins.
template <class Manager, class Arg>
CustomUserDataSource Source(std::string key, Engine::Ref<Manager>& instance, Engine::Event<Arg> Manager::*added,
                            Engine::Event<Arg> Manager::*removed, std::function<std::string(const Manager&)> read) {
    CustomUserDataSource source;
    source.key = std::move(key);
    // `instance` is captured by reference so that a manager created or replaced later is seen. It
    // must therefore outlive the source, as the managers' `Instance` members passed below do.
    source.exists = [&instance] { return instance.Get() != nullptr; };
    // Without a manager the default value is returned, so a reader gets a defined text even if it
    // skips `exists`.
    source.read = [&instance, read] { return instance ? read(*instance) : std::string(Constants::CUSTOM_USER_DATA_DEFAULT_VALUE); };
    source.attach = [&instance, added, removed](std::function<void()> changed) {
        std::vector<Engine::Connection> connections;
        if (Manager* manager = instance.Get()) {
            // The event's argument is dropped: `changed` only signals that the list should be read
            // again. Each handler holds its own copy of `changed`, which stays valid after
            // `attach` returns.
            connections.push_back((manager->*added).Subscribe([changed](Arg) { changed(); }));
            connections.push_back((manager->*removed).Subscribe([changed](Arg) { changed(); }));
        }
        return connections;
    };
    source.detach = [&instance, added, removed](const std::vector<Engine::Connection>& connections) {
        Manager* manager = instance.Get();
        // `attach` returns either no connections or exactly two, added first and removed second.
        // The size test covers the empty case, and the indexes below depend on that order.
        if (!manager || connections.size() != 2) return;
        (manager->*added).Unsubscribe(connections[0]);
        (manager->*removed).Unsubscribe(connections[1]);
    };
    return source;
}

}  // namespace

void ConnectUserDataSources() {
    using User::CatalogsFavoritesManager;
    using User::OffersFavoritesManager;
    using WorkingHours::WorkingHoursFavoritesManager;
    // Clearing first keeps a second call from registering the same four sources twice.
    UserDataManagerSingleton::ClearSources();
    UserDataManagerSingleton::AddSource(Source<CatalogsFavoritesManager, int>(
        Constants::CUSTOM_USER_DATA_FAVORITE_CATALOG_RETAILERS_KEY, CatalogsFavoritesManager::Instance,
        &CatalogsFavoritesManager::OnAdded, &CatalogsFavoritesManager::OnRemoved,
        [](const CatalogsFavoritesManager& m) { return UserDataManagerSingleton::IntListToString(m.Favorites(), ";"); }));
    UserDataManagerSingleton::AddSource(Source<OffersFavoritesManager, int>(
        Constants::CUSTOM_USER_DATA_FAVORITE_TOP_OFFERS_RETAILERS_KEY, OffersFavoritesManager::Instance,
        &OffersFavoritesManager::OnAdded, &OffersFavoritesManager::OnRemoved,
        [](const OffersFavoritesManager& m) { return UserDataManagerSingleton::IntListToString(m.Favorites(), ";"); }));
    UserDataManagerSingleton::AddSource(Source<WorkingHoursFavoritesManager, std::string>(
        Constants::CUSTOM_USER_DATA_FAVORITE_WORK_HOURS_LOCATIONS_KEY, WorkingHoursFavoritesManager::Instance,
        &WorkingHoursFavoritesManager::OnLocationAddedToFavorites, &WorkingHoursFavoritesManager::OnLocationRemovedFromFavorites,
        [](const WorkingHoursFavoritesManager& m) {
            return UserDataManagerSingleton::StringListToString(m.Map_FavoriteLocations, ";");
        }));
    // Shares its manager with the locations source but listens to the store events, so a change of
    // a favorite store does not announce a change of locations.
    UserDataManagerSingleton::AddSource(Source<WorkingHoursFavoritesManager, std::string>(
        Constants::CUSTOM_USER_DATA_FAVORITE_WORK_HOURS_STORES_KEY, WorkingHoursFavoritesManager::Instance,
        &WorkingHoursFavoritesManager::OnRetailerStoreAddedToFavorites,
        &WorkingHoursFavoritesManager::OnRetailerStoreRemovedFromFavorites, [](const WorkingHoursFavoritesManager& m) {
            return UserDataManagerSingleton::StringListToString(m.Map_FavoriteStoreHandles, ";");
        }));
}

}  // namespace Orvalis::App
