// The working-hours module's views and windows in the app's main scene against a loopback
// backend: the filter window's retailer lists (a stale answer dropped, "only this retailer"
// after two lists), the lists' stale answers, no favourite stores asking nothing, the Sunday
// view's day buttons following the language only while it is enabled, the shared map
// destroyed only by the view holding it, and the search window over the Sunday view.
#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>

#include "engine/core/Prefs.hpp"
#include "engine/location/LocationSources.hpp"
#include "engine/map/MapServices.hpp"
#include "engine/net/WebRequest.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/widgets/Button.hpp"
#include "framework/controls/ButtonControl.hpp"
#include "framework/controls/ToggleControl.hpp"
#include "modules/working_hours/controller/WorkingHoursController.hpp"
#include "modules/working_hours/controls/WorkingHoursButtonTemplate.hpp"
#include "modules/working_hours/favorites/WorkingHoursFavoritesManager.hpp"
#include "modules/working_hours/map/WorkingHoursMap.hpp"
#include "modules/working_hours/screens/WorkingHoursScreens.hpp"
#include "modules/working_hours/views/WorkingHoursHomeView_AllView.hpp"
#include "modules/working_hours/views/WorkingHoursHomeView_FavoriteStores.hpp"
#include "modules/working_hours/views/WorkingHoursHomeView_SundayView.hpp"
#include "modules/working_hours/views/WorkingHoursSearchView.hpp"
#include "modules/working_hours/windows/WorkingHoursLocationsWindow.hpp"
#include "modules/working_hours/windows/WorkingHoursRetailersSearchFilterWindow.hpp"
#include "shell/controls/SearchBarControl.hpp"
#include "shell/localization/LocalizationController.hpp"
#include "shell/modules/Module.hpp"
#include "tests/shell/app/ShellFixture.hpp"

namespace {

using namespace ShellTesting;
using Orvalis::ApplicationManagement::Locale;
using Orvalis::ApplicationManagement::LocalizationController;
using Orvalis::UI::Views::Loyalty::WorkingHoursHomeView_FavoriteStores;
using Orvalis::UI::Views::WorkingHours::WorkingHoursController;
using Orvalis::UI::Views::WorkingHours::WorkingHoursHomeView_AllView;
using Orvalis::UI::Views::WorkingHours::WorkingHoursHomeView_SundayView;
using Orvalis::UI::Views::WorkingHours::WorkingHoursMap;
using Orvalis::UI::Views::WorkingHours::WorkingHoursSearchView;
using Orvalis::UI::Windows::WorkingHoursLocationsWindow;
using Orvalis::UI::Windows::WorkingHoursRetailersSearchFilterWindow;
using Orvalis::WorkingHours::WorkingHoursFavoritesManager;
using Row = Nimbrel::UI::Controls::WorkingHoursButtonTemplate;
using Json = nlohmann::json;

// Starts the app against canned answers, opens the module, then drives its views and windows
// directly and reads their public fields and the requests that reached the server. OpenModule
// comes first in each test, because controller, module and favorites are null until it has run.
// After an action Settle waits for the transfers to end, so that rows and requests are read once
// the answers are in. Stale answers are produced by sending one request while the server is slow,
// then changing the answer and sending a second one that overtakes it.
constexpr const char* INIT_PATH = "/api/workinghours/initialization_optimized";
constexpr const char* GET_PATH = "/api/workinghours/get";
constexpr const char* SEARCH_PATH = "/api/workinghours/search";
constexpr const char* HANDLES_PATH = "/api/workinghours/get_by_handles";

// Groups of the given retailers, each with one store near Zagreb's centre.
std::string Groups(const std::vector<int>& retailers) {
    // Everything follows from the retailer's id: 7 gives "Retailer 7" and a store with id 70,
    // handle "h-7" and name "Store 7". The names therefore tell which answer a list was built
    // from. The position is text with the latitude first, unlike the vectors, which start with the
    // longitude.
    Json groups = Json::array();
    for (int id : retailers)
        groups.push_back({{"Retailer", {{"Id", id}, {"Name", "Retailer " + std::to_string(id)}}},
                          {"StoreTypes", Json::array({{{"Id", 1011}, {"Name", "Supermarket"}, {"RetailerId", id}}})},
                          {"Stores", Json::array({{{"Id", id * 10}, {"Handle", "h-" + std::to_string(id)},
                                                   {"Name", "Store " + std::to_string(id)}, {"RetailerId", id},
                                                   {"RetailerStoreTypeId", 1011}, {"Geolocation", "45.8131, 15.9775"},
                                                   {"OpenHoursMonday", "08:00-20:00"}}})}});
    return Json({{"Groups", groups}, {"Places", Json::array()}}).dump();
}

// A search answer with one place of that name.
std::string Places(const std::string& name) {
    // With the other arrays empty, the place is the only thing a search list can show, so one
    // answer makes one row.
    return Json({{"Stores", Json::array()},
                 {"Places", Json::array({{{"Name", name}, {"Latitude", 45.8}, {"Longitude", 15.9}}})},
                 {"RetailerStoreTypes", Json::array()},
                 {"Retailers", Json::array()}})
        .dump();
}

class WorkingHoursViewsTests : public ShellFixture {
protected:
    WorkingHoursViewsTests() {
        showPrivacyPolicy = false;
        addParts = [](Orvalis::MainSceneParts& parts) { Orvalis::WorkingHours::AddToMainScene(parts); };
        // The user stands at a fixed point, the same as the stores' position, so the tests do not
        // depend on a location service of the machine.
        Engine::LocationSources::SetOverride(
            [] { return std::make_unique<Engine::FixedLocationSource>(Engine::GeoCoordinate{45.8131, 15.9775}); });
        Engine::MapServices::SetTileUrlTemplate("");
        Orvalis::WorkingHours::RegisterWorkingHoursScreens();
        // An empty object brings no holidays; the Sunday view test relies on this when it expects
        // a single day button.
        server.SetJson("GET", INIT_PATH, "{}");
        server.SetJson("GET", GET_PATH, Groups({1, 2}));
        server.SetJson("GET", SEARCH_PATH, Places("Jarun"));
        server.SetJson("GET", HANDLES_PATH, Groups({7}));
    }
    // The location override and the map settings are static and would outlive the test, so both
    // are put back here.
    ~WorkingHoursViewsTests() override {
        Engine::LocationSources::SetOverride({});
        Engine::MapServices::Reset();
    }

    // Must run before controller, module or favorites is used. It is a void method and not part of
    // the constructor because the ASSERT macros can only be used in functions that return void.
    void OpenModule() {
        StartApp();
        driver->Step();
        app->OpenModule("WorkingHoursModule");
        controller = WorkingHoursController::Instance.Get();
        ASSERT_NE(controller, nullptr);
        // The controller exists before its start-up data has arrived, so the views are left alone
        // until it reports that it is initialized.
        ASSERT_TRUE(driver->RunUntil([&] { return controller->IsInitialized(); }, 600));
        driver->Step(20);
        module = app->CurrentModule();
        ASSERT_NE(module, nullptr);
        favorites = WorkingHoursFavoritesManager::Instance.Get();
        ASSERT_NE(favorites, nullptr);
    }
    // The first steps let the action just taken start its requests; without them the count of
    // transfers could be zero before anything was sent. The last steps give the views time to use
    // the answers. Reaching the limit of the wait is not reported here but shows in the checks
    // that follow.
    void Settle() {
        driver->Step(2);
        driver->RunUntil([] { return Engine::WebRequest::ActiveTransfers() == 0; }, 1200);
        driver->Step(3);
    }
    // Goes through the module's menu as a user would, so the view shown before is left as well.
    // The result is null if no view was opened or the opened one is not a V.
    template <class V>
    V* ShowTab() {
        Nimbrel::UI::Views::View* opened = nullptr;
        module->TryGotoMenuView<V>(opened);
        driver->Step(30);
        return dynamic_cast<V*>(opened);
    }
    // Returns before the retailer list has been answered; call Settle before reading the toggles.
    WorkingHoursRetailersSearchFilterWindow* OpenFilter() {
        auto* filter = windows->GetWindow<WorkingHoursRetailersSearchFilterWindow>();
        filter->Open(false, true);
        return filter;
    }
    // Empty references are skipped, so the result holds only toggles that still exist, in list
    // order.
    static std::vector<std::string> Names(const std::vector<Engine::Ref<Nimbrel::UI::Controls::ToggleControl>>& toggles) {
        std::vector<std::string> names;
        for (const auto& toggle : toggles)
            if (toggle) names.push_back(toggle->Text());
        return names;
    }
    static std::vector<std::string> Texts(const std::vector<Engine::Ref<Row>>& rows) {
        std::vector<std::string> texts;
        for (const auto& row : rows)
            if (row) texts.push_back(row->Text());
        return texts;
    }
    // Returns null for a type without a toggle. The tests use the result directly, so they ask
    // only for types the window offers.
    Nimbrel::UI::Controls::ToggleControl* StoreTypeToggle(WorkingHoursRetailersSearchFilterWindow* filter, int id) {
        for (const auto& toggle : filter->storeTypesToggles)
            if (toggle && toggle->IntValue() == id) return toggle.Get();
        return nullptr;
    }
    std::size_t Requests(const char* path) const { return server.RequestsTo("GET", path).size(); }

    WorkingHoursController* controller = nullptr;
    Orvalis::ApplicationManagement::Modules::Module* module = nullptr;
    WorkingHoursFavoritesManager* favorites = nullptr;
};

}  // namespace

// The filter adds up across lists: 1 and 2 from the first answer, 3 and 4 from the second.
// Pressing one retailer's name must then leave that one alone, although 1 and 2 no longer have a
// toggle in the window.
TEST_F(WorkingHoursViewsTests, OnlyThisRetailerAlsoSwitchesOffTheRetailersOfAnEarlierList) {
    OpenModule();
    ShowTab<WorkingHoursHomeView_AllView>();
    auto* filter = OpenFilter();
    Settle();
    ASSERT_EQ(Names(filter->retailerToggles), (std::vector<std::string>{"Retailer 1", "Retailer 2"}));
    // A second list, for one store type fewer: retailers 1 and 2 stay on in the filter.
    server.SetJson("GET", GET_PATH, Groups({3, 4}));
    StoreTypeToggle(filter, 1011)->SetIsOn(false);
    Settle();
    ASSERT_EQ(Names(filter->retailerToggles), (std::vector<std::string>{"Retailer 3", "Retailer 4"}));
    EXPECT_EQ(favorites->GetSelectedRetailersFilter(), (std::vector<int>{1, 2, 3, 4}));

    int applied = 0;
    favorites->OnMapFiltersApplied.Subscribe([&] { ++applied; });
    // Requests made while the lists were loading are forgotten, so the last one read below was
    // caused by the button.
    server.ClearRequests();
    // Index 1 is Retailer 4. The button on the name is a child of the toggle's object and does
    // something other than the toggle: it selects this retailer alone, applies the filter and
    // closes the window.
    auto* nameButton = filter->retailerToggles[1]->Object()->Find("NameButton")->GetComponent<Engine::Button>();
    nameButton->Press();
    Settle();
    EXPECT_EQ(applied, 1);
    EXPECT_FALSE(filter->IsOpen());
    EXPECT_EQ(favorites->GetSelectedRetailersFilter(), (std::vector<int>{4})) << "retailers of the earlier list go off too";
    // The map asks for that retailer's stores alone.
    auto asked = server.RequestsTo("GET", GET_PATH);
    ASSERT_FALSE(asked.empty());
    EXPECT_EQ(asked.back().Param("ids"), "4");
    EXPECT_EQ(asked.back().Param("includeStores"), "True");
}

// Opening the window asks for the first list and each of the two type changes for another, which
// makes generation 3 the current one. The answer for generation 2, with retailers 5 and 6, arrives
// after that and must leave both the toggles and the filter untouched.
TEST_F(WorkingHoursViewsTests, AnAnswerToAnEarlierTypeChangeBuildsNoRetailerList) {
    OpenModule();
    ShowTab<WorkingHoursHomeView_AllView>();
    auto* filter = OpenFilter();
    Settle();
    // The first change's answer comes last.
    server.SetJson("GET", GET_PATH, Groups({5, 6}));
    server.SetDelay("GET", GET_PATH, 0.3);
    StoreTypeToggle(filter, 1011)->SetIsOn(false);
    // These steps send the first request while the slow answer is still set; changing the server
    // at once would give both requests the same answer.
    driver->Step(2);
    server.SetDelay("GET", GET_PATH, 0);
    server.SetJson("GET", GET_PATH, Groups({8}));
    StoreTypeToggle(filter, 1012)->SetIsOn(false);
    Settle();
    ASSERT_EQ(filter->Generation(), 3);
    EXPECT_EQ(Names(filter->retailerToggles), (std::vector<std::string>{"Retailer 8"}));
    EXPECT_FALSE(favorites->Map_RetailersFilter.contains(5)) << "nothing of the stale answer enters the filter";
    // Its request did carry the types left on.
    auto asked = server.RequestsTo("GET", GET_PATH);
    ASSERT_FALSE(asked.empty());
    // Searching backwards from position 0 can only match at the start, so this tests a prefix.
    // Types 1011 and 1012 are off, which leaves 1013 as the first in the list.
    EXPECT_EQ(asked.back().Param("retailerTypes").rfind("1013,", 0), 0u);
}

// Each list asks twice; the first answer is delayed so that it arrives last.
TEST_F(WorkingHoursViewsTests, TheListsDropAnswersToEarlierRequests) {
    struct Case {
        const char* name;
        const char* path;
        std::string slowAnswer, lastAnswer;
        std::function<void(int)> ask;  // request 0 or 1
        std::function<std::vector<std::string>()> rows;
        std::string expected;
    };
    // The table is built before the module is opened, so the lambdas look up their view or window
    // when they are called and not here.
    const std::vector<Case> cases = {
        {"search view", SEARCH_PATH, Places("Old"), Places("New"),
         [this](int i) {
             module->GetView<WorkingHoursSearchView>()->Refresh(i == 0 ? "old" : "new");
         },
         [this] { return Texts(module->GetView<WorkingHoursSearchView>()->buttons); }, "New"},
        {"search window", SEARCH_PATH, Places("Old"), Places("New"),
         [this](int i) { windows->GetWindow<WorkingHoursLocationsWindow>()->Refresh(i == 0 ? "old" : "new"); },
         [this] { return Texts(windows->GetWindow<WorkingHoursLocationsWindow>()->buttons); }, "New"},
        {"favourite stores", HANDLES_PATH, Groups({1}), Groups({2}),
         [this](int) { module->GetView<WorkingHoursHomeView_FavoriteStores>()->Refresh(); },
         [this] { return Texts(module->GetView<WorkingHoursHomeView_FavoriteStores>()->controls); },
         "<b>Supermarket</b> Store 2"},
    };
    OpenModule();
    // Without a favourite the favourites list would send no request. The server answers by path,
    // so the handle does not have to match the stores that come back.
    favorites->AddRetailerStoreToFavorite("h-1");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.SetJson("GET", c.path, c.slowAnswer);
        server.SetDelay("GET", c.path, 0.3);
        c.ask(0);
        driver->Step(2);
        server.SetDelay("GET", c.path, 0);
        server.SetJson("GET", c.path, c.lastAnswer);
        c.ask(1);
        Settle();
        std::vector<std::string> rows = c.rows();
        // A single row also shows that the two answers were not added together.
        ASSERT_EQ(rows.size(), 1u);
        // Only the beginning is compared, because a store's row goes on with the hours of the
        // current day.
        EXPECT_EQ(rows[0].substr(0, c.expected.size()), c.expected);
    }
}

// The view is refreshed directly without being shown. It must settle the empty case itself, with
// the note visible and no request sent, and after one favourite is added a refresh sends exactly
// one request with that handle.
TEST_F(WorkingHoursViewsTests, NoFavouriteStoreAsksNothingAndShowsNoResults) {
    OpenModule();
    auto* list = module->GetView<WorkingHoursHomeView_FavoriteStores>();
    ASSERT_NE(list, nullptr);
    list->Refresh();
    Settle();
    EXPECT_EQ(Requests(HANDLES_PATH), 0u);
    EXPECT_TRUE(list->controls.empty());
    EXPECT_TRUE(list->noResultsGO->ActiveSelf());

    favorites->AddRetailerStoreToFavorite("h-7");
    list->Refresh();
    Settle();
    auto asked = server.RequestsTo("GET", HANDLES_PATH);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].Param("handles"), "h-7");
    EXPECT_EQ(list->controls.size(), 1u);
    EXPECT_FALSE(list->noResultsGO->ActiveSelf());
    // Un-favourited while the list is open, the row goes and the note comes back.
    list->Open(false);
    // There is no Settle after this call: the open list must react to the removal at once and not
    // wait for a new answer. The handle matches the store in the canned answer, so its row can be
    // found.
    favorites->RemoveRetailerStoreFromFavorite("h-7");
    EXPECT_TRUE(list->controls.empty());
    EXPECT_TRUE(list->noResultsGO->ActiveSelf());
}

// The app starts in Croatian, switches to English with the view shown, then back to Croatian with
// the view hidden. The hidden view must keep its English label until it is shown again.
TEST_F(WorkingHoursViewsTests, TheSundayViewFollowsTheLanguageOnlyWhileEnabled) {
    OpenModule();
    auto* sunday = ShowTab<WorkingHoursHomeView_SundayView>();
    ASSERT_NE(sunday, nullptr);
    // No holidays in the data: one button, the coming Sunday, not tappable.
    ASSERT_EQ(sunday->dayButtons.size(), 1u);
    // The same button is read to the end of the test, so a language switch has to relabel it and
    // not replace it.
    auto* button = sunday->dayButtons[0].Get();
    const std::string date = sunday->holidays[0]->Date.ToString("dd.MM.yyyy.");
    EXPECT_EQ(button->Text(), "Nedjelja\n" + date);
    EXPECT_FALSE(button->Interactable());
    EXPECT_EQ(sunday->holidays[0]->Date.DayOfWeek(), Engine::DayOfWeek::Sunday);

    auto* localization = LocalizationController::Instance.Get();
    // The requests from opening the view must be over before they are counted, or they would pass
    // for the ones caused by the language switch.
    Settle();
    const std::size_t before = Requests(GET_PATH);
    localization->SetLocale(Locale::EN);
    Settle();
    EXPECT_EQ(button->Text(), "Sunday\n" + date);
    EXPECT_GT(Requests(GET_PATH), before) << "the map is asked again for the day";

    // Away from the view a switch neither relabels it nor pulls the map under it.
    auto* all = ShowTab<WorkingHoursHomeView_AllView>();
    ASSERT_NE(all, nullptr);
    // Makes sure the view really is disabled; otherwise the unchanged label below would prove
    // nothing.
    ASSERT_FALSE(sunday->Object()->ActiveInHierarchy());
    localization->SetLocale(Locale::HR);
    Settle();
    EXPECT_EQ(button->Text(), "Sunday\n" + date);
    EXPECT_TRUE(all->HoldsMap());
    EXPECT_FALSE(sunday->HoldsMap());
    // Enabled again, it shows the language of the moment.
    ShowTab<WorkingHoursHomeView_SundayView>();
    EXPECT_EQ(button->Text(), "Nedjelja\n" + date);
}

// The controller has one map at a time and the views hand it on. The objects are switched on and
// off directly, without the menu, so that the test decides the order: the second view takes the
// map while the first is still enabled, and the first then goes without touching it.
TEST_F(WorkingHoursViewsTests, OnlyTheViewHoldingTheSharedMapDestroysIt) {
    OpenModule();
    auto* all = module->GetView<WorkingHoursHomeView_AllView>();
    auto* sunday = module->GetView<WorkingHoursHomeView_SundayView>();
    ASSERT_TRUE(all && sunday);
    // The new view is enabled, and takes the map, before the old one is disabled.
    all->Object()->SetActive(true);
    WorkingHoursMap* map = controller->Map();
    ASSERT_NE(map, nullptr);
    EXPECT_TRUE(all->HoldsMap());
    sunday->Object()->SetActive(true);
    EXPECT_EQ(controller->Map(), map) << "one map, taken over";
    EXPECT_TRUE(sunday->HoldsMap());
    // The Sunday view sets this on the map it takes over; the new map made for the other view at
    // the end has it off again.
    EXPECT_TRUE(map->ShowOnlyCurrentlyOpenStores);
    all->Object()->SetActive(false);
    driver->Step();
    EXPECT_EQ(controller->Map(), map) << "the view that lent it on leaves it alone";
    sunday->Object()->SetActive(false);
    // From here the old pointer must no longer be used, as its map is gone once this step has run.
    driver->Step();
    EXPECT_EQ(controller->Map(), nullptr) << "the view holding it destroys it";
    all->Object()->SetActive(true);
    ASSERT_NE(controller->Map(), nullptr);
    EXPECT_FALSE(controller->Map()->ShowOnlyCurrentlyOpenStores);
    EXPECT_TRUE(all->HoldsMap());
}

TEST_F(WorkingHoursViewsTests, TheSearchWindowOverTheSundayViewSearchesThePlaceAndGoesBackToTheUser) {
    OpenModule();
    auto* sunday = ShowTab<WorkingHoursHomeView_SundayView>();
    ASSERT_NE(sunday, nullptr);
    WorkingHoursMap* map = sunday->Map();
    // The map needs some steps to become ready, and the place is forced only after that.
    ASSERT_TRUE(driver->RunUntil([&] { return map->IsReady; }, 120));
    sunday->ForceChangeGeolocation("Jarun", {15.92f, 45.7835f});
    EXPECT_EQ(map->lastForcedGeolocationName, "Jarun");
    EXPECT_FALSE(map->IsUserLocationTracking);

    auto* window = windows->GetWindow<WorkingHoursLocationsWindow>();
    std::vector<std::string> calls;
    // The text comes with bold tags, as a row shows it. Both the search bar and the request must
    // have it without them: "<b>Zagreb</b> Ilica 1" becomes "Zagreb Ilica 1".
    window->Open(std::string("<b>Zagreb</b> Ilica 1"), true,
                 [&](const std::optional<std::string>& place) { calls.push_back("place " + place.value_or("none")); },
                 [&](WorkingHoursLocationsWindow::StorePointer store) { calls.push_back(store ? "store" : "no store"); },
                 true);
    Settle();
    EXPECT_EQ(window->searchBar->Text(), "Zagreb Ilica 1");
    auto asked = server.RequestsTo("GET", SEARCH_PATH);
    // One request in all: putting the text into the search bar does not start a second search.
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].Param("searchText"), "Zagreb Ilica 1");
    EXPECT_EQ(Texts(window->buttons), (std::vector<std::string>{"Jarun"}));

    window->OnMyLocationButtonClickEventHandler();
    // Both callbacks are called, the store first and then the place, each without a value. That
    // tells the caller to go back to the user's own position.
    EXPECT_EQ(calls, (std::vector<std::string>{"no store", "place none"}));
    EXPECT_TRUE(map->lastForcedGeolocationName.empty()) << "the Sunday map's forced place is reset";
    EXPECT_FALSE(window->IsOpen());
}
