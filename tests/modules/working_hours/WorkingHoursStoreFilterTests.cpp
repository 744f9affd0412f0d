// The store filter of the map (radius, search words, first results) and the days of the
// Sunday view.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/models/Retailer.hpp"
#include "data/models/RetailerStore.hpp"
#include "modules/working_hours/controller/WorkingHoursController.hpp"
#include "modules/working_hours/favorites/WorkingHoursFavoritesManager.hpp"
#include "support/PlayerFixture.hpp"

namespace {

using Engine::DateTime;
using Orvalis::Database::Models::Holiday;
using Orvalis::Database::Models::Retailer;
using Orvalis::Database::Models::RetailerStore;
using Orvalis::UI::Views::WorkingHours::WorkingHoursController;
using Orvalis::WorkingHours::WorkingHoursFavoritesManager;
using Group = WorkingHoursController::Group;

// Runs the controller's store filter over one group of stores lying due north of a fixed point,
// and its day list over hand-made holidays. The radius is not an argument of the filter: it comes
// from the favourites manager the constructor creates, so SetRadiusIndex must be called before
// Found. The day test needs no stores and gives a new controller its holidays through SetData.
class WorkingHoursStoreFilterTests : public Testing::PlayerFixture {
protected:
    WorkingHoursStoreFilterTests() {
        favorites = MakeObject("Settings")->AddComponent<WorkingHoursFavoritesManager>();
        favorites->Initialize();
        retailer = std::make_shared<Retailer>();
        retailer->Name = "Kvartić Market";
        group = std::make_shared<Group>();
        group->Retailer = retailer;
    }
    // The position is longitude first, then latitude. Latitude is stored as a float, whose steps
    // near 45 degrees are about 0.42 m: 100 m gives 45.000899, which is rounded to a point about
    // 100.1 m away. The store holds a raw pointer to the retailer, which the fixture keeps alive.
    void AddStore(const std::string& name, const std::string& city, const std::string& address, double metresNorth) {
        auto store = std::make_shared<RetailerStore>();
        store->Name = name;
        store->City = city;
        store->Address = address;
        store->Retailer = retailer.get();
        // One degree of latitude is 111194.8 m on the map's rule.
        store->GeolocationVector = {15.98f, static_cast<float>(45.0 + metresNorth / 111194.8)};
        group->Stores.push_back(store);
    }
    // Searches from the point the stores are measured from and keeps the order of the results, so
    // the expected lists check the order as well. The default limit of 10 is above the number of
    // stores added and cuts nothing.
    std::vector<std::string> Found(const std::string& search, int maxResults = 10) const {
        std::vector<std::string> names;
        for (const auto& store : WorkingHoursController::GetStoresByNameAndInDistance({group}, maxResults, {15.98f, 45.0f},
                                                                                       search, std::nullopt))
            names.push_back(store->Name);
        return names;
    }

    WorkingHoursFavoritesManager* favorites = nullptr;
    std::shared_ptr<Retailer> retailer;
    std::shared_ptr<Group> group;
};

// Results come in the order the stores were added, not by distance: Nameless at 200 m follows
// Trešnjevka at 900 m. Words may match in different fields, whatever their case or accents, but
// one word without a match rules the store out, as "split" does.
TEST_F(WorkingHoursStoreFilterTests, KeepsStoresInsideTheRadiusHoldingEverySearchWord) {
    AddStore("Centar", "Zagreb", "Ilica 1", 100);
    AddStore("Far", "Zagreb", "Vukovarska 2", 5000);
    AddStore("Trešnjevka", "Zagreb", "Ozaljska 3", 900);
    AddStore("Nameless", "", "", 200);  // a missing city matches no word
    int radius = 0;
    favorites->SetRadiusIndex(2, radius);  // 1000 m
    struct Case {
        const char* search;
        std::vector<std::string> names;
    } cases[] = {
        {"", {"Centar", "Trešnjevka", "Nameless"}},
        {"   ", {"Centar", "Trešnjevka", "Nameless"}},
        {"zagreb", {"Centar", "Trešnjevka"}},
        {"ZAGREB ilica", {"Centar"}},
        {"kvartic tresnjevka", {"Trešnjevka"}},  // the retailer's name and the store's
        {"zagreb split", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(Found(c.search), c.names) << c.search;
    EXPECT_EQ(Found("", 2), (std::vector<std::string>{"Centar", "Trešnjevka"})) << "the first results only";
    // A limit of 0 means no results, not an unlimited search.
    EXPECT_TRUE(Found("", 0).empty());
    favorites->SetRadiusIndex(0, radius);  // 100 m
    // 100 m north, as near to the radius as a stored position gets: outside it.
    EXPECT_TRUE(Found("centar").empty()) << "only stores strictly inside the radius";
}

// The expected list is sorted by date and ends after three days. With holidays on 24, 25 and 26
// December the Sunday on the 27th no longer fits, and neither does 1 January. On equal dates the
// holiday stands before the Sunday.
TEST_F(WorkingHoursStoreFilterTests, TheSundayViewHasTheHolidaysAndTheComingSundayByDate) {
    auto holiday = [](int id, DateTime date) {
        auto h = std::make_shared<Holiday>();
        h->Id = id;
        h->Date = date;
        return h;
    };
    struct Case {
        const char* name;
        DateTime today;
        std::vector<std::shared_ptr<Holiday>> holidays;
        std::vector<int> ids;
        DateTime sunday;
    } cases[] = {
        {"today a Sunday", DateTime(2026, 11, 8, 15, 30), {}, {0}, DateTime(2026, 11, 8)},
        {"a Saturday", DateTime(2026, 11, 7), {}, {0}, DateTime(2026, 11, 8)},
        {"a holiday on that Sunday comes first", DateTime(2026, 10, 31), {holiday(5, DateTime(2026, 11, 1))}, {5, 0},
         DateTime(2026, 11, 1)},
        {"two holidays before the Sunday", DateTime(2026, 12, 21),
         {holiday(7, DateTime(2026, 12, 26)), holiday(6, DateTime(2026, 12, 25))}, {6, 7, 0}, DateTime(2026, 12, 27)},
        {"three holidays before it", DateTime(2026, 12, 21),
         {holiday(8, DateTime(2027, 1, 1)), holiday(7, DateTime(2026, 12, 26)), holiday(6, DateTime(2026, 12, 25)),
          holiday(9, DateTime(2026, 12, 24))},
         {9, 6, 7}, DateTime(2026, 12, 27)},
    };
    for (const Case& c : cases) {
        auto* controller = MakeObject("Module")->AddComponent<WorkingHoursController>();
        auto data = std::make_shared<WorkingHoursController::InitializationData>();
        data->Holidays = c.holidays;
        controller->SetData(data);
        std::vector<int> ids;
        DateTime sunday;
        for (const auto& day : controller->GetHolidaysIncludingSunday(c.today)) {
            ids.push_back(day->Id);
            // Id 0 marks the Sunday the controller adds itself; the holidays in the cases have
            // other ids.
            if (day->Id == 0) {
                sunday = day->Date;
                EXPECT_EQ(day->NameHr, "Nedjelja");
                EXPECT_EQ(day->NameEn, "Sunday");
            }
        }
        EXPECT_EQ(ids, c.ids) << c.name;
        // The last case ends with a holiday, so there is no Sunday date to compare.
        if (c.ids.back() == 0) {
            EXPECT_EQ(sunday, c.sunday) << c.name;
        }
        // The old controller is destroyed and a step run before the next case adds its own.
        Engine::Destroy(controller->Object());
        driver->Step();
    }
}

}  // namespace
