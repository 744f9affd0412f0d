// The demo working hours: the holidays of both years from the backend's today on, the stores
// with every form of hours the app reads, and the three store routes over loopback HTTP
// decoding into the app's records, nearest first when a position is given.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "RunningDemoBackend.hpp"
#include "app/demo_backend/DemoOptions.hpp"
#include "engine/image/Texture2D.hpp"
#include "engine/json/JsonRecord.hpp"
#include "modules/working_hours/controller/WorkingHoursController.hpp"
#include "modules/working_hours/map/WorkingHoursMap.hpp"

namespace {

using Orvalis::DemoBackend::DemoOptions;
using Orvalis::DemoBackend::WorkingHoursDemo;
using Orvalis::UI::Views::WorkingHours::WorkingHoursController;
using Orvalis::UI::Views::WorkingHours::WorkingHoursData_ClientDTO;
using Orvalis::UI::Views::WorkingHours::WorkingHoursMap;
using Orvalis::UI::Views::WorkingHours::WorkingHoursSearchResultClientDTO;

// Both calendars are checked on a full run from New Year, then the cut at today's date and the end
// of the data. 28 holidays are 14 for each of 2026 and 2027, so the count alone would not show an
// uneven split; perYear does.
TEST(WorkingHoursDemoHolidays, FourteenAYearWithEasterAndOnlyFromTodayOn) {
    WorkingHoursDemo fromNewYear("2026-01-01");
    auto all = fromNewYear.Initialization()["Holidays"];
    ASSERT_EQ(all.size(), 28u);
    std::map<std::string, std::string> byDate;
    std::map<std::string, int> perYear;
    for (const auto& holiday : all) {
        const std::string date = holiday["Date"];
        // Keyed by the full timestamp, so two holidays on one date would leave only the later name
        // here, while perYear still counts both.
        byDate[date] = holiday["NameEn"];
        ++perYear[date.substr(0, 4)];
        // The date part takes ten characters, so substr(10) starts at the T.
        EXPECT_EQ(date.substr(10), "T00:00:00") << "at midnight";
    }
    EXPECT_EQ(perYear["2026"], 14);
    EXPECT_EQ(perYear["2027"], 14);
    // Easter Monday is one day after Easter Sunday and Corpus Christi sixty: 2026-04-05 gives
    // 04-06 and 06-04, 2027-03-28 gives 03-29 and 05-27. The last two rows are fixed dates.
    const std::pair<const char*, const char*> moving[] = {
        {"2026-04-05T00:00:00", "Easter Sunday"}, {"2026-04-06T00:00:00", "Easter Monday"},
        {"2026-06-04T00:00:00", "Corpus Christi"}, {"2027-03-28T00:00:00", "Easter Sunday"},
        {"2027-03-29T00:00:00", "Easter Monday"}, {"2027-05-27T00:00:00", "Corpus Christi"},
        {"2026-11-18T00:00:00", "Remembrance Day"}, {"2027-12-26T00:00:00", "St Stephen's Day"}};
    // Indexing the map with an absent date yields an empty name, so a missing holiday fails as a
    // mismatch with its date printed.
    for (const auto& [date, name] : moving) EXPECT_EQ(byDate[date], name) << date;

    // Dumped to text and decoded again, so the app's own record type has to accept what the demo
    // writes.
    auto decoded = Engine::JsonRecord::Decode<WorkingHoursController::InitializationData>(
        WorkingHoursDemo("2026-12-26").Initialization().dump());
    ASSERT_TRUE(decoded) << decoded.Error();
    // Today itself still counts: 26 December 2026 is one, and the 14 of 2027 make 15.
    ASSERT_EQ(decoded->Holidays.size(), 15u) << "St Stephen's Day of today, then 2027";
    EXPECT_EQ(decoded->Holidays[0]->Date, Engine::DateTime(2026, 12, 26));
    EXPECT_EQ(decoded->Holidays[1]->Date, Engine::DateTime(2027, 1, 1));
    EXPECT_FALSE(decoded->SpecialPromotions.empty());
    // Past the last year of data the list is empty, which is an answer and not an error.
    EXPECT_TRUE(WorkingHoursDemo("2028-01-01").Initialization()["Holidays"].empty());
}

TEST(WorkingHoursDemoStores, SixRetailersInThreeCitiesWithEveryFormOfHours) {
    WorkingHoursDemo demo("2026-12-20");
    // The demo is called directly with its arguments, without a server; the route tests below go
    // over HTTP.
    auto decoded = Engine::JsonRecord::Decode<WorkingHoursData_ClientDTO>(
        demo.Get({{"includeStores", "True"}}).body.dump());
    ASSERT_TRUE(decoded) << decoded.Error();
    ASSERT_EQ(decoded->Groups.size(), 6u);
    std::set<std::string> cities, handles;
    int stores = 0, closedSunday = 0, blankSunday = 0, split = 0, holidays = 0, ownLogos = 0;
    for (const auto& group : decoded->Groups) {
        // Bind runs before the store type pointers and position vectors are read. Plain fields
        // such as City and RetailerStoreTypeId are read without it in the tests below.
        group->Bind();
        for (const auto& type : group->StoreTypes) ownLogos += type->HasOverride();
        for (const auto& store : group->Stores) {
            ++stores;
            cities.insert(store->City);
            handles.insert(store->Handle);
            EXPECT_NE(store->RetailerStoreType.Get(), nullptr) << store->Handle;
            // x is the longitude, well away from zero in all three cities, so 0 means the position
            // text was not turned into a vector.
            EXPECT_NE(store->GeolocationVector.x, 0.f) << store->Geolocation;
            // Each comparison adds 0 or 1. "Closed" and an empty text are counted apart because
            // they are two different forms of Sunday hours, and a comma in Monday's hours marks a
            // day split in two.
            closedSunday += store->OpenHoursSunday == "Closed";
            blankSunday += store->OpenHoursSunday.empty();
            split += store->OpenHoursMonday.find(',') != std::string::npos;
            holidays += store->Holiday1Date.has_value();
        }
    }
    EXPECT_EQ(stores, 150);
    // The set drops repeats, so its size equals the store count only when no handle occurs twice.
    EXPECT_EQ(handles.size(), 150u) << "every handle is its own";
    EXPECT_EQ(cities, (std::set<std::string>{"Rijeka", "Split", "Zagreb"}));
    EXPECT_GT(closedSunday, 0);
    EXPECT_GT(blankSunday, 0);
    EXPECT_GT(split, 0);
    EXPECT_GT(holidays, 0);
    EXPECT_GT(ownLogos, 0);
    // Seen from 20 December the next holiday is the 25th. An unset date compares unequal to any
    // value, so it fails here too.
    EXPECT_EQ(decoded->Groups[0]->Stores[0]->Holiday1Date, Engine::DateTime(2026, 12, 25)) << "the next holiday";
}

// Each test gets a fixture of its own, and with it a fresh backend started on the default demo
// data.
class WorkingHoursDemoRoutesTests : public ::testing::Test {
protected:
    Testing::RunningDemoBackend server{DemoOptions::DefaultRoot()};

    httplib::Result Fetch(const std::string& path) { return server.Client()->Get(path.c_str()); }
    // Fetches a path and decodes its body as T. The checks are EXPECT because a function that
    // returns a value cannot use ASSERT; after a failure the caller gets an empty T, so callers
    // assert sizes before they index.
    template <class T>
    T Decoded(const std::string& path) {
        auto result = Fetch(path);
        EXPECT_TRUE(result && result->status == 200) << path;
        auto decoded = Engine::JsonRecord::Decode<T>(result ? result->body : "");
        EXPECT_TRUE(decoded) << path << ": " << decoded.Error();
        return decoded ? std::move(decoded).Value() : T{};
    }
    // The app's default query with extra pieces appended. The path already ends in a question
    // mark, so the first character of the app's arguments is cut off, and `args` has to begin with
    // an ampersand.
    std::string Get(const std::string& args) {
        return "/api/workinghours/get?" +
               WorkingHoursController::GetArguments({}, {}, true, std::nullopt, std::nullopt, std::nullopt).substr(1) + args;
    }
};

TEST_F(WorkingHoursDemoRoutesTests, GetNarrowsByItsPiecesAndPutsTheNearestFirst) {
    ASSERT_TRUE(server.Ok());
    // The app's own query for a position at Split's waterfront.
    const std::string query =
        WorkingHoursController::GetArguments({}, {}, true, std::nullopt, std::nullopt, "43.5075, 16.439").substr(1);
    auto near = Decoded<WorkingHoursData_ClientDTO>("/api/workinghours/get?" + query);
    ASSERT_FALSE(near.Groups.empty());
    // Below any real distance, so the first group always passes.
    double last = -1;
    for (const auto& group : near.Groups) {
        group->Bind();
        // The first store stands for its group, which holds only if the stores inside a group are
        // sorted by distance as well.
        const auto& first = group->Stores.at(0);
        // GetDistance takes longitude before latitude, the reverse of the "43.5075, 16.439" in the
        // query.
        const double metres = WorkingHoursMap::GetDistance(16.439, 43.5075, first->GeolocationVector.x, first->GeolocationVector.y);
        EXPECT_GE(metres, last) << "groups by their nearest store";
        last = metres;
        EXPECT_EQ(first->City, "Split");
    }

    // One retailer with two of its store types; type 1011 is the one that must drop out.
    auto kvart = Decoded<WorkingHoursData_ClientDTO>(Get("&ids=101&retailerTypes=1012,1013"));
    ASSERT_EQ(kvart.Groups.size(), 1u);
    for (const auto& store : kvart.Groups[0]->Stores) EXPECT_NE(store->RetailerStoreTypeId, 1011);

    // The words narrow together: one matches the retailer, the other the city, so a single group
    // with only Rijeka stores remains.
    auto words = Decoded<WorkingHoursData_ClientDTO>(Get("&searchText=mrvica%20rijeka"));
    ASSERT_EQ(words.Groups.size(), 1u);
    for (const auto& store : words.Groups[0]->Stores) EXPECT_EQ(store->City, "Rijeka");

    auto filters = Decoded<WorkingHoursData_ClientDTO>("/api/workinghours/get?includeStores=False");
    ASSERT_EQ(filters.Groups.size(), 6u) << "the filter window's retailers and types";
    EXPECT_TRUE(filters.Groups[0]->Stores.empty());
    EXPECT_FALSE(filters.Groups[0]->StoreTypes.empty());

    // A place is found by its lower-case name and comes back in Places, apart from the store
    // groups.
    auto places = Decoded<WorkingHoursData_ClientDTO>(Get("&searchText=trsat"));
    ASSERT_EQ(places.Places.size(), 1u);
    EXPECT_EQ(places.Places[0]->Name, "Trsat, Rijeka");

    // Each query has one malformed or out-of-range argument, and each must be refused with 400
    // instead of falling back to a default.
    for (const char* bad : {"userGeolocation=north", "pageNumber=0", "ids=a", "includeStores=maybe"}) {
        auto result = Fetch(std::string("/api/workinghours/get?") + bad);
        ASSERT_TRUE(result);
        EXPECT_EQ(result->status, 400) << bad;
    }
}

TEST_F(WorkingHoursDemoRoutesTests, SearchAndHandlesGiveBindableStores) {
    ASSERT_TRUE(server.Ok());
    auto found = Decoded<WorkingHoursSearchResultClientDTO>(
        "/api/workinghours/search?searchText=ljekarna%20split&userGeolocation=43.5081%2C%2016.4402");
    ASSERT_FALSE(found.Stores.empty());
    // Links the flat store list to its retailers and store types, which the loop then reads
    // through pointers.
    found.Bind();
    for (const auto& store : found.Stores) {
        ASSERT_NE(store->Retailer.Get(), nullptr);
        EXPECT_EQ(store->Retailer->Name, "Mala Ljekarna");
        EXPECT_EQ(store->City, "Split");
        EXPECT_NE(store->RetailerStoreType.Get(), nullptr);
    }
    // An empty search finds nothing, not every store, and still answers 200.
    EXPECT_TRUE(Decoded<WorkingHoursSearchResultClientDTO>("/api/workinghours/search?searchText=").Stores.empty());

    auto favourites = Decoded<WorkingHoursData_ClientDTO>("/api/workinghours/get_by_handles?handles=mrvica-002,kvart-market-010");
    ASSERT_EQ(favourites.Groups.size(), 2u);
    std::vector<std::string> handles;
    for (const auto& group : favourites.Groups)
        for (const auto& store : group->Stores) handles.push_back(store->Handle);
    // Sorted because the order of the answer is not what is tested.
    std::sort(handles.begin(), handles.end());
    EXPECT_EQ(handles, (std::vector<std::string>{"kvart-market-010", "mrvica-002"}));
    // Leaving out the handles argument altogether is a valid request with an empty answer.
    EXPECT_TRUE(Decoded<WorkingHoursData_ClientDTO>("/api/workinghours/get_by_handles").Groups.empty());
}

TEST_F(WorkingHoursDemoRoutesTests, EveryLogoAndPinTheRecordsNameIsAPicture) {
    ASSERT_TRUE(server.Ok());
    auto filters = Decoded<WorkingHoursData_ClientDTO>("/api/workinghours/get?includeStores=False");
    // A set, so a picture shared by several types is fetched once.
    std::set<std::string> paths;
    for (const auto& group : filters.Groups) {
        paths.insert(group->Retailer->LogoImagePath);
        paths.insert(group->Retailer->MapPinImagePath);
        for (const auto& type : group->StoreTypes) {
            if (type->HasOverride()) paths.insert(type->LogoImagePath);
            paths.insert(type->MapPinImagePath);
        }
    }
    // Six retailers give at most 12 paths, so passing 20 needs the store types' own pictures too.
    EXPECT_GT(paths.size(), 20u);
    for (const std::string& path : paths) {
        auto result = Fetch(path);
        ASSERT_TRUE(result) << path;
        ASSERT_EQ(result->status, 200) << path;
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(result->body.data());
        // A 200 is not enough: the body must decode as an image, which an error page would not.
        EXPECT_NE(Engine::Texture2D::Decode({bytes, result->body.size()}), nullptr) << path;
    }
}

}  // namespace
