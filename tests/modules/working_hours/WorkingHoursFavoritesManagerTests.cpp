// The store-map choices: both radius setters with their clamping and events, the selected
// filter ids, favourite stores and places raising only on a change, and the load order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/settings/UserSettingsController.hpp"
#include "engine/settings/SettingsStore.hpp"
#include "modules/working_hours/favorites/WorkingHoursFavoritesManager.hpp"
#include "support/PlayerFixture.hpp"

namespace {

using Orvalis::User::UserSettingsController;
using Orvalis::WorkingHours::WHSearchFilter;
using Orvalis::WorkingHours::WorkingHoursFavoritesManager;

// Checks a favourites manager on a plain scene object by comparing its return values, its state
// and the events it raises. The fixture turns each event it subscribes to into a short text in one
// shared vector, so a test compares a whole ordered log and catches extra events as well as
// missing ones. The radius entries read the index back from the manager inside the handler, which
// also shows that the new index is stored before the event is raised. Settings pass through the
// default store, which is invalidated before the manager is made and again on teardown.
class WorkingHoursFavoritesManagerTests : public Testing::PlayerFixture {
protected:
    WorkingHoursFavoritesManagerTests() {
        Engine::SettingsStore::Default().Invalidate();
        manager = MakeObject("Settings")->AddComponent<WorkingHoursFavoritesManager>();
        manager->Initialize();
        // Subscribed after Initialize, so anything raised during start-up stays out of the log and
        // each test begins with an empty vector.
        manager->OnMapRadiusChanged.Subscribe([this] { events.push_back("changed " + std::to_string(manager->GetRadiusIndex())); });
        manager->OnMapRadiusApplied.Subscribe([this] { events.push_back("applied " + std::to_string(manager->GetRadiusIndex())); });
        manager->OnMapFiltersApplied.Subscribe([this] { events.push_back("filters"); });
        manager->OnRetailerStoreAddedToFavorites.Subscribe([this](std::string h) { events.push_back("+store " + h); });
        manager->OnRetailerStoreRemovedFromFavorites.Subscribe([this](std::string h) { events.push_back("-store " + h); });
        manager->OnLocationAddedToFavorites.Subscribe([this](std::string p) { events.push_back("+place " + p); });
        manager->OnLocationRemovedFromFavorites.Subscribe([this](std::string p) { events.push_back("-place " + p); });
    }
    ~WorkingHoursFavoritesManagerTests() override { Engine::SettingsStore::Default().Invalidate(); }

    WorkingHoursFavoritesManager* manager = nullptr;
    std::vector<std::string> events;
};

TEST_F(WorkingHoursFavoritesManagerTests, BothRadiusSettersClampToTheTable) {
    struct Case {
        int index;
        bool apply;
        int stored;
        int metres;
        // The rows go past both ends of the table: -3 and -1 are raised to index 0 (100 m), 11 and
        // 99 are lowered to 10 (30,000 m), while 5 and 2 pass through.
        const char* event;
    } cases[] = {
        {-3, false, 0, 100, "changed 0"},     {11, false, 10, 30000, "changed 10"}, {99, true, 10, 30000, "applied 10"},
        {-1, true, 0, 100, "applied 0"},      {5, false, 5, 5000, "changed 5"},     {2, true, 2, 1000, "applied 2"},
    };
    for (const Case& c : cases) {
        // The rows share one manager. Clearing here lets the one-entry comparison prove that a
        // call raises a single event, so applying does not raise "changed" as well.
        events.clear();
        // No row expects -1, so a setter that leaves its out parameter untouched fails the metres
        // check.
        int radius = -1;
        if (c.apply) manager->ApplyRadiusIndex(c.index, radius);
        else manager->SetRadiusIndex(c.index, radius);
        EXPECT_EQ(manager->GetRadiusIndex(), c.stored) << c.index;
        EXPECT_EQ(radius, c.metres) << c.index;
        EXPECT_FLOAT_EQ(manager->GetRadiusInKiloMeters(), c.metres * 0.001f) << c.index;
        EXPECT_EQ(events, std::vector<std::string>{c.event}) << c.index;
    }
    EXPECT_FLOAT_EQ(WorkingHoursFavoritesManager::MinRadiusInKilometers(), 0.1f);
    EXPECT_FLOAT_EQ(WorkingHoursFavoritesManager::MaxRadiusInKilometers(), 30.f);
}

TEST_F(WorkingHoursFavoritesManagerTests, SelectedFiltersAreTheShownIdsInInsertionOrder) {
    EXPECT_TRUE(manager->GetSelectedRetailerTypeFilters().empty());
    // Inserted as 9, 3, 1 with 3 switched off. The expected {9, 1} tells insertion order from key
    // order, which would give {1, 9}.
    manager->Map_RetailersFilter[9] = WHSearchFilter(9, true);
    manager->Map_RetailersFilter[3] = WHSearchFilter(3, false);
    manager->Map_RetailersFilter[1] = WHSearchFilter(1, true);
    manager->Map_RetailersFilter[9] = WHSearchFilter(9, true);  // rewritten, keeps its place
    EXPECT_EQ(manager->GetSelectedRetailersFilter(), (std::vector<int>{9, 1}));
    manager->Map_RetailerStoreTypesFilter[4] = WHSearchFilter(4, false);
    EXPECT_TRUE(manager->GetSelectedRetailerTypeFilters().empty()) << "all off is no filter";
    manager->ApplySearchFilters();
    manager->ClearAndApplySearchFilters();
    EXPECT_TRUE(manager->GetSelectedRetailersFilter().empty());
    EXPECT_TRUE(manager->Map_RetailerStoreTypesFilter.empty());
    // Two entries for the two calls: writing to the maps directly raises nothing, and clearing
    // raises the event once, not once per map.
    EXPECT_EQ(events, (std::vector<std::string>{"filters", "filters"}));
}

TEST_F(WorkingHoursFavoritesManagerTests, FavouritesCompareOrdinallyAndRaiseOnlyOnAChange) {
    EXPECT_TRUE(manager->AddRetailerStoreToFavorite("store-a"));
    EXPECT_FALSE(manager->AddRetailerStoreToFavorite("store-a"));
    EXPECT_TRUE(manager->AddRetailerStoreToFavorite("STORE-A")) << "handles compare ordinally";
    EXPECT_FALSE(manager->RemoveRetailerStoreFromFavorite("store-b"));
    EXPECT_TRUE(manager->RemoveRetailerStoreFromFavorite("store-a"));
    EXPECT_TRUE(manager->AddLocationToFavorite("Zagreb, Ilica 1"));
    EXPECT_FALSE(manager->AddLocationToFavorite("Zagreb, Ilica 1"));
    EXPECT_FALSE(manager->RemoveLocationFromFavorite("Split"));
    EXPECT_TRUE(manager->AddLocationToFavorite("Split"));
    EXPECT_TRUE(manager->RemoveLocationFromFavorite("Zagreb, Ilica 1"));
    // Six of the ten calls above return true, and exactly those six appear here; the duplicate
    // adds and the removals of absent entries leave no trace.
    EXPECT_EQ(events, (std::vector<std::string>{"+store store-a", "+store STORE-A", "-store store-a",
                                                "+place Zagreb, Ilica 1", "+place Split", "-place Zagreb, Ilica 1"}));
    EXPECT_EQ(manager->GetFavoriteRetailerStoreHandles(), std::vector<std::string>{"STORE-A"});
    EXPECT_TRUE(manager->ContainsRetailerStore("STORE-A"));
    EXPECT_FALSE(manager->ContainsRetailerStore("store-a"));
    EXPECT_EQ(manager->GetFavoriteLocations(), std::vector<std::string>{"Split"});
    EXPECT_TRUE(manager->ContainsLocation("Split"));
}

TEST_F(WorkingHoursFavoritesManagerTests, LoadReadsTheRadiusAfterTheFavouritesAndClampsIt) {
    // Saved directly, past the setters' clamping, so the load itself has to bring 11 down to 10.
    UserSettingsController::Save<int>("Map_RadiusIndex", 11);
    UserSettingsController::Save<std::vector<std::string>>("Map_FavoriteStoreHandles", {"h1"});
    std::vector<std::string> handlesAtRadiusChange;
    // Copies the favourites at the moment the radius event fires. If the radius were loaded first,
    // the copy would still be empty.
    manager->OnMapRadiusChanged.Subscribe([&] { handlesAtRadiusChange = manager->Map_FavoriteStoreHandles; });
    events.clear();
    ASSERT_TRUE(manager->OnLoadUserSettings());
    EXPECT_EQ(manager->GetRadiusIndex(), 10);
    EXPECT_EQ(events, std::vector<std::string>{"changed 10"});
    EXPECT_EQ(handlesAtRadiusChange, std::vector<std::string>{"h1"});
}

TEST_F(WorkingHoursFavoritesManagerTests, AFirstRunHasTheDefaultsAndAnUnreadableKeyIsWrittenBackUnchanged) {
    ASSERT_TRUE(manager->OnLoadUserSettings());
    EXPECT_EQ(manager->GetRadiusInMeters(), 1000);
    EXPECT_TRUE(manager->Map_FavoriteLocations.empty());
    // Loading raises "changed" even when nothing was saved; the default index 2 is the 1,000 m
    // entry.
    EXPECT_EQ(events, std::vector<std::string>{"changed 2"});

    // An int under a key the manager reads as a list of strings makes the load return false.
    UserSettingsController::Save<int>("Map_FavoriteLocations", 7);
    EXPECT_FALSE(manager->OnLoadUserSettings());
    manager->Map_FavoriteLocations = {"lost?"};
    EXPECT_TRUE(manager->OnSaveUserSettings());
    // The save reports success, yet the 7 is still there: a value that could not be read is kept
    // and not overwritten by the list set in memory.
    EXPECT_EQ(UserSettingsController::Load<int>("Map_FavoriteLocations", 0), 7);
}

}  // namespace
