/*
 * Checks when a store counts as open, how holiday slots and malformed hours change that, and how a
 * store reads its location, address and linked data. The opening tests pass both the day asked
 * about and the current time, so their results do not depend on the clock. Tests that need linked
 * data add a component which provides itself as a service when it awakes. That has to happen
 * before the store is asked, because the store looks the service up at the call. The remaining
 * tests run without such a service and so also cover its absence.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/models/Holiday.hpp"
#include "data/models/OpenHours.hpp"
#include "data/models/PromotionsStartUpData.hpp"
#include "data/models/RetailerStore.hpp"
#include "data/models/WorkingHoursHolidays.hpp"
#include "engine/json/JsonRecord.hpp"
#include "support/PlayerFixture.hpp"

using Engine::DateTime;
using Orvalis::Database::Models::Holiday;
using Orvalis::Database::Models::OpenHours;
using Orvalis::Database::Models::RetailerStore;
using Orvalis::Database::Models::WorkingHoursHolidays;

namespace {

// Weekday hours 07:00-21:00 unless a case sets others.
RetailerStore Store() {
    RetailerStore store;
    // Sunday is left out on purpose of this list and keeps its default. The opening table sets it
    // for each case.
    for (std::string* day : {&store.OpenHoursMonday, &store.OpenHoursTuesday, &store.OpenHoursWednesday,
                             &store.OpenHoursThursday, &store.OpenHoursFriday, &store.OpenHoursSaturday})
        *day = "07:00-21:00";
    return store;
}

// The year is fixed because the tables rely on its weekdays: in 2026, 1 November and 29 March are
// Sundays, and 2 November and 6 April are Mondays.
DateTime At(int month, int day, int hour = 0, int minute = 0) { return DateTime(2026, month, day, hour, minute); }

}  // namespace

// A day stays open until its latest range ends, counted in minutes from that day's midnight, and
// the end itself is already closed. For 22:00-02:00 on 2 November the end is minute 1560. 01:30 on
// the 3rd is minute 1530 and open, 02:00 is 1560 and closed. Times before opening and between two
// ranges count as open too, since only the end is still ahead.
TEST(RetailerStoreTests, OpenRuleTable) {
    struct Case {
        const char* what;
        const char* sunday;
        const char* monday;  // null: the default
        // The day whose hours are asked about. One row gives it a time of 09:00 and must still
        // find that Sunday's hours.
        DateTime date;
        DateTime now;
        bool open;
    };
    // In "one malformed range of two" the last range has the letter O in place of a zero. 08:00
    // lies inside the good first range, yet the answer is false, so one bad range closes the whole
    // day. The en dash literal is split in two because a hex escape would otherwise take the
    // digits after it as its own.
    const Case cases[] = {
        // Sunday 1 November: from Thursday, at any time of that day; on the day until the close.
        {"coming Sunday from Thursday morning", "08:00-13:00", nullptr, At(11, 1), At(10, 29, 6, 0), true},
        {"coming Sunday from Thursday night", "08:00-13:00", nullptr, At(11, 1), At(10, 29, 23, 59), true},
        {"on the Sunday at 12:59", "08:00-13:00", nullptr, At(11, 1, 9), At(11, 1, 12, 59), true},
        {"on the Sunday at 13:00", "08:00-13:00", nullptr, At(11, 1), At(11, 1, 13, 0), false},
        {"before opening on the Sunday", "08:00-13:00", nullptr, At(11, 1), At(11, 1, 7, 0), true},
        {"a Sunday already gone", "08:00-13:00", nullptr, At(11, 1), At(11, 2, 7, 0), false},
        // Sunday 29 March, the change to summer time: wall-clock hours as on any day.
        {"summer time Sunday at 12:59", "08:00-13:00", nullptr, At(3, 29), At(3, 29, 12, 59), true},
        {"summer time Sunday at 13:00", "08:00-13:00", nullptr, At(3, 29), At(3, 29, 13, 0), false},
        // Split hours, the backend's usual form: open until the last range ends.
        {"split hours between the ranges", "", "08:00-12:00, 16:00-20:00", At(11, 2), At(11, 2, 13, 0), true},
        {"split hours at 19:00", "", "08:00-12:00, 16:00-20:00", At(11, 2), At(11, 2, 19, 0), true},
        {"split hours at 20:00", "", "08:00-12:00, 16:00-20:00", At(11, 2), At(11, 2, 20, 0), false},
        {"split hours on a coming Sunday", "08:00-12:00, 16:00-20:00", nullptr, At(11, 1), At(10, 30, 21, 0), true},
        {"a later range closing at 23:00", "", "08:00-20:00, 21:00-23:00", At(11, 2), At(11, 2, 22, 0), true},
        // Overnight hours run into the next day.
        {"overnight at 23:00", "", "22:00-02:00", At(11, 2), At(11, 2, 23, 0), true},
        {"overnight after midnight", "", "22:00-02:00", At(11, 2), At(11, 3, 1, 30), true},
        {"overnight after its close", "", "22:00-02:00", At(11, 2), At(11, 3, 2, 0), false},
        {"all day at 23:59", "", "00:00-24:00", At(11, 2), At(11, 2, 23, 59), true},
        {"all day at the next midnight", "", "00:00-24:00", At(11, 2), At(11, 3, 0, 0), false},
        {"blanks around the numbers", "", " 08 : 00 - 20 : 00 ", At(11, 2), At(11, 2, 19, 0), true},
        {"an en dash", "", "08:00\xE2\x80\x93" "20:00", At(11, 2), At(11, 2, 19, 0), true},
        // Malformed texts: never open, never a failure.
        {"minutes past the day's end", "", "07:00-24:30", At(11, 2), At(11, 2, 8, 0), false},
        {"an empty minute", "", "08:00-20:", At(11, 2), At(11, 2, 8, 0), false},
        {"hours without minutes", "", "8-20", At(11, 2), At(11, 2, 8, 0), false},
        {"one malformed range of two", "", "08:00-12:00, 16:00-2O:00", At(11, 2), At(11, 2, 8, 0), false},
        {"a signed hour", "", "-8:00-20:00", At(11, 2), At(11, 2, 8, 0), false},
        {"opening at 24:00", "", "24:00-02:00", At(11, 2), At(11, 2, 8, 0), false},
        {"three times in one range", "", "08:00-12:00-16:00", At(11, 2), At(11, 2, 8, 0), false},
        {"CLOSED", "", "CLOSED", At(11, 2), At(11, 2, 8, 0), false},
        {"closed", "", "closed", At(11, 2), At(11, 2, 8, 0), false},
        {"blank", "", "   ", At(11, 2), At(11, 2, 8, 0), false},
        {"empty", "", "", At(11, 2), At(11, 2, 8, 0), false},
    };
    for (const Case& c : cases) {
        // A new store for each case keeps the hours of one row from leaking into the next.
        RetailerStore store = Store();
        store.OpenHoursSunday = c.sunday;
        // The check is for null and not for an empty string, because empty hours are a case of
        // their own and have to replace the default.
        if (c.monday) store.OpenHoursMonday = c.monday;
        EXPECT_EQ(store.IsOpenAtSpecificDate(c.date, c.now), c.open) << c.what;
    }
}

// Several rows ask at 14:00, when the weekday hours would still say open. A false answer there
// proves that the slot's hours were used instead of being added to the weekday's.
TEST(RetailerStoreTests, HolidaySlotsReplaceTheWeekdayHours) {
    // Easter Monday 6 April: the weekday says 07:00-21:00.
    struct Case {
        const char* what;
        const char* slot1;
        const char* slot2;
        // Only the first slot's date varies. One row adds a time of 10:00, which must not stop the
        // slot from matching the day.
        DateTime slot1Date;
        DateTime now;
        bool open;
    };
    const Case cases[] = {
        {"slot 1 hours", "08:00-13:00", "", At(4, 6), At(4, 6, 14, 0), false},
        {"slot 1 hours before their end", "08:00-13:00", "", At(4, 6), At(4, 6, 12, 0), true},
        {"slot 1 dated with a time of day", "08:00-13:00", "", At(4, 6, 10), At(4, 6, 14, 0), false},
        {"slot 1 closed", "Closed", "", At(4, 6), At(4, 6, 8, 0), false},
        {"slot 2 over a blank slot 1", "  ", "09:00-14:00", At(4, 6), At(4, 6, 14, 0), false},
        {"slot 2 over a blank slot 1, open", "", "09:00-14:00", At(4, 6), At(4, 6, 13, 0), true},
        {"slot on another day", "08:00-13:00", "", At(4, 7), At(4, 6, 14, 0), true},
    };
    for (const Case& c : cases) {
        RetailerStore store = Store();
        store.Holiday1Date = c.slot1Date;
        store.Holiday1OpenHours = c.slot1;
        // The second slot is dated 6 April in every row. When its hours are blank it has to be
        // passed over, as in "slot on another day": the first slot is for the 7th, the second is
        // blank, and the weekday hours decide.
        store.Holiday2Date = At(4, 6);
        store.Holiday2OpenHours = c.slot2;
        EXPECT_EQ(store.IsOpenAtSpecificDate(At(4, 6), c.now), c.open) << c.what;
    }
}

TEST(RetailerStoreTests, HoursParserTellsWhichRangesAreWellFormed) {
    // Splitting at the commas gives five pieces, two of them blank. Blank pieces are dropped,
    // which leaves three ranges, and the malformed "8-20" is kept so that it can be reported.
    OpenHours hours = OpenHours::Parse("08:00-12:00, 8-20,, 22:00 \xE2\x80\x93 02:00 ,");
    ASSERT_EQ(hours.ranges.size(), 3u);
    EXPECT_TRUE(hours.ranges[0].wellFormed);
    EXPECT_EQ(hours.ranges[0].startMinute, 8 * 60);
    EXPECT_EQ(hours.ranges[0].endMinute, 12 * 60);
    EXPECT_FALSE(hours.ranges[1].wellFormed);
    // The text of a malformed range is kept without the blank that stood before it.
    EXPECT_EQ(hours.ranges[1].text, "8-20");
    EXPECT_TRUE(hours.ranges[2].wellFormed);
    // An end earlier than its start belongs to the next day and gets 24 hours added: 02:00 becomes
    // 2 + 24 = 26 hours, or 1560 minutes. That keeps it comparable with the ends of other ranges.
    EXPECT_EQ(hours.ranges[2].endMinute, 26 * 60);  // into the next day
    EXPECT_FALSE(hours.AllWellFormed());
    EXPECT_EQ(hours.LatestEndMinute(), 26 * 60);
    // No ranges at all does not count as well formed, although no range is bad. A blank text could
    // otherwise pass as valid hours.
    EXPECT_FALSE(OpenHours::Parse("").AllWellFormed());
    // The flag allows 24:00, which makes sense as an end but not as a start. This agrees with the
    // "opening at 24:00" row of the opening table. A time that cannot be read gives -1, which no
    // valid minute count can equal.
    EXPECT_EQ(OpenHours::ParseTime("24:00", true), 24 * 60);
    EXPECT_EQ(OpenHours::ParseTime("24:00", false), -1);
    EXPECT_EQ(OpenHours::ParseTime("23:60", true), -1);
    EXPECT_EQ(OpenHours::ParseTime("1:2:3", true), -1);
}

TEST(RetailerStoreTests, DecodesAndReadsItsLocation) {
    auto decoded = Engine::JsonRecord::Decode<RetailerStore>(
        R"({"id": 5, "handle": "k-5", "geolocation": "45.8150, 15.9819", "Holiday1Date": "2026-04-06T00:00:00",
            "OpenHoursSunday": "Closed", "phone": "01 234"})");
    ASSERT_TRUE(decoded) << decoded.Error();
    RetailerStore store = decoded.Value();
    // The JSON has no country, so this is the record's default.
    EXPECT_EQ(store.CountryCode, "HR");
    EXPECT_EQ(store.Holiday1Date, std::optional<DateTime>(At(4, 6)));
    EXPECT_FALSE(store.Holiday2Date.has_value());
    store.Init_FromSearch(nullptr, nullptr);
    // The text gives latitude first, but the vector holds longitude in x and latitude in y.
    // "45.8150, 15.9819" therefore puts the second number in x.
    EXPECT_FLOAT_EQ(store.GeolocationVector.x, 15.9819f);
    EXPECT_FLOAT_EQ(store.GeolocationVector.y, 45.8150f);

    // Signed, comma-decimal, unspaced or three-part texts leave the position as it was.
    for (const char* text : {"45.8150,15.9819", "-45.0, 15.0", "45,8150, 15,9819", "45.1, 15.2, 3", "45..1, 15",
                             "45.1 , 15.2", "", "  "}) {
        RetailerStore other;
        other.Geolocation = text;
        other.Init_FromSearch(nullptr, nullptr);
        // The vector starts at (0, 0), so an unchanged value shows that the text was refused as a
        // whole and not read halfway. Even "45.1 , 15.2" is refused for the blank before its
        // comma.
        EXPECT_EQ(other.GeolocationVector, Engine::Vector2(0, 0)) << text;
    }
}

TEST(RetailerStoreTests, ZipCodeAndCityTable) {
    struct Case {
        const char* zip;
        const char* city;
        const char* expected;
    } const cases[] = {{"10000", "Zagreb", "10000 Zagreb"}, {"10000", " ", "10000"}, {"", "Split", "Split"}, {" ", "", ""}};
    for (const Case& c : cases) {
        RetailerStore store;
        store.ZipCode = c.zip;
        store.City = c.city;
        EXPECT_EQ(store.GetZipCodeAndCity(), c.expected) << c.zip << "|" << c.city;
    }
}

namespace {

class FakeHolidays : public Engine::Component, public WorkingHoursHolidays {
public:
    std::vector<std::shared_ptr<Holiday>> holidays;
    // Dates are compared with their time of day. A caller that passes 08:00 on a listed day gets
    // null, which is what the "another time of day" row of the holiday table expects.
    std::shared_ptr<Holiday> GetHolidayByDate(DateTime date) const override {
        for (const auto& holiday : holidays)
            if (holiday->Date == date) return holiday;
        return nullptr;
    }
    // Registering here makes the data available as soon as the component awakes, so the tests do
    // not provide it themselves.
    void Awake() override { Engine::Service<WorkingHoursHolidays>::Provide(this); }
};

using RetailerStoreHolidayTests = Testing::PlayerFixture;

}  // namespace

TEST_F(RetailerStoreHolidayTests, HasHolidayTable) {
    auto easter = std::make_shared<Holiday>();
    easter->Date = At(4, 6);
    easter->NameEn = "Easter Monday";
    // The afternoon time matters: a holiday dated midnight today is already 15 and a half hours
    // past, yet it must still be found. The comparison has to be by day.
    const DateTime today = At(4, 2, 15, 30);

    struct Case {
        const char* what;
        std::optional<DateTime> date;
        const char* hours;
        bool found;
    } const cases[] = {
        {"in four days, in the list", At(4, 6), "08:00-13:00", true},
        {"in the list at another time of day", At(4, 6, 8), "08:00-13:00", false},
        {"yesterday", At(4, 1), "08:00-13:00", false},
        {"today, before the time given", At(4, 2), "08:00-13:00", true},
        {"blank hours", At(4, 6), " ", false},
        {"no date", std::nullopt, "08:00-13:00", false},
    };

    {
        auto* owner = MakeObject("WorkingHoursModule");
        FakeHolidays& data = *owner->AddComponent<FakeHolidays>();
        data.holidays = {easter};
        // The "today" row needs an entry for 2 April in the list, or it would fail for want of
        // data and say nothing about the date rule.
        auto today2 = std::make_shared<Holiday>();
        today2->Date = At(4, 2);
        data.holidays.push_back(today2);
        for (const Case& c : cases) {
            RetailerStore store;
            store.Holiday1Date = c.date;
            store.Holiday1OpenHours = c.hours;
            // The first and third slots are filled alike and the second is left empty. A method
            // that read its neighbour's slot would find a holiday where none is expected.
            store.Holiday3Date = c.date;
            store.Holiday3OpenHours = c.hours;
            std::shared_ptr<Holiday> first, third;
            EXPECT_EQ(store.HasHoliday1(today, first), c.found) << c.what;
            EXPECT_EQ(store.HasHoliday3(today, third), c.found) << c.what;
            EXPECT_EQ(first != nullptr, c.found) << c.what;
            // It starts out non-null to show that a failed lookup clears the output and does not
            // leave an earlier holiday in it.
            std::shared_ptr<Holiday> second = easter;
            EXPECT_FALSE(store.HasHoliday2(today, second)) << c.what;
            EXPECT_EQ(second, nullptr) << c.what;
        }
        RetailerStore store;
        store.Holiday1Date = At(4, 6);
        store.Holiday1OpenHours = "08:00-13:00";
        std::shared_ptr<Holiday> found;
        ASSERT_TRUE(store.HasHoliday1(today, found));
        // The very object from the list is handed out, not a copy.
        EXPECT_EQ(found, easter);
        // Destroying the owner takes the service away for the checks after this block. The data
        // reference is dead from here on.
        Engine::DestroyImmediate(owner);
    }
    // Without working-hours data (its owner has gone) nothing is found and nothing fails.
    RetailerStore store;
    store.Holiday1Date = At(4, 6);
    store.Holiday1OpenHours = "08:00-13:00";
    std::shared_ptr<Holiday> found = easter;
    EXPECT_FALSE(store.HasHoliday1(today, found));
    EXPECT_EQ(found, nullptr);
}

// With no promotions service Init cannot bind a retailer, but it must still read the location.
// Missing data may not end Init early.
TEST(RetailerStoreTests, InitWithoutPromotionsDataLeavesRetailerEmpty) {
    RetailerStore store;
    store.RetailerId = 3;
    store.Geolocation = "45.1, 16.2";
    store.Init();
    EXPECT_FALSE(store.Retailer);
    EXPECT_FLOAT_EQ(store.GeolocationVector.x, 16.2f);
}

namespace {

class FakePromotionsData : public Engine::Component, public Orvalis::Database::Models::PromotionsStartUpData {
public:
    Retailers retailers;
    const Retailers* StartUpRetailers() const override { return &retailers; }
    // No category list is offered here, which a store's Init has to get along with.
    const ProductCategories* StartUpProductCategories() const override { return nullptr; }
    void Awake() override { Engine::Service<PromotionsStartUpData>::Provide(this); }
};

using RetailerStoreDataTests = Testing::PlayerFixture;

}  // namespace

TEST_F(RetailerStoreDataTests, InitTakesTheRetailerOfThePromotionsData) {
    using Orvalis::Database::Models::Retailer;
    RetailerStore store;
    store.RetailerId = 3;
    // The store exists before the data does. That works because Init, not the constructor, looks
    // for the service.
    auto* data = MakeObject("PromotionsModule")->AddComponent<FakePromotionsData>();
    // Id 3 stands at indexes 1 and 2, and the first of them has to win.
    for (int id : {2, 3, 3}) {
        data->retailers.push_back(std::make_shared<Retailer>());
        data->retailers.back()->Id = id;
    }
    store.Init();
    EXPECT_EQ(store.Retailer.Get(), data->retailers[1].get());  // the first with that id
    // Calling Init again with an id that is not in the list must drop the retailer bound before.
    store.RetailerId = 9;
    store.Init();
    EXPECT_FALSE(store.Retailer);
}
