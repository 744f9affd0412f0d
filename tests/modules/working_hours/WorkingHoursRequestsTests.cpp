// The working-hours controller in its module: start-up with its one error, the three store
// routes (query pieces, binding, failure callbacks) and the store map made on demand.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/models/NoImage.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/RectTransform.hpp"
#include "modules/working_hours/controller/WorkingHoursController.hpp"
#include "modules/working_hours/map/WorkingHoursMap.hpp"
#include "modules/working_hours/screens/WorkingHoursScreens.hpp"
#include "shell/windows/MessageWindow.hpp"
#include "tests/shell/app/ShellFixture.hpp"

namespace {

using namespace ShellTesting;
using Orvalis::Database::Models::NoImage;
using Orvalis::UI::Views::WorkingHours::WorkingHoursController;
using Orvalis::UI::Views::WorkingHours::WorkingHoursMap;
using Orvalis::UI::Views::WorkingHours::WorkingHoursSearchResultClientDTO;
using Orvalis::UI::Windows::MessageWindow;
using Group = WorkingHoursController::Group;
using Place = WorkingHoursController::Place;

// Opens the module against a test server and follows each request from its query text to the
// linked objects handed to a callback. The fixture presets the answers with groups, and OpenWith
// adds the start-up answer and waits until the controller is initialised before a test calls the
// store routes. Those routes answer some frames later, so a test steps the driver until a flag,
// counter or optional set in the callback changes. The callbacks write to locals by reference, so
// these have to stay alive until the answer arrives.
constexpr const char* INIT_PATH = "/api/workinghours/initialization_optimized";
constexpr const char* GET_PATH = "/api/workinghours/get";
constexpr const char* SEARCH_PATH = "/api/workinghours/search";
constexpr const char* HANDLES_PATH = "/api/workinghours/get_by_handles";

// Store 70 can be linked to both its retailer and its type. Store 71 names type 9, which the group
// does not list, and has no position, so it covers the incomplete case.
const char* GROUPS = R"({"Groups": [{"Retailer": {"Id": 1, "Name": "Kvart"},
    "StoreTypes": [{"Id": 7, "Name": "Hiper", "RetailerId": 1}],
    "Stores": [{"Id": 70, "Handle": "kv-70", "RetailerId": 1, "RetailerStoreTypeId": 7, "Geolocation": "45.8, 15.9"},
               {"Id": 71, "Handle": "kv-71", "RetailerId": 1, "RetailerStoreTypeId": 9}]}],
    "Places": [{"Name": "Trg", "Latitude": 45.81, "Longitude": 15.97}]})";

class WorkingHoursRequestsTests : public ShellFixture {
protected:
    WorkingHoursRequestsTests() {
        NoImage::Register();
        showPrivacyPolicy = false;
        Orvalis::WorkingHours::RegisterWorkingHoursScreens();
        server.SetJson("GET", GET_PATH, GROUPS);
        server.SetJson("GET", HANDLES_PATH, GROUPS);
    }
    // Does not wait for the start-up request, so a test can watch it fail or time out. The
    // controller is read again on each call because every opened module brings its own.
    void Open() {
        StartApp();
        driver->Step();
        app->OpenModule("WorkingHoursModule");
        controller = WorkingHoursController::Instance.Get();
        ASSERT_NE(controller, nullptr);
    }
    void OpenWith(const std::string& initialization) {
        server.SetJson("GET", INIT_PATH, initialization);
        Open();
        ASSERT_TRUE(driver->RunUntil([&] { return controller->IsInitialized(); }, 600));
    }
    std::string ShownMessage() const {
        auto* message = windows->GetWindow<MessageWindow>();
        return message && message->IsOpen() ? message->MessageText() : "";
    }
    std::string LastQuery(const char* path) const {
        auto requests = server.RequestsTo("GET", path);
        return requests.empty() ? "<none>" : requests.back().query;
    }
    // One "workinghours/get" round trip.
    std::vector<std::shared_ptr<Group>> Get(std::optional<bool> includeStores,
                                            std::vector<std::shared_ptr<Place>>* places = nullptr) {
        std::vector<std::shared_ptr<Group>> groups;
        bool done = false;
        // The lambda writes to locals of this method, which is why the method runs the driver
        // until the answer is in and only then returns. Places are handed over only when the
        // caller asks for them.
        controller->GET({}, {}, includeStores, std::nullopt, std::nullopt, "45.81, 15.97", [&](auto g, auto p) {
            groups = std::move(g);
            if (places) *places = std::move(p);
            done = true;
        });
        EXPECT_TRUE(driver->RunUntil([&] { return done; }, 600));
        return groups;
    }

    WorkingHoursController* controller = nullptr;
};

TEST_F(WorkingHoursRequestsTests, StartUpAsksWithoutAQueryAndKeepsTheRecord) {
    server.SetBytes("GET", "/banners/5.png", PngBytes(), "image/png");
    OpenWith(R"({"SpecialPromotions": [{"Id": 5, "Name": "Blagdani", "BannerImagePath": "/banners/5.png"}],
                 "Holidays": [{"Id": 1, "NameHr": "Božić", "NameEn": "Christmas", "Date": "2026-12-25T00:00:00"}]})");
    ASSERT_FALSE(loggedEvents.empty());
    EXPECT_EQ(loggedEvents.back().moduleName, "working_hours_module");
    EXPECT_EQ(loggedEvents.back().eventName, "working_hours_module_started");
    EXPECT_EQ(LastQuery(INIT_PATH), "");
    ASSERT_EQ(controller->Data->Holidays.size(), 1u);
    EXPECT_EQ(controller->Data->SpecialPromotions.at(0)->Name, "Blagdani");
    // The holiday is found by its calendar date, given here without a time of day.
    EXPECT_EQ(controller->GetHolidayByDate(Engine::DateTime(2026, 12, 25))->NameEn, "Christmas");
    EXPECT_TRUE(app->CurrentModule()->initializerScreenCanvasGroup->Object()->ActiveSelf()) << "revealed";
    const auto& banner = controller->Data->SpecialPromotions[0];
    // Has to be checked right after initialisation, before more frames give the picture time to
    // load.
    EXPECT_EQ(banner->BannerImage, nullptr) << "the module shows before its banner's picture";
    ASSERT_TRUE(driver->RunUntil([&] { return banner->BannerImage != nullptr; }, 600));
    // Ten seconds outlast the nine-second start-up limit, so a limit still active after a
    // successful start would show its error here.
    driver->RunFor(10);
    EXPECT_EQ(ShownMessage(), "") << "the nine seconds end quietly";
}

TEST_F(WorkingHoursRequestsTests, AFailedOrSilentStartUpClosesTheModuleOnce) {
    struct Case {
        const char* name;
        int status;
        double delay;
        // A silent server leads to the controller's fixed loading error, while a failed request
        // shows some other text that is not empty.
        bool fixedText;
    } cases[] = {{"failed", 500, 0, false}, {"silent", 200, 60, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.SetJson("GET", INIT_PATH, "{}", c.status);
        server.SetDelay("GET", INIT_PATH, c.delay);
        Open();
        driver->Step(2);
        if (c.delay > 0) {
            // A single frame of 8.8 seconds stops just short of the nine-second limit, so the
            // module must still be open.
            driver->Step(1, 8.8);
            EXPECT_NE(app->CurrentModule(), nullptr);
        }
        driver->RunUntil([&] { return app->CurrentModule() == nullptr; }, 600);
        // Runs past the limit again after the module has closed. In the failed case, a limit that
        // was still active would now replace the message with the fixed text.
        driver->RunFor(10);
        EXPECT_EQ(app->CurrentModule(), nullptr);
        EXPECT_EQ(ShownMessage() == WorkingHoursController::LOADING_ERROR_TEXT, c.fixedText) << ShownMessage();
        EXPECT_NE(ShownMessage(), "");
        // The message and the scene are both removed so that the next row opens the module afresh
        // and does not read this row's message.
        windows->GetWindow<MessageWindow>()->Close(false);
        driver->RunFor(1);
        Engine::Destroy(scene);
        driver->Step(2);
    }
}

TEST(WorkingHoursGetArguments, PiecesInOrderWithTheTextsEscaped) {
    struct Case {
        std::vector<int> ids;
        std::vector<int> types;
        std::optional<bool> includeStores;
        std::optional<std::string> search;
        std::optional<int> page;
        std::optional<std::string> position;
        // Each piece brings its own "&", and an empty list or an unset optional adds nothing. A
        // text that is set but blank still appears, as in "&searchText=". Commas between ids stay
        // plain, while texts are percent-encoded as UTF-8, so the comma in the position becomes
        // %2C and "Č" becomes %C4%8C.
        const char* query;
    } cases[] = {
        {{}, {3, 5}, false, std::nullopt, std::nullopt, "45.81, 15.97",
         "&retailerTypes=3,5&includeStores=False&userGeolocation=45.81%2C%2015.97"},
        {{}, {}, std::nullopt, std::nullopt, std::nullopt, std::nullopt, ""},
        {{}, {}, std::nullopt, "", std::nullopt, "", "&searchText=&userGeolocation="},
        {{1, 2}, {4}, true, "a&b Čakovec", 2, std::nullopt,
         "&ids=1,2&retailerTypes=4&includeStores=True&searchText=a%26b%20%C4%8Cakovec&pageNumber=2"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WorkingHoursController::GetArguments(c.ids, c.types, c.includeStores, c.search, c.page, c.position),
                  c.query);
}

TEST_F(WorkingHoursRequestsTests, GetBindsOnlyWithIncludeStoresAndLogsThePosition) {
    OpenWith("{}");
    std::vector<std::shared_ptr<Place>> places;
    // The server sends the same stores whatever is asked, so the missing link shows that binding
    // depends on the argument and not on the answer.
    auto unbound = Get(false, &places);
    ASSERT_EQ(unbound.size(), 1u);
    EXPECT_EQ(unbound[0]->Stores[0]->Retailer.Get(), nullptr);
    ASSERT_EQ(places.size(), 1u);
    EXPECT_EQ(places[0]->Name, "Trg");
    EXPECT_DOUBLE_EQ(places[0]->Longitude, 15.97);
    // Param gives the decoded value, so the position reads as it was passed in.
    EXPECT_EQ(server.RequestsTo("GET", GET_PATH).back().Param("userGeolocation"), "45.81, 15.97");
    EXPECT_GE(log.Count("GET Stores Geolocation: 45.81, 15.97"), 1);

    auto bound = Get(true);
    ASSERT_EQ(bound.size(), 1u);
    const auto& stores = bound[0]->Stores;
    // Compares addresses: the store has to point at the group's own retailer object, not at an
    // equal copy.
    EXPECT_EQ(stores[0]->Retailer.Get(), bound[0]->Retailer.get());
    EXPECT_EQ(stores[0]->RetailerStoreType.Get(), bound[0]->StoreTypes[0].get());
    // "45.8, 15.9" is latitude first, while the vector keeps longitude in x.
    EXPECT_FLOAT_EQ(stores[0]->GeolocationVector.x, 15.9f);
    EXPECT_EQ(stores[1]->RetailerStoreType.Get(), nullptr) << "a type the group lacks";
    EXPECT_EQ(bound[0]->StoreTypes[0]->Retailer.Get(), bound[0]->Retailer.get());
}

TEST_F(WorkingHoursRequestsTests, ByHandlesAlwaysAsksAndBinds) {
    OpenWith("{}");
    // An empty list still sends a request, with an empty query, and its answer is bound like any
    // other. With two handles the comma between them stays plain and the space inside "a b" is
    // encoded.
    for (const auto& handles : {std::vector<std::string>{}, std::vector<std::string>{"kv-70", "a b"}}) {
        std::vector<std::shared_ptr<Group>> groups;
        bool done = false;
        controller->GET_BY_HANDLES(handles, [&](auto g) {
            groups = std::move(g);
            done = true;
        });
        ASSERT_TRUE(driver->RunUntil([&] { return done; }, 600));
        EXPECT_EQ(LastQuery(HANDLES_PATH), handles.empty() ? "" : "handles=kv-70,a%20b");
        ASSERT_EQ(groups.size(), 1u);
        EXPECT_EQ(groups[0]->Stores[0]->Retailer.Get(), groups[0]->Retailer.get());
    }
}

TEST_F(WorkingHoursRequestsTests, SearchBindsStoresFromTheAnswersListsAndNoneWhereMissing) {
    OpenWith("{}");
    // Retailer 3 is listed before retailer 2, so store 1 finds "Drugi" only if the lookup goes by
    // id and not by position. Store 2 names retailer 99, which is not in the list; it stays in the
    // result without a retailer.
    server.SetJson("GET", SEARCH_PATH, R"({
        "Stores": [{"Id": 1, "RetailerId": 2, "RetailerStoreTypeId": 8}, {"Id": 2, "RetailerId": 99, "RetailerStoreTypeId": 8}],
        "Places": [{"Name": "Split"}],
        "RetailerStoreTypes": [{"Id": 8, "Name": "Pumpa"}],
        "Retailers": [{"Id": 3, "Name": "Treći"}, {"Id": 2, "Name": "Drugi"}]})");
    std::optional<WorkingHoursSearchResultClientDTO> result;
    controller->GET_SEARCH("pumpa split", std::nullopt, [&](WorkingHoursSearchResultClientDTO r) { result = std::move(r); });
    ASSERT_TRUE(driver->RunUntil([&] { return result.has_value(); }, 600));
    EXPECT_EQ(LastQuery(SEARCH_PATH), "searchText=pumpa%20split");
    ASSERT_EQ(result->Stores.size(), 2u);
    ASSERT_NE(result->Stores[0]->Retailer.Get(), nullptr);
    EXPECT_EQ(result->Stores[0]->Retailer->Name, "Drugi");
    EXPECT_EQ(result->Stores[0]->RetailerStoreType->Name, "Pumpa");
    EXPECT_EQ(result->Stores[1]->Retailer.Get(), nullptr) << "its retailer is not in the answer";
    EXPECT_EQ(result->Places.at(0)->Name, "Split");
}

TEST_F(WorkingHoursRequestsTests, StoreRoutesReportFailuresOnlyToTheirCallbacks) {
    OpenWith("{}");
    // Two kinds of failure: an error status, and a successful status whose JSON breaks off. Both
    // must end in the failure callback.
    for (auto [status, body] : {std::pair{500, "down"}, std::pair{200, "{\"Groups\": 3"}}) {
        SCOPED_TRACE(body);
        for (const char* path : {GET_PATH, SEARCH_PATH, HANDLES_PATH}) server.SetText("GET", path, body, status);
        int completes = 0, failures = 0;
        auto failed = [&](const std::string&) { ++failures; };
        controller->GET({}, {}, true, std::nullopt, 1, std::nullopt, [&](auto, auto) { ++completes; }, failed);
        controller->GET_SEARCH("x", std::nullopt, [&](auto) { ++completes; }, failed);
        controller->GET_BY_HANDLES({"h"}, [&](auto) { ++completes; }, failed);
        ASSERT_TRUE(driver->RunUntil([&] { return failures == 3; }, 600));
        // The extra second gives a late completion or a second failure from the same request time
        // to show up before the exact counts are checked.
        driver->RunFor(1);
        EXPECT_EQ(failures, 3);
        EXPECT_EQ(completes, 0);
    }
}

TEST_F(WorkingHoursRequestsTests, OneMapMadeOnDemandMovesToTheViewThatAsks) {
    int built = 0;
    // Registers a bare object with the map component under the map's screen name, before the first
    // GetMap call asks for it.
    Engine::Resources::RegisterScreen(Orvalis::WorkingHours::WORKING_HOURS_MAP, [&built](Engine::SceneObject* parent) {
        ++built;
        auto* root = Engine::RectTransform::Create("StoreMap", parent)->Object();
        root->AddComponent<WorkingHoursMap>();
        return root;
    });
    OpenWith("{}");
    auto* first = Engine::RectTransform::Create("First", scene);
    auto* second = Engine::RectTransform::Create("Second", scene);
    WorkingHoursMap* map = controller->GetMap(first, true);
    ASSERT_NE(map, nullptr);
    EXPECT_TRUE(map->ShowOnlyCurrentlyOpenStores);
    EXPECT_EQ(map->Object()->Parent(), first->Object());
    // The second request returns the same object, moves it under the new parent and replaces the
    // open-stores flag with its own argument.
    EXPECT_EQ(controller->GetMap(second, false), map);
    EXPECT_FALSE(map->ShowOnlyCurrentlyOpenStores);
    EXPECT_EQ(map->Object()->Parent(), second->Object());
    // This reference turns false once the map is destroyed. The plain pointer does not, so it must
    // not be used after DestroyMap.
    Engine::Ref<WorkingHoursMap> kept(map);
    controller->DestroyMap();
    // A frame has to pass before the destroyed map is really gone and the reference can be
    // checked.
    driver->Step();
    EXPECT_FALSE(kept);
    EXPECT_EQ(controller->Map(), nullptr);
    // After DestroyMap, the next request makes a map again. This one is left in place so that
    // closing the module has something to take down.
    kept = controller->GetMap(first, false);
    ASSERT_TRUE(kept);
    app->CloseModule();
    driver->Step(2);
    EXPECT_FALSE(kept) << "the map goes with the module";
}

}  // namespace
