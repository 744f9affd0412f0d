// The working-hours module replayed headless against the demo backend from
// resources/replays/working-hours.txt: the home view, the filter window over the all-stores
// map, a place found through the search window with its markers, a marker's store details and
// that store made a favourite, one retailer alone, the Sunday and holiday view, the favourites
// and search tabs, and the Sunday view again in English. Each step is judged by what the
// screen shows and by what the backend was asked.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "AppReplay.hpp"
#include "engine/net/WebRequest.hpp"
#include "modules/working_hours/favorites/WorkingHoursFavoritesManager.hpp"
#include "modules/working_hours/map/WorkingHoursMap.hpp"
#include "modules/working_hours/controller/WorkingHoursController.hpp"
#include "shell/app/ApplicationController.hpp"

namespace {

using Orvalis::UI::Views::WorkingHours::WorkingHoursController;
using Orvalis::WorkingHours::WorkingHoursFavoritesManager;

class WorkingHoursReplayTests : public Testing::AppReplay {
protected:
    // The logged requests to `route` whose line holds every one of `pieces`.
    int Requests(const std::string& route, const std::vector<std::string>& pieces) {
        int count = 0;
        for (const std::string& line : server.LogLines()) {
            if (line.find("GET /api/workinghours/" + route) == std::string::npos) continue;
            bool all = true;
            for (const std::string& piece : pieces) all = all && line.find(piece) != std::string::npos;
            count += all;
        }
        return count;
    }
    std::size_t Markers() const {
        auto* controller = WorkingHoursController::Instance.Get();
        auto* map = controller ? controller->Map() : nullptr;
        return map ? map->StoreMarkerCount() : 0;
    }
};

TEST_F(WorkingHoursReplayTests, AllStoresFiltersMarkersDetailsFavouritesSundayAndLanguage) {
    const std::map<std::string, std::vector<std::string>> expected = {
        {"working-hours-home", {"Nedjelja i praznici", "Sve trgovine", "Početna", "Favoriti", "Pretraga"}},
        {"working-hours-filter", {"Trgovci i vrste trgovina", "Sve vrste trgovina", "Supermarket", "Svi trgovci",
                                  "Kvart Market", "Zvonko Sport", "Prikaži na karti"}},
        {"working-hours-all", {"Trgovci i vrste", "Lokacija ili trgovina", "1 km"}},
        {"working-hours-places", {"Moja lokacija", "Maksimir, Zagreb"}},
        {"working-hours-markers", {"Trgovci i vrste"}},
        {"working-hours-details", {"Adresa:", "Radno vrijeme:", "Osvježeno:"}},
        {"working-hours-favourite", {"Adresa:"}},
        {"working-hours-one-retailer", {"Trgovci i vrste"}},
        {"working-hours-sunday", {"Nedjelja\n"}},
        {"working-hours-favourites", {"Trgovine", "Lokacije"}},
        {"working-hours-search", {"Maksimir, Zagreb"}},
        {"working-hours-sunday-en", {"Sunday\n", "Retailers and types", "Place or store"}},
    };
    Launch();
    const std::string script = ReplayScript("working-hours.txt");
    ASSERT_FALSE(script.empty());
    std::string favouriteStore;
    std::size_t placeMarkers = 0;
    std::vector<std::string> pictures;
    ASSERT_NO_FATAL_FAILURE(pictures = ReplayShowing(script, expected, [&](const std::string& name, const Shot& shot) {
        if (name == "working-hours-filter") {
            EXPECT_FALSE(ShowsText("WorkingHours.")) << "every tip has its text";
        }
        if (name == "working-hours-markers") {
            placeMarkers = Markers();
            EXPECT_GT(placeMarkers, 1u) << "the stores around the place found";
        }
        if (name == "working-hours-favourite") {
            auto* favorites = WorkingHoursFavoritesManager::Instance.Get();
            ASSERT_NE(favorites, nullptr);
            ASSERT_EQ(favorites->Map_FavoriteStoreHandles.size(), 1u);
            favouriteStore = favorites->Map_FavoriteStoreHandles[0];
        }
        if (name == "working-hours-one-retailer") {
            auto* favorites = WorkingHoursFavoritesManager::Instance.Get();
            ASSERT_NE(favorites, nullptr);
            EXPECT_EQ(favorites->GetSelectedRetailersFilter().size(), 1u);
            EXPECT_LT(Markers(), placeMarkers) << "one retailer's stores only";
        }
        if (name == "working-hours-sunday-en") {
            EXPECT_FALSE(ShowsText("Nedjelja\n")) << shot.tree;
        }
    }));
    ASSERT_EQ(pictures.size(), expected.size());
    ExpectEachChanged(pictures);

    // What the screens asked the backend for, as it logged the requests.
    ASSERT_TRUE(WaitFor([] { return Engine::WebRequest::ActiveTransfers() == 0; }, 60));
    EXPECT_GE(Requests("get?", {"includeStores=False", "retailerTypes=1011,"}), 1) << "the filter window's retailers";
    EXPECT_GE(Requests("get?", {"includeStores=True", "userGeolocation="}), 1) << "the map's stores";
    EXPECT_GE(Requests("search?", {"searchText=Maksimir"}), 2) << "the search window and the search tab";
    ASSERT_FALSE(favouriteStore.empty());
    EXPECT_EQ(Requests("get_by_handles?", {"handles=" + favouriteStore}), 2) << "the favourites tab, and again on the way back";
}

}  // namespace
