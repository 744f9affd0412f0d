// The promotions home view's filter bar on the module resource as the app builds it, against a
// loopback server: the day strip and its fold, the buttons' events and states, the reset lock,
// the distance filter switched off and on again, and sorting set from outside.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/analytics/AnalyticsEvent.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/location/LocationSources.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/widgets/Button.hpp"
#include "framework/controls/ScrollViewControl.hpp"
#include "framework/controls/SearchFilterButton.hpp"
#include "framework/controls/ToggleControl.hpp"
#include "modules/promotions/controls/HomeViewSearchFiltersControl.hpp"
#include "modules/promotions/favorites/PromotionsFavoritesManager.hpp"
#include "modules/promotions/screens/PromotionsScreens.hpp"
#include "modules/promotions/views/PromoHomeView.hpp"
#include "shell/controls/SearchBarControl.hpp"
#include "shell/localization/LocalizationController.hpp"
#include "tests/modules/promotions/PromotionsFixture.hpp"

namespace {

using namespace PromotionsTesting;
using Orvalis::ApplicationManagement::LocalizationController;
using Orvalis::ApplicationManagement::Locale;
using Orvalis::EventLogging::AnalyticsEvent;
using Orvalis::EventLogging::AnalyticsEventRecord;
using Orvalis::UI::Views::Promotions::HomeViewSearchFiltersControl;
using Orvalis::UI::Views::Promotions::PromoHomeView;
using Orvalis::UI::Views::Promotions::PromotionsFavoritesManager;

// One retailer and no categories are enough here, since these tests look at the bar and not at the
// contents of the filter windows.
const char* INIT = R"({"SpecialPromotions": [],
    "Retailers": [{"Id": 1, "Name": "Bazar", "EnableExtendedDetailsWindow": true}],
    "ProductCategories": [], "DisplaySettings": {"ScrollableSpecialPromotionsFrequency": 5}})";
// A single product makes a short list, which asks for its next page by itself. That is why Pages
// filters on page number 1.
const char* PAGE = R"([{"Id": 1, "Name": "Kruh", "RetailerId": 1, "PromoPrice": 1.99}])";

// A location source the test moves: no position until one is set.
struct DrivenPosition {
    // The position is held through a shared pointer, so the test can change it after the app has
    // created its source. An empty optional means that the device has no position.
    std::shared_ptr<std::optional<Engine::GeoCoordinate>> position = std::make_shared<std::optional<Engine::GeoCoordinate>>();
    // Registers a factory and not a source, so each source the app creates reads the same shared
    // position. The factory captures the pointer and not this object, so it stays valid after the
    // DrivenPosition is gone.
    void Install() {
        auto shared = position;
        Engine::LocationSources::SetOverride([shared] {
            struct Driven : Engine::LocationSource {
                std::shared_ptr<std::optional<Engine::GeoCoordinate>> position;
                std::string Name() const override { return "test"; }
                // Reads the value anew at each poll, so a change made by the test is seen at the
                // next one.
                std::optional<Engine::GeoCoordinate> Poll() override { return *position; }
            };
            auto source = std::make_unique<Driven>();
            source->position = shared;
            return source;
        });
    }
};

// Opens the home view with a fixed date and records events and first-page requests, so a test can
// tell what a control wrote, logged and loaded.
class HomeFilterBarTest : public PromotionsFixture {
protected:
    // The clock is set before the view exists, so the day strip is built for a known weekday. A
    // test that needs another day replaces it before calling Open.
    HomeFilterBarTest() {
        Orvalis::Database::Models::NoImage::Register();
        server.SetJson("GET", INIT_PATH, INIT);
        server.SetJson("GET", PRODUCTS_PATH, PAGE);
        MakeObject("PromotionsFilters")->AddComponent<PromotionsFavoritesManager>()->Initialize();
        logged = AnalyticsEvent::OnLogged().Subscribe([this](const AnalyticsEventRecord& r) { events.push_back(r); });
        // A Wednesday.
        HomeViewSearchFiltersControl::clock = [] { return Engine::DateTime(2026, 12, 23); };
    }
    // Both the event and the clock are static. Left in place, the handler would refer to a
    // destroyed fixture and the fixed date would leak into later tests.
    ~HomeFilterBarTest() override {
        AnalyticsEvent::OnLogged().Unsubscribe(logged);
        HomeViewSearchFiltersControl::clock = nullptr;
    }
    // Ends with the first page loaded and the events cleared, so page counts in the tests start at
    // 1 and event lists start empty. Onboarding hints stay enabled, which the hint test needs.
    void Open() {
        Orvalis::Promotions::RegisterPromotionsScreens();
        StartApp();
        ASSERT_TRUE(WaitForMessageRequests(1));
        app->OpenModule("PromotionsModule");
        home = app->CurrentModule()->GetView<PromoHomeView>();
        ASSERT_NE(home, nullptr);
        bar = home->SearchFilters();
        ASSERT_NE(bar, nullptr);
        ASSERT_TRUE(WaitForPages(1));
        events.clear();
    }
    PromotionsFavoritesManager& Filters() const { return *PromotionsFavoritesManager::Instance; }
    // The first pages, one per reload (a short list asks for its next page by itself).
    std::vector<Testing::RecordedRequest> Pages() const {
        std::vector<Testing::RecordedRequest> first;
        for (const auto& request : server.RequestsTo("GET", PRODUCTS_PATH))
            if (request.Param("pageNumber") == "1") first.push_back(request);
        return first;
    }
    // True once at least count first pages were requested and the list is idle. More requests pass
    // as well, so tests that need an exact number compare the size afterwards.
    bool WaitForPages(std::size_t count) {
        return driver->RunUntil([&] { return Pages().size() >= count && !home->IsLoading(); }, 900);
    }
    std::vector<std::string> Values(const std::string& event) const {
        std::vector<std::string> values;
        for (const auto& e : events)
            if (e.eventName == event) values.push_back(e.value);
        return values;
    }
    // A missing toggle becomes "?" and keeps its place, so a gap fails the comparison instead of
    // crashing or shifting the labels.
    std::vector<std::string> Labels() const {
        std::vector<std::string> labels;
        for (const auto& toggle : bar->InlineToggles()) labels.push_back(toggle ? toggle->Text() : "?");
        return labels;
    }
    // A missing toggle reads as off here, so it is Labels that would reveal one.
    std::vector<bool> States() const {
        std::vector<bool> states;
        for (const auto& toggle : bar->InlineToggles()) states.push_back(toggle && toggle->IsOn());
        return states;
    }
    bool SelectAllOn() const { return bar->inlineSelectAllToggle->IsOn(); }

    PromoHomeView* home = nullptr;
    HomeViewSearchFiltersControl* bar = nullptr;
    std::vector<AnalyticsEventRecord> events;
    Engine::Connection logged = 0;
};

// The days carry their number as their name, so the order can be read from the result.
TEST_F(HomeFilterBarTest, SortDaysPutsTodayFirst) {
    std::vector<Orvalis::Database::Models::Day> week;
    for (int id = 0; id < 7; ++id)
        week.emplace_back(id, static_cast<Engine::DayOfWeek>(id), "", std::to_string(id), "", std::to_string(id));
    struct Case {
        Engine::DayOfWeek today;
        int first;
    };
    for (Case c : {Case{Engine::DayOfWeek::Sunday, 0}, Case{Engine::DayOfWeek::Wednesday, 3},
                   Case{Engine::DayOfWeek::Saturday, 6}}) {
        auto sorted = HomeViewSearchFiltersControl::SortDays(week, c.today);
        ASSERT_EQ(sorted.size(), 7u);
        // The week wraps at its end: for Wednesday, with first = 3, the expected order is 3, 4, 5,
        // 6, 0, 1, 2.
        for (int i = 0; i < 7; ++i) EXPECT_EQ(sorted[i].ShortNameHr(), std::to_string((c.first + i) % 7)) << static_cast<int>(c.today) << " " << i;
    }
}

// "All days" and "no day ticked" are the same state in this strip. The test walks from there
// through single days and back, once by ticking all seven and then through select-all.
TEST_F(HomeFilterBarTest, TheDayStripSelectsDaysAndReturnsToAllDays) {
    Open();
    bar->OnDayButtonClicked();
    EXPECT_TRUE(bar->IsExpanded());
    EXPECT_EQ(Values("search_filter_days"), std::vector<std::string>{"open"});
    // The fixed date is a Wednesday, so the strip starts with today's label and goes on with
    // Thursday.
    EXPECT_EQ(Labels(), (std::vector<std::string>{"Danas", "Čet", "Pet", "Sub", "Ned", "Pon", "Uto"}));
    driver->Step(2);
    // A first unfold writes seven hidden entries, and neither logs nor reloads.
    ASSERT_EQ(Filters().DaySearchFilters.size(), 7u);
    // All seven hidden means no day filter, which is why select-all is on although no day is shown
    // as chosen.
    for (const auto& [key, filter] : Filters().DaySearchFilters) EXPECT_FALSE(filter.Show) << key;
    EXPECT_TRUE(SelectAllOn());
    EXPECT_EQ(Values("search_filter_days").size(), 1u);
    EXPECT_EQ(Pages().size(), 1u);

    struct Step {
        int position;
        const char* event;  // nullptr: none
        const char* days;   // the next request's "days" ("" none)
        bool selectAll;
    };
    // Keys count from today and not from Sunday: position 0 is Wednesday here, yet its key and its
    // request value are 0. Day 2 is ticked before day 1, and the result is "0, 1, 2", so values
    // follow the keys and not the order of the taps.
    const Step steps[] = {{0, "0", "0", false}, {2, "0, 2", "0,2", false}, {1, "0, 1, 2", "0,1,2", false},
                          {3, "0, 1, 2, 3", "0,1,2,3", false}, {4, "0, 1, 2, 3, 4", "0,1,2,3,4", false},
                          {5, "0, 1, 2, 3, 4, 5", "0,1,2,3,4,5", false},
                          // The last day on is all days again.
                          {6, "all", "", true}};
    std::size_t pages = 1;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.position);
        events.clear();
        // The filter entry is written within this call, but the log and the reload come later, so
        // the entry is checked at once and the rest after the wait.
        bar->InlineToggles()[step.position]->SetIsOn(true);
        EXPECT_TRUE(Filters().DaySearchFilters[step.position].Show) << "written at once";
        EXPECT_TRUE(events.empty()) << "logged a frame later";
        ASSERT_TRUE(WaitForPages(++pages));
        EXPECT_EQ(Values("search_filter_days"), std::vector<std::string>{step.event});
        EXPECT_EQ(Pages().back().Param("days"), step.days);
        EXPECT_EQ(SelectAllOn(), step.selectAll);
        // The day button marks a filter in force, so it is active exactly when select-all is off.
        EXPECT_EQ(bar->daySearchFilterButton->IsActive(), !step.selectAll);
    }
    EXPECT_EQ(States(), std::vector<bool>(7, false)) << "all days shows no day ticked";

    // A day, then select-all: all days. Select-all switched off ends in all days too.
    for (bool selectAll : {true, false}) {
        SCOPED_TRACE(selectAll);
        if (selectAll) {
            bar->InlineToggles()[3]->SetIsOn(true);
            ASSERT_TRUE(WaitForPages(++pages));
            EXPECT_EQ(Pages().back().Param("days"), "3");
        }
        events.clear();
        bar->inlineSelectAllToggle->SetIsOn(selectAll);
        ASSERT_TRUE(WaitForPages(++pages));
        // This route empties the stored entries, while the first unfold wrote seven hidden ones.
        // Both mean all days, and the request carries no days in either case.
        EXPECT_TRUE(Filters().DaySearchFilters.empty());
        EXPECT_TRUE(SelectAllOn());
        EXPECT_EQ(States(), std::vector<bool>(7, false));
        EXPECT_EQ(Values("search_filter_days"), std::vector<std::string>{"all"});
        EXPECT_EQ(Pages().back().Param("days"), "");
    }
}

// A change of language relabels the toggles in place of a new choice: the ticked day must survive
// and no reload may follow.
TEST_F(HomeFilterBarTest, TheStripFollowsTheWeekdayAndTheLocaleKeepingTheStates) {
    HomeViewSearchFiltersControl::clock = [] { return Engine::DateTime(2026, 12, 27); };  // a Sunday
    Open();
    bar->OnDayButtonClicked();
    EXPECT_EQ(Labels(), (std::vector<std::string>{"Danas", "Pon", "Uto", "Sri", "Čet", "Pet", "Sub"}));
    driver->Step(2);
    // Position 4 counted from Sunday is Thursday, "Čet", and the request carries 4.
    bar->InlineToggles()[4]->SetIsOn(true);
    ASSERT_TRUE(WaitForPages(2));
    EXPECT_EQ(Pages().back().Param("days"), "4");

    LocalizationController::Instance->SetLocale(Locale::EN);
    // Labels are compared without stepping a frame, so they must change within the SetLocale call.
    EXPECT_EQ(Labels(), (std::vector<std::string>{"Today", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"}));
    // These frames let a delayed log or reload happen, so the page count below would show one.
    driver->Step(3);
    std::vector<bool> expected(7, false);
    expected[4] = true;
    EXPECT_EQ(States(), expected);
    EXPECT_FALSE(SelectAllOn());
    EXPECT_EQ(Pages().size(), 2u) << "relabelling applies nothing";
}

// Height and opacity must move together along an easing curve. Hiding the bar during a fold must
// finish it at once, since an animation cut off half way would leave the panel partly open.
TEST_F(HomeFilterBarTest, TheDayPanelUnfoldsAlongTheCurveAndADisableFoldsItAtOnce) {
    Open();
    // A fixed frame length makes the animation pass the same points in each run, so its middle can
    // be hit closely.
    driver->SetFrameLength(0.025);
    Engine::CanvasGroup* group = bar->inlineGroup.Get();
    EXPECT_FLOAT_EQ(bar->CurrentHeight(), 320);
    bar->OnDayButtonClicked();
    // The threshold is a little under one half so that rounding cannot skip the middle frame.
    ASSERT_TRUE(driver->RunUntil([&] { return group->Alpha() >= 0.49f; }, 20));
    EXPECT_NEAR(group->Alpha(), 0.5f, 0.01f);
    // The panel grows from 320 to 452, a difference of 132. At t = 0.5 the curve gives 0.75 - 0.25
    // = 0.5, so the height is 320 + 66 = 386.
    EXPECT_NEAR(bar->CurrentHeight(), 386, 0.5f) << "3t² - 2t³ at the half is the half";
    EXPECT_TRUE(bar->inlineFilterRoot->ActiveSelf());
    ASSERT_TRUE(driver->RunUntil([&] { return !bar->IsAnimating(); }, 20));
    EXPECT_FLOAT_EQ(bar->CurrentHeight(), 452);
    EXPECT_FLOAT_EQ(group->Alpha(), 1);
    EXPECT_TRUE(bar->inlineScrollViewHorizontalScrollBar->ActiveSelf());

    // Folding half way, then the bar is hidden.
    bar->OnDayButtonClicked();
    EXPECT_FALSE(bar->inlineScrollViewHorizontalScrollBar->ActiveSelf()) << "the scroll bar goes first";
    driver->Step(2);
    // Strictly between the two end heights, which proves that the fold is under way when the bar
    // is hidden.
    EXPECT_GT(bar->CurrentHeight(), 320);
    EXPECT_LT(bar->CurrentHeight(), 452);
    bar->Object()->SetActive(false);
    // No frame is stepped after the disable, so the folded height must be set within that call.
    EXPECT_FLOAT_EQ(bar->CurrentHeight(), 320);
    EXPECT_FALSE(bar->inlineFilterRoot->ActiveSelf());
    EXPECT_FALSE(bar->IsExpanded());
    bar->Object()->SetActive(true);
    // Ten frames after showing the bar again, an animation that had merely been paused would have
    // moved the height.
    driver->Step(10);
    EXPECT_FLOAT_EQ(bar->CurrentHeight(), 320) << "no half fold resumes";
    EXPECT_FALSE(bar->inlineFilterRoot->ActiveSelf());
}

// Covers three things the bar must keep in step with the filters: the sort button, the marks on
// the filter buttons, and the arrows of the scrolling row.
TEST_F(HomeFilterBarTest, ButtonsLogFoldAndShowTheFiltersInForce) {
    Open();
    // Unfolds the panel so that the sort button below has something to fold.
    bar->OnDayButtonClicked();

    driver->Step(12);
    bar->OnSortButtonClicked();
    EXPECT_FALSE(bar->IsExpanded()) << "sorting folds the panel";
    ASSERT_TRUE(WaitForPages(2));
    EXPECT_EQ(Pages().back().Param("sortBySalePercentage"), "True");
    EXPECT_TRUE(bar->sortButton->IsActive());
    bar->OnSortButtonClicked();
    ASSERT_TRUE(WaitForPages(3));
    EXPECT_EQ(Values("search_filter_sort"), (std::vector<std::string>{"enable", "disable"}));
    EXPECT_FALSE(bar->sortButton->IsActive());

    // Entries are written straight into the manager, past the bar, so the buttons can only learn
    // of them from ApplySearchFilters. A stored entry alone does not mark a button: retailer 1 is
    // hidden and marks it, category 5 is shown and does not.
    Filters().RetailerSearchFilters.insert_or_assign(1, {1, false});
    Filters().ProductCategorySearchFilters.insert_or_assign(5, {5, true});
    Filters().ApplySearchFilters();
    EXPECT_TRUE(bar->retailerSearchFilterButton->IsActive()) << "a hidden retailer";
    EXPECT_FALSE(bar->productCategorySearchFilterButton->IsActive()) << "no category hidden";
    EXPECT_FALSE(bar->daySearchFilterButton->IsActive());

    // The arrows follow the row's position and jump to its ends.
    auto* row = bar->filtersScroll.Get();
    auto* left = bar->filtersScrollLeftArrowButton->Object();
    auto* right = bar->filtersScrollRightArrowButton->Object();
    // At the left end there is nothing to scroll back to, so only the right arrow shows. At the
    // right end it is the other way round, and in between both show.
    EXPECT_FALSE(left->ActiveSelf());
    EXPECT_TRUE(right->ActiveSelf());
    bar->filtersScrollRightArrowButton->button->Press();
    driver->Step(2);
    EXPECT_FLOAT_EQ(row->HorizontalNormalizedPosition(), 1);
    EXPECT_TRUE(left->ActiveSelf());
    EXPECT_FALSE(right->ActiveSelf());
    // The position is set directly, as if the row had been dragged, so the arrows must follow the
    // row itself and not just their own presses.
    row->SetHorizontalNormalizedPosition(0.5f);
    driver->Step(2);
    EXPECT_TRUE(left->ActiveSelf());
    EXPECT_TRUE(right->ActiveSelf());
    bar->filtersScrollLeftArrowButton->button->Press();
    driver->Step(2);
    EXPECT_FLOAT_EQ(row->HorizontalNormalizedPosition(), 0);
    EXPECT_FALSE(left->ActiveSelf());
}

// Using a control for the first time shows one hint, anchored to the button that was used.
TEST_F(HomeFilterBarTest, EachControlShowsItsHintPointingAtIt) {
    Open();
    // Windows already open are closed first, so the hint read below comes from the control.
    windows->CloseAllOpenWindows();
    struct Case {
        const char* id;
        const char* message;
        std::function<void()> use;
        Engine::SceneObject* context;
    };
    // The context pointers are read here, after Open, because the buttons do not exist before. The
    // retailer button also opens its filter window, and as the last case it leaves no control to
    // be used behind it.
    const std::vector<Case> cases = {
        {"PromotionsDaysFilter", "Promotions.DaysFilter", [&] { bar->OnDayButtonClicked(); }, bar->daySearchFilterButton->Object()},
        {"PromotionsSortBySaleFilter", "Promotions.SortBySaleFilter", [&] { bar->OnSortButtonClicked(); },
         bar->sortButton->Object()},
        {"PromotionsResetFilters", "Promotions.ResetFilters", [&] { bar->OnResetButtonClicked(); },
         bar->clearAllFiltersButton->Object()},
        {"PromotionsRetailersFilter", "Promotions.RetailersFilter", [&] { bar->OnRetailerButtonClicked(); },
         bar->retailerSearchFilterButton->Object()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        c.use();
        // The hint must be showing as soon as the control has been used, before a frame passes.
        EXPECT_EQ(windows->ShowingOnboardingId(), c.id);
        const auto& steps = windows->ShowingTutorials();
        ASSERT_EQ(steps.size(), 1u);
        EXPECT_EQ(steps[0].MessageText, c.message);
        EXPECT_EQ(steps[0].ContextObject.Get(), c.context);
        EXPECT_EQ(steps[0].ContextHeightAdjust, 0);
        // Gives the hint 30 frames before the next control is used.
        driver->Step(30);
    }
}

// The reset clears sort and search with one reload, then locks itself for two seconds, so quick
// repeated taps do not reload the list again.
TEST_F(HomeFilterBarTest, ASecondResetWithinTwoSecondsDoesNothing) {
    Open();
    // Sort and text are both set without applying them, so the second page request can only come
    // from the reset.
    Filters().SortBySalePercentage = true;
    home->SearchFilters()->SearchBar()->SetTextWithoutNotify("mlijeko");
    Engine::Button* reset = bar->clearAllFiltersButton->button.Get();
    reset->Press();
    ASSERT_TRUE(WaitForPages(2));
    EXPECT_EQ(Pages().back().Param("sortBySalePercentage"), "False");
    EXPECT_EQ(Pages().back().Param("search"), "");
    EXPECT_EQ(Values("search_filter_reset"), std::vector<std::string>{"click"});
    driver->RunFor(1.5);
    // One attempt goes through the button and one calls the handler directly, so the lock must
    // hold in the handler as well as on the button.
    reset->Press();
    bar->OnResetButtonClicked();
    driver->Step(5);
    EXPECT_EQ(Values("search_filter_reset").size(), 1u);
    EXPECT_EQ(Pages().size(), 2u);
    // 1.5 and 0.6 seconds add up to 2.1, just past the lock.
    driver->RunFor(0.6);
    reset->Press();
    ASSERT_TRUE(WaitForPages(3));
    EXPECT_EQ(Values("search_filter_reset").size(), 2u) << "unlocked after two seconds";
}

// With the distance filter on, the list must not load until a position is known, because a request
// made too early would ask for shops around a place where the user is not.
TEST_F(HomeFilterBarTest, AfterOffAndOnTheListWaitsForTheNewMapAndNeverSendsAZeroPosition) {
    DrivenPosition source;
    // The source is installed before the app starts, so the app does not pick a real one first.
    source.Install();
    *source.position = Engine::GeoCoordinate{45.8131, 15.9775};
    Open();
    bar->OnRadiusButtonClicked();
    ASSERT_TRUE(WaitForPages(2));
    // The position is sent as latitude and longitude with a comma between them and no space.
    EXPECT_EQ(Pages().back().Param("userGeolocation"), "45.8131,15.9775");
    bar->OnRadiusButtonClicked();
    ASSERT_TRUE(WaitForPages(3));
    EXPECT_EQ(Pages().back().Param("userRadiusFilter"), "");
    EXPECT_EQ(Values("search_filter_radius"), (std::vector<std::string>{"enable", "disable"}));

    // On again while the device has no position yet: nothing loads, whatever is applied.
    *source.position = std::nullopt;
    // The button turns active at once although the filter is not ready, so the two states have to
    // be read separately.
    bar->OnRadiusButtonClicked();
    EXPECT_FALSE(bar->IsRangeFilterReady());
    EXPECT_TRUE(bar->userRadiusFilterButton->IsActive());
    // An explicit apply must be held back too, not just the reload caused by the button. Two
    // seconds without a fourth page show that it is.
    Filters().ApplySearchFilters();
    driver->RunFor(2);
    EXPECT_EQ(Pages().size(), 3u);
    *source.position = Engine::GeoCoordinate{45.3271, 14.4422};
    // No control is used after the position arrives: the waiting load starts by itself and uses
    // the new coordinates, not those of the first switch-on.
    ASSERT_TRUE(WaitForPages(4));
    EXPECT_EQ(Pages().back().Param("userGeolocation"), "45.3271,14.4422");
    // Checks the whole history, since a request with an unset position could have been followed by
    // a correct one.
    for (const auto& page : Pages()) EXPECT_NE(page.Param("userGeolocation"), "0,0");
}

// Setting the sort from outside changes the button and the stored value but leaves loading to the
// submit that follows, so sort and search text go out in one request instead of two.
TEST_F(HomeFilterBarTest, SortSetFromOutsideAppliesOnlyWithTheNextSubmit) {
    Open();
    bar->OverrideEnableSort();
    EXPECT_TRUE(bar->sortButton->IsActive());
    driver->Step(10);
    EXPECT_EQ(Pages().size(), 1u) << "nothing applied";
    // The text is submitted through the search bar, and its reload also carries the sort set
    // earlier.
    bar->SearchBar()->OverrideSearchInputFieldSubmit("kruh");
    ASSERT_TRUE(WaitForPages(2));
    // The wait above accepts more than two pages, so extra frames and an exact count rule out a
    // second reload.
    driver->Step(10);
    EXPECT_EQ(Pages().size(), 2u) << "one reload";
    EXPECT_EQ(Pages().back().Param("sortBySalePercentage"), "True");
    EXPECT_EQ(Pages().back().Param("search"), "kruh");
    // Switching off is checked right after the call, on the button and in the stored filter alike.
    bar->OverrideDisableSort();
    EXPECT_FALSE(bar->sortButton->IsActive());
    EXPECT_FALSE(Filters().SortBySalePercentage);
}

}  // namespace
