/*
 * Checks how dates become file names and shown text, how stored dates are read back, and how a
 * date steps forward to a weekday. The tests call static functions on fixed dates and share no
 * state, so they can run in any order. Formatting and parsing are tied together by one round trip
 * through DATE_FORMAT.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "framework/utilities/DateTimeUtility.hpp"

using Engine::DateTime;
using Engine::DayOfWeek;
using Orvalis::Utility::DateTimeUtility;

TEST(DateTimeUtilityTests, FormatsTable) {
    // 2024-03-05 was a Tuesday; 7 ms 890 ticks of fraction after 08:04:09.
    DateTime t = DateTime(2024, 3, 5, 8, 4, 9).AddTicks(78'900);
    // A tick is 100 ns, so 78'900 ticks are 0.00789 s. The four digits of fraction are cut, not
    // rounded: 0078, where rounding would give 0079.
    EXPECT_EQ(DateTimeUtility::GetSortableFileNameString(t), "2024-03-05-08-04-09-0078");
    EXPECT_EQ(DateTimeUtility::GetUserFriendlyFileName(t), "05.03.2024.");
    EXPECT_EQ(DateTimeUtility::GetUserFriendlyFileNameWithTime(t), "05.03.2024. 08:04");
    EXPECT_EQ(DateTimeUtility::GetUserFriendlyFileNameWithTime(DateTime(2023, 12, 31, 23, 59, 0)), "31.12.2023. 23:59");
    EXPECT_EQ(DateTimeUtility::GetUserFriendlyFileNameWithTime(std::nullopt), "");
}

TEST(DateTimeUtilityTests, ParseReadsExactStoredForm) {
    auto parsed = DateTimeUtility::Parse("29.02.2024");
    ASSERT_TRUE(parsed.has_value());
    EXPECT_EQ(*parsed, DateTime(2024, 2, 29));
    // Writing with DATE_FORMAT and parsing again must agree, so the format and the parser can only
    // change together.
    EXPECT_EQ(DateTimeUtility::Parse(DateTime(2031, 7, 1).ToString(DateTimeUtility::DATE_FORMAT)), DateTime(2031, 7, 1));
}

TEST(DateTimeUtilityTests, ParseOfBadStoredDateIsNoDate) {
    // The form is strict: two-digit day and month, four-digit year, nothing before or after. The
    // trailing dot of the user-friendly form is refused too, and so are days that don't exist,
    // such as 29 February in 2023.
    const char* bad[] = {
        "",           "1.3.2024",    "01.03.24",    "2024-03-01", "01/03/2024", "31.02.2024",
        "29.02.2023", "00.01.2024",  "01.13.2024",  "01.03.2024.", " 01.03.2024", "0a.03.2024",
        "01.03.-024", "01.03.2024 12:00",
    };
    for (const char* text : bad) EXPECT_FALSE(DateTimeUtility::Parse(text).has_value()) << "[" << text << "]";
}

TEST(DateTimeUtilityTests, NextStepsToTheWeekdayKeepingTheTime) {
    struct Case {
        DateTime from;
        DayOfWeek target;
        DateTime expected;
    };
    // 2024-03-03 was a Sunday, 2024-03-04 a Monday.
    const Case cases[] = {
        {DateTime(2024, 3, 3, 10, 30, 0), DayOfWeek::Sunday, DateTime(2024, 3, 3, 10, 30, 0)},
        {DateTime(2024, 3, 4, 10, 30, 0), DayOfWeek::Sunday, DateTime(2024, 3, 10, 10, 30, 0)},
        {DateTime(2024, 3, 4), DayOfWeek::Tuesday, DateTime(2024, 3, 5)},
        {DateTime(2024, 3, 9, 23, 59, 59), DayOfWeek::Monday, DateTime(2024, 3, 11, 23, 59, 59)},
        {DateTime(2024, 12, 30), DayOfWeek::Friday, DateTime(2025, 1, 3)},
    };
    // The step is 0 to 6 days: a Sunday asked for Sunday stays, while Monday the 4th goes 6 days
    // on to the 10th.
    for (const auto& c : cases) {
        DateTime next = DateTimeUtility::Next(c.from, c.target);
        EXPECT_EQ(next, c.expected) << c.from.ToString() << " -> " << static_cast<int>(c.target);
        EXPECT_EQ(next.DayOfWeek(), c.target);
    }
}
