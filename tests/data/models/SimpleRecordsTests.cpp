/*
 * Checks the small lookup records: how they decode from JSON, what their constructors and entry
 * hooks leave behind, and how a day's short name follows the locale component in the scene. The
 * decode, default and sorting cases are plain tests with no player. The locale case uses the
 * player fixture, because it creates an object, destroys it again and steps the driver in between
 * reads.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "data/models/Assortment.hpp"
#include "data/models/Day.hpp"
#include "data/models/Holiday.hpp"
#include "data/models/ProductCategory.hpp"
#include "engine/json/JsonRecord.hpp"
#include "support/FixedLocale.hpp"
#include "support/PlayerFixture.hpp"

using namespace Orvalis::Database::Models;

TEST(SimpleRecordsTests, HolidayDecodeKeepsDefaultsForAbsentMembers) {
    // Member names match whatever their case, and an explicit null leaves the string empty just as
    // an absent member does.
    auto holidays = Engine::JsonRecord::Decode<std::vector<Holiday>>(
        R"([{"id": 1, "nameHr": "Božić", "NameEn": "Christmas", "date": "2024-12-25T00:00:00"},
            {"Id": 2, "NameHr": null}])");
    ASSERT_TRUE(holidays) << holidays.Error();
    ASSERT_EQ(holidays->size(), 2u);
    EXPECT_EQ((*holidays)[0].NameHr, "Božić");
    EXPECT_EQ((*holidays)[0].Date, Engine::DateTime(2024, 12, 25));
    EXPECT_EQ((*holidays)[1].NameHr, "");
    EXPECT_EQ((*holidays)[1].NameEn, "");
    EXPECT_EQ((*holidays)[1].Date, Engine::DateTime::MinValue());
}

TEST(SimpleRecordsTests, ProductCategoryDecode) {
    auto category = Engine::JsonRecord::Decode<ProductCategory>(R"({"ID": 8, "nameen": "Drinks"})");
    ASSERT_TRUE(category) << category.Error();
    EXPECT_EQ(category->Id, 8);
    EXPECT_EQ(category->NameEn, "Drinks");
    EXPECT_EQ(category->NameHr, "");
    // Text where a number belongs fails the whole decode instead of leaving Id at its default.
    EXPECT_FALSE(Engine::JsonRecord::Decode<ProductCategory>(R"({"Id": "x"})"));
}

TEST(SimpleRecordsTests, EntryDefaultsDoNothing) {
    Holiday holiday;
    holiday.Init();
    auto task = holiday.DownAsync();
    EXPECT_TRUE(task.IsCompleted());
    Assortment assortment(3, "Odjeća", "Clothing");
    EXPECT_EQ(assortment.Id, 3);
    EXPECT_EQ(assortment.NameHr, "Odjeća");
    EXPECT_EQ(assortment.NameEn, "Clothing");
    EXPECT_TRUE(assortment.DownAsync().IsCompleted());
}

using DayLocaleTests = Testing::PlayerFixture;

TEST_F(DayLocaleTests, DayShortNameFollowsLocaleOnEveryRead) {
    Day day(4, Engine::DayOfWeek::Thursday, "Četvrtak", "Čet", "Thursday", "Thu");
    auto* locale = MakeObject("Locale")->AddComponent<Testing::FixedLocale>();
    EXPECT_EQ(day.ShortName(), "Čet");
    locale->english = true;
    EXPECT_EQ(day.ShortName(), "Thu");
    // Without a reader the records speak Croatian.
    Engine::Destroy(locale->Object());
    // The step lets the destruction take effect before the name is read again.
    driver->Step();
    EXPECT_EQ(day.ShortName(), "Čet");
    EXPECT_EQ(day.DayOfWeek(), Engine::DayOfWeek::Thursday);

    Day empty(9);
    EXPECT_EQ(empty.ShortName(), "");
    // An unset weekday reads as Sunday, so it cannot be told from a real Sunday.
    EXPECT_EQ(empty.DayOfWeek(), Engine::DayOfWeek::Sunday);
}

TEST(SimpleRecordsTests, DaysSortInPlaceByWeekday) {
    std::vector<Day> days = {Day(1, Engine::DayOfWeek::Monday, "", "Pon", "", "Mon"),
                             Day(7, Engine::DayOfWeek::Sunday, "", "Ned", "", "Sun")};
    // Sunday compares lower than Monday, so the day with Id 7 moves ahead of the one with Id 1.
    std::sort(days.begin(), days.end(), [](const Day& a, const Day& b) { return a.DayOfWeek() < b.DayOfWeek(); });
    EXPECT_EQ(days[0].ShortNameEn(), "Sun");
    EXPECT_EQ(days[1].ShortNameEn(), "Mon");
}
