// The store details window's hours rows and texts: the open-now marks at named moments, split
// and overnight hours, "Closed" and 24:00, holiday slots on their own dates only (All Saints'
// Day 2026 on a Sunday, Easter Monday 2026, a holiday three weeks ahead), Sunday mode, both
// languages, the links (tapped on and beside them) and the web button.
#include <gtest/gtest.h>

#include "data/analytics/AnalyticsEvent.hpp"
#include "data/models/Holiday.hpp"
#include "data/models/NoImage.hpp"
#include "data/models/RetailerStore.hpp"
#include "data/models/WorkingHoursHolidays.hpp"
#include "engine/core/Service.hpp"
#include "engine/device/ExternalOpener.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/input/InputInjector.hpp"
#include "framework/controls/ButtonControl.hpp"
#include "framework/controls/TextControl.hpp"
#include "framework/controls/ToggleControl.hpp"
#include "modules/working_hours/favorites/WorkingHoursFavoritesManager.hpp"
#include "modules/working_hours/screens/WorkingHoursScreens.hpp"
#include "modules/working_hours/windows/ClickableLink.hpp"
#include "modules/working_hours/windows/StoreHoursText.hpp"
#include "modules/working_hours/windows/WorkingHoursRetailerStoreDetailsWindow.hpp"
#include "support/PlayerFixture.hpp"
#include "tests/shell/app/ShellFixture.hpp"

namespace {

using Orvalis::ApplicationManagement::Locale;
using Orvalis::Database::Models::Holiday;
using Orvalis::Database::Models::RetailerStore;
using Orvalis::Database::Models::WorkingHoursHolidays;
using Orvalis::UI::Windows::StoreHoursText;
using Orvalis::UI::Windows::WorkingHoursRetailerStoreDetailsWindow;

// The result is unwrapped without a check, so callers must pass a date and time that exist. Hour
// and minute default to midnight, the form in which the holidays here are stored.
Engine::DateTime At(int year, int month, int day, int hour = 0, int minute = 0) {
    return *Engine::DateTime::TryCreate(year, month, day, hour, minute);
}

// A holiday calendar the tests fill by hand. It registers itself as the holiday service when it
// wakes, so the row texts find it the same way they would find the real one.
class FakeHolidays : public Engine::Component, public WorkingHoursHolidays {
public:
    std::vector<std::shared_ptr<Holiday>> holidays;
    void Add(Engine::DateTime date, std::string hr, std::string en) {
        auto holiday = std::make_shared<Holiday>();
        holiday->Date = date;
        holiday->NameHr = std::move(hr);
        holiday->NameEn = std::move(en);
        holidays.push_back(holiday);
    }
    // The comparison covers the time of day too, so a caller has to ask with midnight to find a
    // holiday added with At(year, month, day). The first match wins, and an unknown date gives
    // null.
    std::shared_ptr<Holiday> GetHolidayByDate(Engine::DateTime date) const override {
        for (const auto& h : holidays)
            if (h->Date == date) return h;
        return nullptr;
    }
    void Awake() override { Engine::Service<WorkingHoursHolidays>::Provide(this); }
};

// The same hours go on all seven days, so a row's text does not depend on the weekday until a test
// overrides one. The holiday slots stay unset.
RetailerStore Everyday(const std::string& hours) {
    RetailerStore store;
    for (auto* day : {&store.OpenHoursMonday, &store.OpenHoursTuesday, &store.OpenHoursWednesday, &store.OpenHoursThursday,
                      &store.OpenHoursFriday, &store.OpenHoursSaturday, &store.OpenHoursSunday})
        *day = hours;
    return store;
}

// The calendar knows three dates. A store's holiday slot counts only if its date is also in this
// calendar, so tests can move a slot off these dates to make it ordinary.
class StoreDetailsTest : public Testing::PlayerFixture {
protected:
    StoreDetailsTest() {
        holidays = MakeObject("Holidays")->AddComponent<FakeHolidays>();
        holidays->Add(At(2026, 11, 1), "Svi sveti", "All Saints' Day");
        holidays->Add(At(2026, 4, 6), "Uskrsni ponedjeljak", "Easter Monday");
        holidays->Add(At(2026, 6, 22), "Dan antifašističke borbe", "Anti-Fascist Struggle Day");
    }
    FakeHolidays* holidays = nullptr;
};

}  // namespace

TEST_F(StoreDetailsTest, TodaysRowCarriesTheOpenNowMarkAtNamedMoments) {
    // "Currently closed" means a range still begins later that day, "Closed" that the last one has
    // ended. With 08:00-12:00, 16:00-20:00, 13:00 gives the first and 20:30 the second. An end of
    // 23:59 is shown as 24:00. "Closed" with a capital is translated and gets no mark, while
    // "closed" stays as typed and does. Runs of spaces shrink to one.
    struct Case {
        const char* hours;
        int hour, minute;
        Locale locale;
        const char* label;
    } cases[] = {
        // Wednesday 4 November 2026.
        {"08:00-20:00", 21, 0, Locale::EN, "<b>Wed</b>:\t08:00-20:00 <b><color=red>(Closed)</color></b>"},
        {"08:00-20:00", 7, 30, Locale::EN, "<b>Wed</b>:\t08:00-20:00 <b><color=red>(Currently closed)</color></b>"},
        {"08:00-20:00", 12, 0, Locale::HR, "<b>Sri</b>:\t08:00-20:00 <b><color=#32CD32>(Otvoreno)</color></b>"},
        {"08:00-12:00, 16:00-20:00", 10, 0, Locale::EN, "<b>Wed</b>:\t08:00-12:00, 16:00-20:00 <b><color=#32CD32>(Open)</color></b>"},
        {"08:00-12:00, 16:00-20:00", 13, 0, Locale::HR,
         "<b>Sri</b>:\t08:00-12:00, 16:00-20:00 <b><color=red>(Trenutačno zatvoreno)</color></b>"},
        {"08:00-12:00, 16:00-20:00", 20, 30, Locale::EN, "<b>Wed</b>:\t08:00-12:00, 16:00-20:00 <b><color=red>(Closed)</color></b>"},
        {"08:00-23:59", 23, 58, Locale::EN, "<b>Wed</b>:\t08:00-24:00 <b><color=#32CD32>(Open)</color></b>"},
        // Overnight: the range runs into the next day.
        {"22:00-06:00", 23, 0, Locale::EN, "<b>Wed</b>:\t22:00-06:00 <b><color=#32CD32>(Open)</color></b>"},
        {"22:00-06:00", 21, 0, Locale::EN, "<b>Wed</b>:\t22:00-06:00 <b><color=red>(Currently closed)</color></b>"},
        {"Closed", 12, 0, Locale::HR, "<b>Sri</b>:\t<b><color=red>Zatvoreno</color></b>"},
        {"closed", 12, 0, Locale::EN, "<b>Wed</b>:\tclosed <b><color=red>(Closed)</color></b>"},
        {"  09:00 -  17:00 ", 10, 0, Locale::EN, "<b>Wed</b>:\t 09:00 - 17:00 <b><color=#32CD32>(Open)</color></b>"},
        {"", 10, 0, Locale::EN, "<b>Wed</b>:\t"},
    };
    for (const Case& c : cases) {
        RetailerStore store = Everyday(c.hours);
        auto row = StoreHoursText::DayRow(store, At(2026, 11, 4, c.hour, c.minute), 0, true, c.locale);
        EXPECT_EQ(row.label, c.label) << c.hours << " at " << c.hour << ":" << c.minute;
        // The date is a Wednesday outside the calendar, so neither reason for the flag applies.
        EXPECT_FALSE(row.isSundayOrHoliday);
        // Other days carry no mark.
        auto tomorrow = StoreHoursText::DayRow(store, At(2026, 11, 4, c.hour, c.minute), 1, false, c.locale);
        // The open marks of both languages, "(Open)" and "(Otvoreno)", begin with "(O", so one
        // search serves either.
        EXPECT_EQ(tomorrow.label.find("(O"), std::string::npos) << tomorrow.label;
    }
}

TEST_F(StoreDetailsTest, AHolidaySlotTakesOnlyTheRowOfItsOwnDate) {
    RetailerStore store = Everyday("08:00-20:00");
    // With no Sunday hours of its own, whatever the Sunday row shows can come only from the
    // holiday slot.
    store.OpenHoursSunday = "";
    store.Holiday1Date = At(2026, 11, 1);
    store.Holiday1OpenHours = "09:00-13:00";
    store.Holiday2Date = At(2026, 4, 6);
    store.Holiday2OpenHours = "Closed";
    store.Holiday3Date = At(2026, 6, 22);
    store.Holiday3OpenHours = "10:00-14:00";

    // Friday 30 October 2026: the Sunday after is All Saints' Day.
    auto sunday = StoreHoursText::DayRow(store, At(2026, 10, 30, 9), 2, true, Locale::EN);
    // Two days after 30 October is 1 November. The moment asked about is 09:00 while the slot and
    // the calendar hold midnight, so the match works on the date alone. The row is not today's and
    // has no open mark.
    EXPECT_EQ(sunday.label, "<b>Sun</b>:\t09:00-13:00, <b><color=#ccad00>All Saints' Day</color></b>");
    EXPECT_TRUE(sunday.isSundayOrHoliday);
    // Thursday 2 April 2026: Easter Monday is four days on, in Croatian.
    auto easter = StoreHoursText::DayRow(store, At(2026, 4, 2, 9), 4, true, Locale::HR);
    // "Closed" in a holiday slot is translated like a weekday's, and the name follows after a
    // comma in the language asked for.
    EXPECT_EQ(easter.label, "<b>Pon</b>:\t<b><color=red>Zatvoreno</color></b>, <b><color=#ccad00>Uskrsni ponedjeljak</color></b>");
    EXPECT_TRUE(easter.isSundayOrHoliday);
    // Monday 1 June 2026: the holiday on 22 June is three weeks ahead; this Monday keeps its hours.
    auto monday = StoreHoursText::DayRow(store, At(2026, 6, 1, 9), 0, true, Locale::EN);
    // Both 1 June and 22 June are Mondays. A match by weekday would show 10:00-14:00 here,
    // together with the holiday's name.
    EXPECT_EQ(monday.label, "<b>Mon</b>:\t08:00-20:00 <b><color=#32CD32>(Open)</color></b>");
    EXPECT_FALSE(monday.isSundayOrHoliday);
    // A holiday slot the module does not know as a holiday is ordinary hours.
    store.Holiday1Date = At(2026, 11, 8);
    auto plainSunday = StoreHoursText::DayRow(store, At(2026, 11, 6, 9), 2, true, Locale::EN);
    // Two days after 6 November is 8 November, the slot's date, but the calendar has no holiday
    // then. The slot's 09:00-13:00 is passed over and the Sunday's own empty hours are shown. The
    // flag stays true because the day is a Sunday.
    EXPECT_EQ(plainSunday.label, "<b>Sun</b>:\t");
    EXPECT_TRUE(plainSunday.isSundayOrHoliday);
}

TEST_F(StoreDetailsTest, TodayOnAHolidayShowsItsHoursMarkAndNameInBothLanguages) {
    RetailerStore store = Everyday("08:00-20:00");
    // Sunday is closed while the slot for 1 November is 09:00-13:00, so the label tells which of
    // the two was used.
    store.OpenHoursSunday = "Closed";
    store.Holiday1Date = At(2026, 11, 1);
    store.Holiday1OpenHours = "09:00-13:00";
    store.Holiday2Date = At(2026, 4, 6);
    store.Holiday2OpenHours = "Closed";
    store.Holiday3Date = At(2026, 6, 22);
    store.Holiday3OpenHours = "08:00-12:00, 22:00-02:00";
    // Both prefixes end at the opening bracket, so each case adds just the word in its own
    // language.
    const char* green = "<b><color=#32CD32>(";
    const char* red = "<b><color=red>(";
    // The row's date is now plus daysToAdd: 2 November and 6 days give Sunday 8 November, 16 June
    // and 6 days give the holiday on 22 June. That last row shows the hours and the name but no
    // mark, since a mark belongs to today.
    struct Case {
        Engine::DateTime now;
        int daysToAdd;
        Locale locale;
        std::string label;
        bool sundayOrHoliday;
    } cases[] = {
        // All Saints' Day 2026 is a Sunday: the holiday's hours win over the Sunday's.
        {At(2026, 11, 1, 10), 0, Locale::EN, std::string("<b>Sun</b>:\t09:00-13:00 ") + green + "Open)</color></b>, <b><color=#ccad00>All Saints' Day</color></b>", true},
        {At(2026, 11, 1, 10), 0, Locale::HR, std::string("<b>Ned</b>:\t09:00-13:00 ") + green + "Otvoreno)</color></b>, <b><color=#ccad00>Svi sveti</color></b>", true},
        {At(2026, 11, 1, 14), 0, Locale::EN, std::string("<b>Sun</b>:\t09:00-13:00 ") + red + "Closed)</color></b>, <b><color=#ccad00>All Saints' Day</color></b>", true},
        // A week later the same weekday is an ordinary Sunday again.
        {At(2026, 11, 2, 10), 6, Locale::HR, "<b>Ned</b>:\t<b><color=red>Zatvoreno</color></b>", true},
        // Easter Monday 2026, closed, on its own date only.
        {At(2026, 4, 6, 12), 0, Locale::EN, "<b>Mon</b>:\t<b><color=red>Closed</color></b>, <b><color=#ccad00>Easter Monday</color></b>", true},
        {At(2026, 4, 6, 12), 0, Locale::HR, "<b>Pon</b>:\t<b><color=red>Zatvoreno</color></b>, <b><color=#ccad00>Uskrsni ponedjeljak</color></b>", true},
        {At(2026, 4, 13, 12), 0, Locale::EN, std::string("<b>Mon</b>:\t08:00-20:00 ") + green + "Open)</color></b>", false},
        // A holiday three weeks ahead waits for its own date; then split hours, the second overnight.
        {At(2026, 6, 1, 9), 0, Locale::HR, std::string("<b>Pon</b>:\t08:00-20:00 ") + green + "Otvoreno)</color></b>", false},
        {At(2026, 6, 22, 13), 0, Locale::HR, std::string("<b>Pon</b>:\t08:00-12:00, 22:00-02:00 ") + red + "Trenutačno zatvoreno)</color></b>, <b><color=#ccad00>Dan antifašističke borbe</color></b>", true},
        {At(2026, 6, 22, 23, 30), 0, Locale::EN, std::string("<b>Mon</b>:\t08:00-12:00, 22:00-02:00 ") + green + "Open)</color></b>, <b><color=#ccad00>Anti-Fascist Struggle Day</color></b>", true},
        {At(2026, 6, 16, 9), 6, Locale::EN, "<b>Mon</b>:\t08:00-12:00, 22:00-02:00, <b><color=#ccad00>Anti-Fascist Struggle Day</color></b>", true},
    };
    // On 22 June, 13:00 falls between 12:00 and 22:00, so the store is closed for now; 23:30 lies
    // in 22:00-02:00, which runs past midnight, so it is open. On 1 November, 14:00 comes after
    // the only range, which gives the final "Closed".
    for (const Case& c : cases) {
        auto row = StoreHoursText::DayRow(store, c.now, c.daysToAdd, true, c.locale);
        // Labels and moments repeat across the cases, so the message names both the moment and the
        // offset.
        EXPECT_EQ(row.label, c.label) << c.now.ToString() << " +" << c.daysToAdd;
        EXPECT_EQ(row.isSundayOrHoliday, c.sundayOrHoliday) << c.now.ToString() << " +" << c.daysToAdd;
    }
}

TEST_F(StoreDetailsTest, SundayModeListsOnlySundayAndHolidayRows) {
    RetailerStore store = Everyday("08:00-20:00");
    store.Address = "Ilica 1";
    store.ZipCode = "10000";
    store.City = "Zagreb";
    store.OpenHoursSunday = "Closed";
    store.Holiday2Date = At(2026, 4, 6);
    store.Holiday2OpenHours = "09:00-13:00";
    // Thursday 2 April 2026 in Croatian (no localisation controller: Croatian).
    std::string sunday = WorkingHoursRetailerStoreDetailsWindow::DetailsText(store, true, At(2026, 4, 2, 9));
    // The seven days from Thursday 2 April end on Wednesday the 8th. Among them just Sunday the
    // 5th and Easter Monday the 6th qualify, and they keep their order. The full text writes the
    // dash with spaces, unlike a single row. Nothing follows the last label because the store has
    // no update time.
    EXPECT_EQ(sunday,
              "<b>Adresa:</b>\nIlica 1, 10000 Zagreb\n\n<b>Radno vrijeme nedjeljom i praznikom:</b>\n"
              "<b>Ned</b>:\t<b><color=red>Zatvoreno</color></b>\n"
              "<b>Pon</b>:\t09:00 - 13:00, <b><color=#ccad00>Uskrsni ponedjeljak</color></b>\n"
              "\n\nOsvježeno: ");
    // The normal list starts with today, Thursday, and not with Monday. At 09:00 its row carries
    // the open mark, and Friday follows without one.
    std::string normal = WorkingHoursRetailerStoreDetailsWindow::DetailsText(store, false, At(2026, 4, 2, 9));
    EXPECT_NE(normal.find("\n\n<b>Radno vrijeme:</b>\n<b>Čet</b>:\t08:00 - 20:00 <b><color=#32CD32>(Otvoreno)</color></b>\n<b>Pet</b>"),
              std::string::npos)
        << normal;
    // In Sunday mode a break follows each row, so three breaks stand before the last label. Here
    // the seventh row ends without one, which leaves two.
    EXPECT_EQ(normal.find("\n\n\nOsvježeno"), std::string::npos) << "no trailing break after the seventh row";
}

TEST_F(StoreDetailsTest, LinksAndTheWebButtonTakeOnlyWhatTheyCanOpen) {
    auto* link = MakeObject("Link")->AddComponent<ClickableLink>();
    link->type = ClickableLink::LinkType::Phone;
    link->SetData("01 234", "  01 234 ");
    // The second argument is the one kept as data, trimmed at both ends; the space inside the
    // number stays.
    EXPECT_EQ(link->Data(), "01 234");
    // The number passed in picks the kind of address, whatever the link's own type is. 2 dials and
    // leaves the space as it is, 1 searches the map and escapes it as %20, and an unknown number
    // such as 7 gives an empty address.
    EXPECT_EQ(link->TargetAddress(2), "tel://01 234");
    EXPECT_EQ(link->TargetAddress(1), "https://www.google.com/maps/search/?api=1&query=01%20234");
    EXPECT_EQ(link->TargetAddress(7), "");
    // Blank data gives no address even though the link has a text to show.
    link->SetData("shown", "   ");
    EXPECT_EQ(link->TargetAddress(2), "");

    struct Case {
        const char* url;
        bool web;
    } cases[] = {{"https://kvart.example/store/7", true}, {"http://kvart.example", true}, {"  https://x.example  ", true},
                 {"ftp://kvart.example", false},        {"/store/7", false},            {"kvart.example", false},
                 {"https://", false},                   {"javascript:alert(1)", false}, {"", false}};
    for (const Case& c : cases) EXPECT_EQ(WorkingHoursRetailerStoreDetailsWindow::IsWebAddress(c.url), c.web) << c.url;
}

namespace {

using Orvalis::WorkingHours::WorkingHoursFavoritesManager;

// Unlike the fixture above, this one brings up the app's windows, but each test calls StartApp
// itself. Names of logged events are collected from construction on, so a test clears them before
// counting.
class StoreDetailsWindowTest : public ShellTesting::ShellFixture {
protected:
    StoreDetailsWindowTest() {
        Orvalis::Database::Models::NoImage::Register();
        showPrivacyPolicy = false;
        Orvalis::WorkingHours::RegisterWorkingHoursScreens();
        favorites = MakeObject("Favorites")->AddComponent<WorkingHoursFavoritesManager>();
        favorites->Initialize();
        Orvalis::EventLogging::AnalyticsEvent::OnLogged().Subscribe(
            [this](const Orvalis::EventLogging::AnalyticsEventRecord& record) { events.push_back(record.eventName); });
    }
    // Every call makes a new store, which a test can change freely. Its handle is the key the
    // favourites use, and it has neither a web page nor a country code until a test sets one.
    std::shared_ptr<RetailerStore> Store() {
        auto store = std::make_shared<RetailerStore>(Everyday("08:00-20:00"));
        store->Handle = "kv-70";
        store->Name = " Kvart Centar ";
        store->Address = "Ilica 1";
        store->City = "Zagreb";
        store->ZipCode = "10000";
        store->Phone = "01 234 567";
        return store;
    }
    WorkingHoursFavoritesManager* favorites = nullptr;
    std::vector<std::string> events;
};

}  // namespace

TEST_F(StoreDetailsWindowTest, OpeningShowsTheStoreAndOnlyTheToggleChangesFavourites) {
    StartApp();
    driver->Step();
    auto* window = windows->GetWindow<WorkingHoursRetailerStoreDetailsWindow>();
    ASSERT_NE(window, nullptr);
    auto store = Store();
    // The store is a favourite before the window opens, so the toggle must come up on. The log is
    // cleared afterwards to leave just what opening adds.
    favorites->AddRetailerStoreToFavorite("kv-70");
    events.clear();
    window->Open(store, false, true);
    driver->Step(2);
    EXPECT_TRUE(window->favoritesToggle->IsOn());
    // The window sets the toggle while opening. A single "store_window" shows that this is not
    // taken as the user's choice, and nothing is logged for the favourites.
    EXPECT_EQ(events, (std::vector<std::string>{"store_window"}));
    EXPECT_NE(window->detailsText->Text().find("<b>Adresa:</b>\nIlica 1, 10000 Zagreb"), std::string::npos);
    // The map search puts the city before the postcode, the reverse of the text shown, and ends in
    // "HR" although this store was given no country code.
    EXPECT_EQ(window->nameLink->Data(), "Ilica 1, Zagreb 10000, HR");
    EXPECT_EQ(window->phoneLink->TargetAddress(2), "tel://01 234 567");
    EXPECT_FALSE(window->gotoProductUrlButton->Object()->ActiveSelf()) << "no web page";

    // Once the window is open, switching the toggle goes through to the manager and is logged.
    window->favoritesToggle->SetIsOn(false);
    EXPECT_FALSE(favorites->ContainsRetailerStore("kv-70"));
    EXPECT_EQ(events.back(), "store_unfavorited");

    store->WebPageUrl = "ftp://kvart.example";
    // The second argument selects Sunday mode, which logs under its own event name. The address is
    // set but is not a web page, so the button stays hidden.
    window->Open(store, true, true);
    EXPECT_FALSE(window->gotoProductUrlButton->Object()->ActiveSelf());
    EXPECT_EQ(events.back(), "store_window_sunday_or_holidays_only");
    store->WebPageUrl = "https://kvart.example/kv-70";
    window->Open(store, false, true);
    EXPECT_TRUE(window->gotoProductUrlButton->Object()->ActiveSelf());

    // Opening without a store clears the details left by the one before.
    window->Open(nullptr, false, true);
    EXPECT_EQ(window->detailsText->Text(), "");
    EXPECT_EQ(events.back(), "store_window") << "an empty window logs nothing";
}

TEST_F(StoreDetailsWindowTest, TappingTheNameSearchesTheMapTheNumberDialsAndBesideThemNothing) {
    std::vector<std::string> opened;
    // The opener's settings are shared by the process, so they are restored at the end. The
    // launcher keeps the address in a list, and the order of taps can be checked from it.
    Engine::ExternalOpener::SetDisplay(true);
    Engine::ExternalOpener::SetLauncher([&](const std::vector<std::string>& argv) {
        opened.push_back(argv.back());
        return true;
    });
    StartApp();
    driver->Step();
    auto* window = windows->GetWindow<WorkingHoursRetailerStoreDetailsWindow>();
    ASSERT_NE(window, nullptr);
    auto store = Store();
    store->CountryCode = "HR";
    window->Open(store, false, true);
    // The steps let the opening animation end, so the points worked out below are where the links
    // finally are.
    driver->Step(60);
    Engine::InputInjector input(*driver);
    // Gives the screen point in the middle of a link's first rectangle. Those rectangles are
    // relative to the position of the text, so the two are added. If no link was laid out the
    // point is off the screen, and the tap then hits nothing.
    auto linkPoint = [](ClickableLink* link) {
        auto links = link->text->Links();
        EXPECT_EQ(links.size(), 1u);
        if (links.empty() || links[0].rects.empty()) return Engine::Vector2{-1, -1};
        Engine::Vector3 centre = link->text->GetRectTransform()->Position();
        Engine::Rect area = links[0].rects[0];
        return Engine::Vector2{centre.x + area.Center().x, centre.y + area.Center().y};
    };
    input.Tap(linkPoint(window->nameLink.Get()));
    input.Tap(linkPoint(window->phoneLink.Get()));
    Engine::Rect phone = window->phoneLink->text->GetRectTransform()->GetRect();
    Engine::Vector3 phoneCentre = window->phoneLink->text->GetRectTransform()->Position();
    // Five units inside the right edge is still on the text's own area but past the end of the
    // number. The tap reaches the text without touching the link, so it must open nothing.
    input.Tap({phoneCentre.x + phone.XMax() - 5, phoneCentre.y});
    // Two addresses for three taps, in the order tapped. The search escapes spaces and commas, the
    // number is dialled with its spaces.
    EXPECT_EQ(opened, (std::vector<std::string>{"https://www.google.com/maps/search/?api=1&query=Ilica%201%2C%20Zagreb%2010000%2C%20HR",
                                                "tel://01 234 567"}));
    Engine::ExternalOpener::SetLauncher(nullptr);
    Engine::ExternalOpener::SetDisplay(std::nullopt);
}
