// The offer list: one query per reload kept for all its pages, older answers dropped, a failed
// page asked again, the radius filter's wait for the position (and its time-out), the banner
// carousel before and after the start-up record, and empty pages.
#include <gtest/gtest.h>

#include "data/models/NoImage.hpp"

#include <algorithm>
#include <memory>
#include <optional>
#include <tuple>
#include <string>
#include <vector>

#include "engine/core/Time.hpp"
#include "engine/location/LocationSource.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "engine/location/LocationSources.hpp"
#include "framework/controls/ButtonControl.hpp"
#include "framework/controls/ScrollViewControl.hpp"
#include "framework/controls/SearchFilterButton.hpp"
#include "framework/controls/TextControl.hpp"
#include "framework/misc/LoadingIndicator.hpp"
#include "modules/lists/BasicListAdapter.hpp"
#include "modules/lists/ProductScrollViewControl.hpp"
#include "modules/offers/controller/OffersController.hpp"
#include "modules/offers/controls/ExpiresSoonIcon.hpp"
#include "modules/offers/controls/OfferGroupControl.hpp"
#include "modules/offers/controls/OfferListFiltersControl.hpp"
#include "modules/offers/favorites/OffersFavoritesManager.hpp"
#include "modules/offers/screens/OffersScreens.hpp"
#include "modules/offers/views/OffersHomeView_ListOffers.hpp"
#include "modules/offers/windows/AssortmentFilterWindow.hpp"
#include "modules/offers/windows/ListOffersWindow.hpp"
#include "modules/offers/windows/OffersRetailersFilterWindow.hpp"
#include "modules/promotions/controls/PromotionControl.hpp"
#include "shell/controls/SearchBarControl.hpp"
#include "shell/localization/LocalizationController.hpp"
#include "shell/onboarding/OnboardingManagerSingleton.hpp"
#include "shell/windows/MessageWindow.hpp"
#include "tests/shell/app/ShellFixture.hpp"

namespace {

using namespace ShellTesting;
using Engine::GeoCoordinate;
using Orvalis::UI::Views::Offers::OffersController;
using Orvalis::UI::Views::Offers::OffersHomeView_ListOffers;
using Orvalis::UI::Windows::MessageWindow;
using Orvalis::User::OffersFavoritesManager;

constexpr const char* INIT_PATH = "/api/offers/initialization_optimized";
constexpr const char* GET_PATH = "/api/offers/get";

// Lets a test decide when the user is located. The source and the fixture share one optional, so
// writing to it is seen at the next poll, and an empty one means that the position is not known.
class DrivenSource : public Engine::LocationSource {
public:
    explicit DrivenSource(std::shared_ptr<std::optional<GeoCoordinate>> position) : position_(std::move(position)) {}
    std::string Name() const override { return "test"; }
    std::optional<GeoCoordinate> Poll() override { return *position_; }

private:
    std::shared_ptr<std::optional<GeoCoordinate>> position_;
};

// A page of `count` groups whose retailers have ids from `firstId`.
std::string Page(int count, int firstId) {
    // Page(2, 500) gives retailers 500 and 501 with the offers 5000 and 5010. Tests use separate
    // id ranges to tell which answer a group came from. A count of 0 gives an empty list of
    // groups.
    std::string groups;
    for (int i = 0; i < count; ++i) {
        if (i) groups += ",";
        int id = firstId + i;
        groups += R"({"Retailer": {"Id": )" + std::to_string(id) + R"(, "Name": "R)" + std::to_string(id) +
                  R"("}, "Offers": [{"Id": )" + std::to_string(id * 10) + R"(, "Name": "O"}]})";
    }
    return R"({"Groups": [)" + groups + "]}";
}

// Starts the app but leaves the module closed, so a test can set filters, answers and delays
// before the first load. The radius filter is on unless a test turns it off, and a test that is
// not about the radius does so before opening.
class OffersListViewTests : public ShellFixture {
protected:
    OffersListViewTests() {
        // Set before the app starts so that no other source gets in first. Each source made here
        // shares the fixture's one position.
        Engine::LocationSources::SetOverride([this] { return std::make_unique<DrivenSource>(position); });
        Orvalis::Offers::RegisterOffersScreens();
        server.SetJson("GET", INIT_PATH, R"({"SpecialPromotions": [{"Id": 1}]})");
        server.SetJson("GET", GET_PATH, Page(10, 100));
        StartApp();
        favorites = MakeObject("Favorites")->AddComponent<OffersFavoritesManager>();
        favorites->Initialize();
        auto* localization = Orvalis::ApplicationManagement::LocalizationController::Instance.Get();
        EXPECT_TRUE(driver->RunUntil([&] { return localization->IsInitialized(); }, 600));
    }
    // The override captures this fixture, so it has to be removed before the fixture is gone. Left
    // in place, a later test would call into a destroyed object.
    ~OffersListViewTests() override { Engine::LocationSources::SetOverride({}); }

    // Opens the module and, once its start-up record is in, goes from the home view to the list
    // (short frames meanwhile, so that the list's own timings start close to the opening).
    void Open() {
        app->OpenModule("OffersModule");
        auto* module = app->CurrentModule();
        list = module->GetMenuView<OffersHomeView_ListOffers>();
        ASSERT_NE(list, nullptr);
        controller = OffersController::Instance.Get();
        const double frame = driver->FrameLength();
        driver->SetFrameLength(0.001);
        // At 0.001 s a frame the wait for the record uses up little of the list's own nine
        // seconds, which start with the opening.
        ASSERT_TRUE(driver->RunUntil([&] { return controller->IsInitialized(); }, 6000));
        driver->Step(2);
        driver->SetFrameLength(frame);
        Nimbrel::UI::Views::View* opened = nullptr;
        // The opened view comes back through the reference and is not needed, since `list` already
        // points to it. What counts is that the change of view succeeded.
        ASSERT_TRUE(module->TryGotoMenuView<OffersHomeView_ListOffers>(opened));
    }
    // A new copy at each call, oldest request first. Index 0 is the load at the first opening.
    std::vector<Testing::RecordedRequest> Gets() const { return server.RequestsTo("GET", GET_PATH); }
    // `count` is the total since the start of the test. The condition is "at least", so a surplus
    // request passes here, and tests that allow just one load compare the size again afterwards.
    bool WaitForGets(std::size_t count) {
        return driver->RunUntil([&] { return Gets().size() >= count && !list->IsLoading(); }, 900);
    }
    Nimbrel::UI::Lists::BasicListAdapter* Adapter() const { return list->scrollerControl->BasicListAdapter(); }
    // Raises the event that the list takes as having reached the end, without moving anything on
    // screen.
    void ScrollToEnd() { Adapter()->ScrollPositionChanged.Raise(0.0); }
    // The ids tell which answers made it into the list, since the pages use different ranges.
    std::vector<int> RetailerIds() const {
        std::vector<int> ids;
        for (const auto& group : list->Data()) ids.push_back(group->Retailer->Id);
        return ids;
    }
    // Gives an empty text when the window is missing or closed, so comparing with a real message
    // also proves that it is open.
    std::string ShownMessage() const {
        auto* message = windows->GetWindow<MessageWindow>();
        return message && message->IsOpen() ? message->MessageText() : "";
    }
    std::string Text(const std::string& entry) const {
        return Orvalis::ApplicationManagement::LocalizationController::Instance->GetLocalizedString("OffersModule", entry);
    }

    // The pointer is set from the start, but the optional in it is empty: the position is unknown
    // until a test writes one.
    std::shared_ptr<std::optional<GeoCoordinate>> position = std::make_shared<std::optional<GeoCoordinate>>();
    OffersFavoritesManager* favorites = nullptr;
    OffersHomeView_ListOffers* list = nullptr;
    OffersController* controller = nullptr;
};

// The radius filter is on here, so the load at the opening and both applies meet while the
// position is missing. They have to melt into one request.
TEST_F(OffersListViewTests, ARadiusListWaitsForThePositionAndTwoAppliesMeantimeLoadOnce) {
    Open();
    driver->Step(5);
    favorites->ApplySearchFilters();
    favorites->ApplySearchFilters();
    driver->Step(5);
    EXPECT_TRUE(Gets().empty()) << "nothing before the position";
    *position = GeoCoordinate{45.8131, 15.9775};
    ASSERT_TRUE(WaitForGets(1));
    // The wait ends with the first request, so a second one needs a few frames to show itself.
    driver->Step(10);
    ASSERT_EQ(Gets().size(), 1u) << "one load for all the waiting clears";
    const auto request = Gets().at(0);
    // The radius adds its two parameters at the end, latitude before longitude. The search text is
    // sent even when it is empty.
    EXPECT_EQ(request.query, "isTopOffer=True&searchText=&pageNumber=1&userRadiusFilter=True&userGeolocation=45.8131,15.9775");
    EXPECT_EQ(list->Data().size(), 10u);
    EXPECT_EQ(Adapter()->Data->Count(), 10);
}

// Drives the clock in two large steps around the nine-second limit, and then lets the position
// come after all.
TEST_F(OffersListViewTests, NoPositionWithinNineSecondsTellsTheUserAndLoadsWithoutTheRadius) {
    // Taken before the opening, so the seconds spent while opening count towards the nine.
    const double opened = Engine::Time::TimeSinceStart();
    Open();
    // The start-up record first, so that the module stays open past its own 9-second check.
    // Short frames while the loopback answer travels, so that a slow machine does not spend
    // the 9 seconds under test before the first check.
    driver->SetFrameLength(0.001);
    ASSERT_TRUE(driver->RunUntil([&] { return controller->IsInitialized(); }, 6000));
    driver->SetFrameLength(1.0 / 60.0);
    const double waited = Engine::Time::TimeSinceStart() - opened;
    // Leaves room for the step below. With 8.5 seconds or more already spent, its length would no
    // longer be positive.
    ASSERT_LT(waited, 8.0);
    // Brings the time since the opening to 8.5 seconds whatever the start took: with 0.5 spent,
    // the step is 8.0. The following step of one second reaches 9.5 and passes the limit.
    driver->Step(1, 8.5 - waited);
    EXPECT_TRUE(Gets().empty());
    driver->Step(1, 1.0);
    ASSERT_TRUE(WaitForGets(1));
    EXPECT_EQ(Gets()[0].query, "isTopOffer=True&searchText=&pageNumber=1");
    EXPECT_EQ(ShownMessage(), Text("LocationUnavailable"));
    // Only this load went without the radius. The setting itself has to stay, because the late
    // position below depends on it.
    EXPECT_TRUE(favorites->Offers_RadiusFilter) << "the filter stays on";

    *position = GeoCoordinate{45.8, 16.0};
    // The reload comes from the position alone: nothing is pressed or applied in between.
    ASSERT_TRUE(driver->RunUntil([&] { return Gets().size() == 2 && !list->IsLoading(); }, 900));
    // Coordinates are sent without trailing zeros, so 16.0 appears as 16.
    EXPECT_NE(Gets()[1].query.find("userRadiusFilter=True&userGeolocation=45.8,16"), std::string::npos)
        << "a later position reloads the list with it: " << Gets()[1].query;
}

// The text in the bar and the query in use are made to differ, then a page of the old query is
// overtaken by a reload.
TEST_F(OffersListViewTests, TheQueryIsTakenAtTheReloadAndAStaleAnswerIsDropped) {
    favorites->Offers_RadiusFilter = false;
    Open();
    ASSERT_TRUE(WaitForGets(1));
    auto* bar = list->SearchFilters();
    // Sets the text without raising a search, so the bar reads "mlijeko" while the loaded query
    // still has an empty text.
    bar->SearchBar()->SetTextWithoutNotify("mlijeko");
    ScrollToEnd();
    ASSERT_TRUE(WaitForGets(2));
    EXPECT_EQ(Gets()[1].Param("searchText"), "") << "page 2 keeps the text of its reload";
    EXPECT_EQ(Gets()[1].Param("pageNumber"), "2");

    // An answer still on its way when the filters change belongs to the old query.
    server.SetJson("GET", GET_PATH, Page(10, 300));
    server.SetDelay("GET", GET_PATH, 0.3);
    ScrollToEnd();
    // The old request has to be at the server before the answer is replaced, so that it brings the
    // groups from 300 on and not the new ones.
    ASSERT_TRUE(driver->RunUntil([&] { return Gets().size() == 3; }, 900));
    server.SetJson("GET", GET_PATH, Page(2, 500));
    server.SetDelay("GET", GET_PATH, 0.3);
    favorites->EnableSortBySalePercentage(true);
    // Applied while page 3 is still on its way. The reload has to go out at once and not wait for
    // the old answer.
    favorites->ApplySearchFilters();
    ASSERT_TRUE(driver->RunUntil([&] { return Gets().size() == 4; }, 900));
    // The reload is the moment at which the bar's text is taken, so it appears here for the first
    // time.
    EXPECT_EQ(Gets()[3].Param("searchText"), "mlijeko");
    EXPECT_EQ(Gets()[3].Param("sortBySalePercentage"), "True");
    // The old query had reached page 3. A new query starts counting from the beginning.
    EXPECT_EQ(Gets()[3].Param("pageNumber"), "1");
    ASSERT_TRUE(driver->RunUntil([&] { return !list->IsLoading(); }, 3000));
    driver->Step(5);
    // The groups from 100 on were cleared by the reload and those from 300 on were dropped at
    // arrival, so just the two of the new query are left.
    EXPECT_EQ(RetailerIds(), (std::vector<int>{500, 501})) << "no group of the old query";
}

// Two kinds of failure in a row, an error status and an unreadable body, followed by a good answer
// to the same page.
TEST_F(OffersListViewTests, AFailedPageEndsTheWaitTellsTheUserAndIsAskedAgain) {
    favorites->Offers_RadiusFilter = false;
    Open();
    ASSERT_TRUE(WaitForGets(1));
    server.SetJson("GET", GET_PATH, R"({"error": "down"})", 500);
    ScrollToEnd();
    ASSERT_TRUE(WaitForGets(2));
    EXPECT_FALSE(list->IsLoading());
    // The indicator is checked besides the state, since it could stay on screen after the loading
    // has ended.
    EXPECT_FALSE(list->scrollerControl->loadingIndicator->Object()->ActiveSelf());
    EXPECT_EQ(ShownMessage(), Text("PageLoadError"));
    EXPECT_EQ(list->Data().size(), 10u) << "the rows stay";

    server.SetJson("GET", GET_PATH, "not json");
    ScrollToEnd();
    ASSERT_TRUE(WaitForGets(3));
    // The page number moves on with a page that was received, not with one that was asked for.
    // Otherwise a failure would leave a gap in the list.
    EXPECT_EQ(Gets()[2].Param("pageNumber"), "2") << "an undecodable page is asked again too";

    server.SetJson("GET", GET_PATH, Page(3, 200));
    ScrollToEnd();
    ASSERT_TRUE(WaitForGets(4));
    EXPECT_EQ(Gets()[3].Param("pageNumber"), "2");
    // The 10 rows of the first page and the 3 that came at last.
    EXPECT_EQ(list->Data().size(), 13u);
}

// An empty page ends the list wherever it comes, but the note belongs to a list without rows.
TEST_F(OffersListViewTests, EmptyFirstAndLaterPages) {
    favorites->Offers_RadiusFilter = false;
    // No "Groups" at all is treated like an empty list of groups and not like a failure.
    server.SetJson("GET", GET_PATH, "{}");
    Open();
    ASSERT_TRUE(WaitForGets(1));
    EXPECT_TRUE(list->HasLoadedAll());
    EXPECT_TRUE(list->noResultsText->Object()->ActiveSelf());
    ScrollToEnd();
    driver->Step(10);
    // The end is known, so scrolling on does not ask again.
    EXPECT_EQ(Gets().size(), 1u);

    // Four groups instead of ten do not end the list: the scroll below still asks for the next
    // page, and it is the empty answer that ends it.
    server.SetJson("GET", GET_PATH, Page(4, 100));
    favorites->ApplySearchFilters();
    // The apply has to lift the earlier end of the list, or this load would not go out.
    ASSERT_TRUE(WaitForGets(2));
    EXPECT_FALSE(list->noResultsText->Object()->ActiveSelf());
    server.SetJson("GET", GET_PATH, R"({"Groups": []})");
    ScrollToEnd();
    ASSERT_TRUE(WaitForGets(3));
    EXPECT_TRUE(list->HasLoadedAll());
    EXPECT_EQ(list->Data().size(), 4u);
    // The later page was empty but four rows are on screen, so the note stays hidden.
    EXPECT_FALSE(list->noResultsText->Object()->ActiveSelf());
    ScrollToEnd();
    ScrollToEnd();
    driver->Step(10);
    EXPECT_EQ(Gets().size(), 3u) << "nothing more after the last page";
}

// The delay keeps page 1 loading while the end is reported twice. Neither report may ask for page
// 2 or be kept for later.
TEST_F(OffersListViewTests, ScrollingToTheEndWhileAPageLoadsAsksForNothing) {
    favorites->Offers_RadiusFilter = false;
    server.SetDelay("GET", GET_PATH, 0.2);
    Open();
    // Without this wait the scrolls could come before the load has begun and would test something
    // else.
    ASSERT_TRUE(driver->RunUntil([&] { return list->IsLoading(); }, 600));
    ScrollToEnd();
    ScrollToEnd();
    ASSERT_TRUE(WaitForGets(1));
    // Gives a remembered scroll the time to turn into a request, if there were one.
    driver->Step(5);
    EXPECT_EQ(Gets().size(), 1u);
    EXPECT_EQ(list->PageNumber(), 1);
}

// Goes through three states of the list: open with an apply, closed with an apply, and opened
// again.
TEST_F(OffersListViewTests, TheCarouselShowsTheRecordsBannersAndEveryOpeningReloads) {
    favorites->Offers_RadiusFilter = false;
    Orvalis::Database::Models::NoImage::Register();  // the banner's fallback picture
    Open();
    ASSERT_TRUE(WaitForGets(1));
    auto* carousel = list->topPromotionControl.Get();
    EXPECT_EQ(carousel->SpecialPromotions().size(), 1u);
    favorites->ApplySearchFilters();
    // A reload empties the groups but has to leave the banners, which belong to the start-up
    // record and do not come with the pages.
    EXPECT_EQ(carousel->SpecialPromotions().size(), 1u);
    // The carousel is set up once its banner shows (its picture comes after the record).
    EXPECT_TRUE(driver->RunUntil([&] { return carousel->IsInitialized(); }, 600));
    ASSERT_TRUE(WaitForGets(2));

    list->Close(false);
    // An apply can come from elsewhere while the list is closed. The next opening loads anyway, so
    // a request now would be wasted.
    favorites->ApplySearchFilters();
    driver->Step(5);
    EXPECT_EQ(Gets().size(), 2u) << "a closed list does not reload";
    list->Open(false);
    ASSERT_TRUE(WaitForGets(3));
    // The opening starts a new query from its first page and does not go on from where the list
    // was closed.
    EXPECT_EQ(Gets()[2].Param("pageNumber"), "1");
}

}  // namespace

namespace {

using Orvalis::PermissionOnboarding::OnboardingManagerSingleton;
using Orvalis::PermissionOnboarding::Enums::SlideGalleryModuleType;
using Orvalis::PermissionOnboarding::Enums::SlideGalleryType;

// Adds a known position, so a list with the radius loads without a wait, and counts the requests
// for the location gallery.
class OfferListFiltersTests : public OffersListViewTests {
protected:
    // Runs after the base has started the app but before a test opens the module, so both the
    // position and the subscription are in place for the first opening.
    OfferListFiltersTests() {
        *position = GeoCoordinate{45.8131, 15.9775};
        auto* onboarding = OnboardingManagerSingleton::Instance.Get();
        EXPECT_NE(onboarding, nullptr);
        if (onboarding)
            onboarding->OnboardingRequestEvent.Subscribe([this](SlideGalleryType type, std::optional<SlideGalleryModuleType> module) {
                // The module can ask for other galleries as well, so both the type and the module
                // have to match.
                if (type == SlideGalleryType::LocationPermission && module == SlideGalleryModuleType::OffersModule)
                    ++locationGalleries;
            });
    }
    // Joins module and value in one string, such as "offers_module enable", so that one comparison
    // covers both.
    std::vector<std::string> RadiusLogs() const {
        std::vector<std::string> values;
        for (const auto& e : loggedEvents)
            if (e.eventName == "search_filter_radius") values.push_back(e.moduleName + " " + e.value);
        return values;
    }
    int locationGalleries = 0;
};

// Follows the radius filter through two openings: each one asks for the gallery, logs and loads
// once.
TEST_F(OfferListFiltersTests, EveryRadiusOpeningAsksForTheGalleryLogsAndReportsThePosition) {
    Open();
    ASSERT_TRUE(WaitForGets(1));
    auto* bar = list->SearchFilters();
    EXPECT_TRUE(bar->IsRangeFilterReady());
    // The point holds the latitude in y and the longitude in x, the reverse of the order in which
    // the query sends them.
    EXPECT_FLOAT_EQ(bar->UserGeolocation().y, 45.8131f);
    EXPECT_FLOAT_EQ(bar->UserGeolocation().x, 15.9775f);
    EXPECT_EQ(locationGalleries, 1);
    EXPECT_EQ(RadiusLogs(), std::vector<std::string>{"offers_module enable"});
    EXPECT_TRUE(bar->radiusFilterButton->IsActive());

    list->Close(false);
    list->Open(false);
    ASSERT_TRUE(WaitForGets(2));
    // A load at the opening and another at the map's report would make two. The extra frames let
    // such a second one appear.
    driver->Step(10);
    EXPECT_EQ(Gets().size(), 2u) << "one load per opening";
    EXPECT_EQ(locationGalleries, 2);
    EXPECT_EQ(RadiusLogs().size(), 2u);
    EXPECT_NE(Gets()[1].query.find("userRadiusFilter=True"), std::string::npos) << "a ready map reports at once";
}

// Turning the radius off gives up the map and with it the known position, so turning it on again
// starts the search from the beginning.
TEST_F(OfferListFiltersTests, TurningTheRadiusOffReportsTheZeroPointAndOnAgainWaitsForANewMap) {
    Open();
    ASSERT_TRUE(WaitForGets(1));
    auto* bar = list->SearchFilters();
    auto* firstMap = controller->Map();
    ASSERT_NE(firstMap, nullptr);
    // While a map lives, asking for one returns it and does not make a second.
    EXPECT_EQ(controller->GetMap(nullptr), firstMap) << "one live map";

    bar->OnRadiusButtonClicked();
    EXPECT_FALSE(favorites->Offers_RadiusFilter);
    EXPECT_FALSE(bar->radiusFilterButton->IsActive());
    EXPECT_EQ(controller->Map(), nullptr);
    // The zero point stands for no position. It is not a place to search around, which is why the
    // reload goes without the radius.
    EXPECT_FLOAT_EQ(bar->UserGeolocation().x, 0.f);
    ASSERT_TRUE(WaitForGets(2));
    EXPECT_EQ(Gets()[1].query.find("userRadiusFilter"), std::string::npos);
    EXPECT_EQ(locationGalleries, 2) << "the button asks for the gallery, on and off alike";

    *position = std::nullopt;
    bar->OnRadiusButtonClicked();
    driver->Step(5);
    // The position found by the first map must not be used again: the user may have moved since.
    EXPECT_EQ(Gets().size(), 2u) << "a new map waits for its position";
    ASSERT_NE(controller->Map(), nullptr);
    *position = GeoCoordinate{43.5, 16.4};
    // The load is set off by the new map's report and not by the press, which lies some frames
    // back.
    ASSERT_TRUE(WaitForGets(3));
    EXPECT_NE(Gets()[2].query.find("userGeolocation=43.5,16.4"), std::string::npos) << Gets()[2].query;
    EXPECT_EQ(RadiusLogs(), (std::vector<std::string>{"offers_module enable", "offers_module disable",
                                                       "offers_module enable"}));
}

// The call is not a toggle: it switches an active radius off and leaves an inactive one alone.
TEST_F(OfferListFiltersTests, OverrideDisableTurnsOnlyAnActiveRadiusOff) {
    Open();
    ASSERT_TRUE(WaitForGets(1));
    list->OverrideResetFilters();
    EXPECT_FALSE(favorites->Offers_RadiusFilter);
    ASSERT_TRUE(WaitForGets(2));
    // With the radius already off there is nothing to change, so this neither turns it on nor
    // reloads.
    list->OverrideResetFilters();
    driver->Step(5);
    EXPECT_FALSE(favorites->Offers_RadiusFilter) << "not turned back on";
    EXPECT_EQ(Gets().size(), 2u);
}

// A press of another filter comes while the radius is on but not yet located. The press has to be
// kept and its load put off.
TEST_F(OfferListFiltersTests, AnApplyBeforeTheNewMapReportsLoadsNothingWithTheRadius) {
    Open();
    ASSERT_TRUE(WaitForGets(1));
    auto* bar = list->SearchFilters();
    bar->OnRadiusButtonClicked();  // off: the zero point, a reload without the radius
    ASSERT_TRUE(WaitForGets(2));
    *position = std::nullopt;
    bar->OnRadiusButtonClicked();  // on: a new map that does not know the position yet
    EXPECT_FALSE(bar->IsRangeFilterReady());
    // This changes the sorting and applies it, which with a located radius would reload at once.
    bar->OnSortBySalePercentageButtonClicked();
    driver->Step(10);
    EXPECT_EQ(Gets().size(), 2u) << "no list with the radius around the zero point";
    *position = GeoCoordinate{45.81, 15.98};
    ASSERT_TRUE(WaitForGets(3));
    driver->Step(5);
    // The put-off load and the map's report have to come together in one request, which then
    // carries the sorting and the radius.
    ASSERT_EQ(Gets().size(), 3u) << "one load when the map reports";
    EXPECT_NE(Gets()[2].query.find("sortBySalePercentage=True&userRadiusFilter=True&userGeolocation=45.81,15.98"),
              std::string::npos)
        << Gets()[2].query;
}

// Presses the buttons one after the other and collects two records along the way, the logged
// events and the tutorials offered, which are compared at the end.
TEST_F(OfferListFiltersTests, ButtonPressesLogToggleApplyAndOfferTheirTutorials) {
    favorites->Offers_RadiusFilter = false;
    Open();
    ASSERT_TRUE(WaitForGets(1));
    auto* bar = list->SearchFilters();
    // Drops what the opening logged, so that the comparison at the end holds the presses alone.
    loggedEvents.clear();
    // The tutorial each press asks for: shown now, or waiting its turn.
    std::vector<std::string> offered;
    // The newest tutorial is the last one waiting, or the one showing when none waits. It has to
    // be called right after a press, before another tutorial joins the queue.
    auto noteTutorial = [&] {
        std::vector<std::string> waiting = windows->WaitingOnboardingIds();
        offered.push_back(waiting.empty() ? windows->ShowingOnboardingId() : waiting.back());
    };
    bar->OnSortBySalePercentageButtonClicked();
    noteTutorial();
    EXPECT_TRUE(bar->sortBySalePercentageFilterButton->IsActive());
    // Each press that applies is followed by its own wait, so the request numbers below stay in
    // step with the presses.
    ASSERT_TRUE(WaitForGets(2));
    // The same button again turns the sorting off. It still reloads, and it offers the same
    // tutorial as before.
    bar->OnSortBySalePercentageButtonClicked();
    noteTutorial();
    EXPECT_FALSE(bar->sortBySalePercentageFilterButton->IsActive());
    ASSERT_TRUE(WaitForGets(3));
    bar->OnExpiresSoonButtonClicked();
    noteTutorial();
    EXPECT_TRUE(bar->expiresSoonFilterButton->IsActive());
    ASSERT_TRUE(WaitForGets(4));
    EXPECT_EQ(Gets()[3].Param("showOnlyExpiresSoon"), "True");
    bar->OnAssortmentButtonClicked();
    noteTutorial();
    EXPECT_TRUE(windows->GetWindow<Orvalis::UI::Windows::AssortmentFilterWindow>()->IsOpen());
    // Closing the window logs too, so the expected events hold an "all" after each "open".
    windows->GetWindow<Orvalis::UI::Windows::AssortmentFilterWindow>()->Close(false);
    bar->OnRetailerButtonClicked();
    noteTutorial();
    auto* retailers = windows->GetWindow<Orvalis::UI::Windows::OffersRetailersFilterWindow>();
    EXPECT_TRUE(retailers->IsOpen());
    // The window is given the list's kinds, so it asks for the retailers of the offers in view.
    // Kinds that the list has not set stay without a value.
    EXPECT_EQ(retailers->IsTopOffer, std::optional<bool>(true)) << "the list's kinds";
    EXPECT_FALSE(retailers->IsStore.has_value());
    retailers->Close(false);

    std::vector<std::string> events;
    // Other events may be logged in between, so the ones starting with "search_filter_" are picked
    // out.
    for (const auto& e : loggedEvents)
        if (e.eventName.rfind("search_filter_", 0) == 0) events.push_back(e.moduleName + " " + e.eventName + " " + e.value);
    EXPECT_EQ(events, (std::vector<std::string>{
                          "offers_module search_filter_sort enable", "offers_module search_filter_sort disable",
                          "offers_module search_filter_expires_soon enable", "offers_module search_filter_categories open",
                          "offers_module search_filter_categories all", "offers_module search_filter_retailers open",
                          "offers_module search_filter_retailers all"}));
    EXPECT_EQ(offered, (std::vector<std::string>{"OffersSortBySalePercentage", "OffersSortBySalePercentage",
                                                 "OffersExpiresSoon", "OffersAssortmentFilter", "OffersRetailers"}));
}

// Covers the filters and the text that a reset clears, the rest during which it cannot be pressed
// again, and the map that it keeps.
TEST_F(OfferListFiltersTests, ResetRestsTwoSecondsClearsTheTextAndKeepsTheMap) {
    Open();
    ASSERT_TRUE(WaitForGets(1));
    auto* bar = list->SearchFilters();
    // Kept to compare the pointer after the reset, since an equal position would not prove that it
    // is the same map.
    auto* map = controller->Map();
    bar->SearchBar()->SetTextWithoutNotify("kruh");
    // Set directly and not applied, so the reset is what brings the button and the query back in
    // line.
    favorites->Offers_ExpiresSoonFilter = true;
    bar->OnResetButtonClicked();
    EXPECT_FALSE(bar->resetFiltersButton->Interactable());
    EXPECT_EQ(bar->SearchText(), "");
    EXPECT_FALSE(favorites->Offers_RadiusFilter);
    EXPECT_FALSE(bar->radiusFilterButton->IsActive());
    EXPECT_FALSE(bar->expiresSoonFilterButton->IsActive());
    // Here the reset differs from the radius button, which gives the map up when it turns the
    // radius off.
    EXPECT_EQ(controller->Map(), map) << "the located map stays";
    ASSERT_TRUE(WaitForGets(2));
    EXPECT_EQ(Gets()[1].query, "isTopOffer=True&searchText=&pageNumber=1");

    bar->OnResetButtonClicked();  // within the two seconds: nothing
    driver->Step(5);
    // The handler is called directly, past the button that cannot be pressed, so it has to refuse
    // the call by itself.
    EXPECT_EQ(Gets().size(), 2u);
    driver->RunFor(2.0);
    EXPECT_TRUE(bar->resetFiltersButton->Interactable());

    // The kept map knows the position: turning the radius on reports at once.
    bar->OnRadiusButtonClicked();
    EXPECT_TRUE(bar->IsRangeFilterReady());
    // The position has not changed meanwhile: the kept map already has it, and the load follows
    // without a new search.
    ASSERT_TRUE(WaitForGets(3));
    int resets = 0;
    // Adds 1 for each match. The refused press must not be logged, so the sum stays at 1.
    for (const auto& e : loggedEvents) resets += e.eventName == "search_filter_reset";
    EXPECT_EQ(resets, 1);
}

TEST_F(OfferListFiltersTests, TheArrowsShowWhereTheButtonRowCanScroll) {
    Open();
    auto* bar = list->SearchFilters();
    driver->Step(2);
    EXPECT_FALSE(bar->filtersScrollLeftArrowButton->Object()->ActiveSelf()) << "the row starts at the left";
    EXPECT_TRUE(bar->filtersScrollRightArrowButton->Object()->ActiveSelf());
    // The value runs from 0 at the left end to 1 at the right. At 0.05 the left arrow is hidden,
    // at 0.5 both show and at 0.95 the right one is hidden, so an arrow goes away shortly before
    // its end is reached. `position` here hides the fixture's member of that name.
    for (auto [position, left, right] : {std::tuple{0.05f, false, true}, {0.5f, true, true}, {0.95f, true, false}}) {
        bar->filtersScroll->OnValueChanged().Invoke({position, 0});
        EXPECT_EQ(bar->filtersScrollLeftArrowButton->Object()->ActiveSelf(), left) << position;
        EXPECT_EQ(bar->filtersScrollRightArrowButton->Object()->ActiveSelf(), right) << position;
    }
}

// Unlike setting the text without a notice, a submit applies at once and starts from the first
// page.
TEST_F(OfferListFiltersTests, ASearchSubmitReloadsWithTheTypedText) {
    favorites->Offers_RadiusFilter = false;
    Open();
    ASSERT_TRUE(WaitForGets(1));
    // The text holds an ampersand, spaces and a letter outside ASCII. Sent without encoding, the
    // ampersand would end the parameter and the server would see "kava " alone.
    list->SearchFilters()->SearchBar()->OverrideSearchInputFieldSubmit("kava & čaj");
    ASSERT_TRUE(WaitForGets(2));
    EXPECT_EQ(Gets()[1].Param("searchText"), "kava & čaj");
    EXPECT_EQ(Gets()[1].Param("pageNumber"), "1");
}

}  // namespace

namespace {

// Opens the offers of one retailer in the module and checks that each offer is logged once, with
// the module's name.
TEST_F(OffersListViewTests, ARetailersOfferListInTheModuleLogsOneScrollPerOffer) {
    favorites->Offers_RadiusFilter = false;
    server.SetJson("GET", GET_PATH, R"({"Groups": [{"Retailer": {"Id": 4, "Name": "Kvart", "ClientId": 44},
        "Offers": [{"Id": 1, "Name": "A", "RetailerId": 4}, {"Id": 2, "Name": "B", "RetailerId": 4}]}]})");
    Open();
    ASSERT_TRUE(WaitForGets(1));
    // The list's rows are built over several frames. Waiting for them before clearing the log
    // keeps their events out of the comparison.
    ASSERT_TRUE(driver->RunUntil([&] { return Adapter()->QueuedRowCount() == 0; }, 600));
    loggedEvents.clear();
    Orvalis::UI::Windows::ListOffersWindow* window = windows->GetWindow<Orvalis::UI::Windows::ListOffersWindow>();
    ASSERT_NE(window, nullptr);
    window->Open(list->Data()[0]->Retailer, list->Data()[0]->Offers, true);
    std::vector<std::string> scrolls;
    for (const auto& e : loggedEvents)
        if (e.eventName == "offer_scroll") scrolls.push_back(e.moduleName + " " + e.value);
    // The value puts the retailer, the offer and a last part in brackets, and the last is empty
    // for these offers.
    EXPECT_EQ(scrolls, (std::vector<std::string>{"offers_module [Kvart] [A] []", "offers_module [Kvart] [B] []"}));
}

}  // namespace

namespace {

// The banner's lower offset and the list's upper one are compared with the same constant, so
// moving one without the other fails here.
TEST_F(OffersListViewTests, TheListFillsTheViewBelowTheBanner) {
    favorites->Offers_RadiusFilter = false;
    Open();
    ASSERT_TRUE(WaitForGets(1));
    auto* items = Engine::RectTransform::Of(list->scrollerControl->Object());
    // The carousel sits inside the banner's area, so the parent is the one that is measured.
    auto* banner = Engine::RectTransform::Of(list->topPromotionControl->Object()->Parent());
    EXPECT_FLOAT_EQ(banner->OffsetMin().y, OffersHomeView_ListOffers::LIST_TOP);
    EXPECT_FLOAT_EQ(items->OffsetMax().y, OffersHomeView_ListOffers::LIST_TOP);
    EXPECT_FLOAT_EQ(items->OffsetMin().y, 0.f);
    EXPECT_EQ(list->titleText->GetText(), Text("TopOffersHomeMenu"));
}

}  // namespace

namespace {

// The mark is animated, and it has to stay on screen when its frames have been played.
TEST_F(OffersListViewTests, ATileOfExpiringOffersKeepsItsMarkShown) {
    favorites->Offers_RadiusFilter = false;
    // Both the group and its offer carry the flag, as the tile stands for the whole group.
    server.SetJson("GET", GET_PATH, R"({"Groups": [{"Retailer": {"Id": 4, "Name": "Kvart"}, "HasSoonExpiringOffer": true,
        "Offers": [{"Id": 1, "Name": "A", "ExpiresSoon": true}]}]})");
    Open();
    ASSERT_TRUE(WaitForGets(1));
    // The tile does not exist until its row has been built, so the search below has to wait for
    // the queue to empty.
    ASSERT_TRUE(driver->RunUntil([&] { return Adapter()->QueuedRowCount() == 0; }, 600));
    auto* tile = app->CurrentModule()->Object()->GetComponentInChildren<Orvalis::Controls::OfferGroupControl>(false);
    ASSERT_NE(tile, nullptr);
    // A second of running time lets the animation get past its first frames, which a check right
    // after the load would not notice.
    driver->RunFor(1.0);
    EXPECT_TRUE(tile->expiresSoonIcon->IsPlaying());
    EXPECT_TRUE(tile->expiresSoonIcon->expiresSoonGO->ActiveInHierarchy()) << "still shown after its frames";
}

}  // namespace
