/*
 * Checks the decimal, date and identifier types through tables of input and expected text. Parsing
 * gives back an optional, so refused input shows up as an empty result and the tests check for it
 * before reading the value. Arithmetic and calendar results are compared with exact literals,
 * including what happens at the limits. Where local time matters, a scope object first sets the
 * process's time zone and puts it back when the test ends.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <limits>
#include <set>

#include "engine/json/DateTime.hpp"
#include "engine/json/Decimal.hpp"
#include "engine/json/Guid.hpp"

using namespace Engine;

namespace {
// For text that is expected to parse: a failure is reported, but zero is returned so that the
// surrounding expression can still be computed.
Decimal D(const char* text) {
    auto d = Decimal::Parse(text);
    EXPECT_TRUE(d) << text;
    return d.value_or(Decimal());
}

// Runs a test body with the device's time zone set to `zone`, restoring it afterwards.
class ZoneScope {
public:
    explicit ZoneScope(const char* zone) {
        const char* old = std::getenv("TZ");
        had_ = old != nullptr;
        // Copied before setenv runs, because the pointer from getenv may no longer be valid once
        // the variable changes.
        if (old) old_ = old;
        setenv("TZ", zone, 1);
        // Makes the C library read TZ again.
        tzset();
    }
    // A variable that was not set is removed again instead of being left empty, which would count
    // as a setting of its own.
    ~ZoneScope() {
        if (had_)
            setenv("TZ", old_.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

private:
    bool had_ = false;
    std::string old_;
};
}  // namespace

// Trailing zeros are part of the value's text and stay, while leading zeros and a plus sign are
// dropped. Spaces, a decimal comma, an unfinished exponent and a value too large to hold are
// refused.
TEST(Decimal, ParsesInvariantTextOnly) {
    struct Case {
        const char* text;
        const char* expect;  // null: refused
    } cases[] = {
        {"0.1", "0.1"},         {"7.53450", "7.53450"}, {"-12", "-12"},   {"+3.50", "3.50"},    {"1e3", "1000"},
        {"2.5E-2", "0.025"},    {".5", "0.5"},          {"5.", "5"},      {"0000.10", "0.10"},  {"", nullptr},
        {"-", nullptr},         {"1,5", nullptr},       {" 1", nullptr},  {"1 ", nullptr},      {"1.2.3", nullptr},
        {"abc", nullptr},       {"1e", nullptr},        {"1e400", nullptr}, {"NaN", nullptr},
    };
    for (const auto& c : cases) {
        auto d = Decimal::Parse(c.text);
        if (!c.expect) {
            EXPECT_FALSE(d) << c.text;
            // The optional is empty here, so the checks below must not run.
            continue;
        }
        ASSERT_TRUE(d) << c.text;
        EXPECT_EQ(d->ToString(), c.expect) << c.text;
    }
}

// Results carry their number of decimals: 1.10 - 1.1 is "0.00" and 10.00 / 2 is "5.00". 19.99 *
// 7.53450 is 150.614655 before it is shortened to two places. Equality ignores trailing zeros, so
// 1.50 equals 1.5.
TEST(Decimal, ArithmeticIsExact) {
    EXPECT_EQ(D("0.1") + D("0.2"), D("0.3"));
    EXPECT_EQ((D("0.1") + D("0.2")).ToString(), "0.3");
    EXPECT_EQ((D("10") * D("7.53450")).ToString(), "75.34500");
    EXPECT_EQ((D("19.99") * D("7.53450")).ToString(2), "150.61");
    EXPECT_EQ((D("1.10") - D("1.1")).ToString(), "0.00");
    EXPECT_EQ((D("1") / D("3")).ToString(), "0.3333333333333333333333333333");
    EXPECT_EQ((D("1") / D("4")).ToString(), "0.25");
    EXPECT_EQ((D("10.00") / D("2")).ToString(), "5.00");
    EXPECT_EQ((D("100") / D("7.53450")).ToString(2), "13.27");
    // Dividing by zero yields zero and does not throw.
    EXPECT_TRUE((D("5") / D("0")).IsZero());
    EXPECT_EQ(D("1.50"), D("1.5"));
    EXPECT_LT(D("-2"), D("1.99999"));
    EXPECT_GT(D("12345678901234567890"), D("0.00000000000000000001"));
}

// 1.005 is an exact midpoint here, so the mode decides: ToEven picks 1.00 and AwayFromZero picks
// 1.01. Round does not pad, so 1.2 at three places stays "1.2".
TEST(Decimal, RoundingModes) {
    struct Case {
        const char* value;
        int places;
        MidpointRounding mode;
        const char* expect;
    } cases[] = {
        {"2.5", 0, MidpointRounding::ToEven, "2"},        {"3.5", 0, MidpointRounding::ToEven, "4"},
        {"2.5", 0, MidpointRounding::AwayFromZero, "3"},  {"-2.5", 0, MidpointRounding::AwayFromZero, "-3"},
        {"1.005", 2, MidpointRounding::ToEven, "1.00"},   {"1.005", 2, MidpointRounding::AwayFromZero, "1.01"},
        {"1.2", 3, MidpointRounding::ToEven, "1.2"},
    };
    for (const auto& c : cases) EXPECT_EQ(D(c.value).Round(c.places, c.mode).ToString(), c.expect) << c.value;
    // Unlike Round, ToString with a number of places fills up with zeros.
    EXPECT_EQ(D("7").ToString(2), "7.00");
    // A negative value that rounds to zero loses its sign.
    EXPECT_EQ(D("-0.001").ToString(2), "0.00");
    EXPECT_EQ(Decimal::FromDouble(45.815).ToString(), "45.815");
    EXPECT_DOUBLE_EQ(D("45.815").ToDouble(), 45.815);
    // The fraction is cut off towards zero; rounding down would give -13.
    EXPECT_EQ(D("-12.9").ToInt64(), -12);
}

TEST(DateTime, CalendarMatchesThePlatformTicks) {
    // Ticks count 100-nanosecond units from the first day of year 1, which is therefore zero.
    EXPECT_EQ(DateTime(1, 1, 1).Ticks(), 0);
    EXPECT_EQ(DateTime(1970, 1, 1).Ticks(), 621355968000000000LL);
    EXPECT_EQ(DateTime(2000, 1, 1).Ticks(), 630822816000000000LL);
    DateTime d(2024, 2, 29, 13, 45, 30, 250);
    EXPECT_EQ(d.Year(), 2024);
    EXPECT_EQ(d.Month(), 2);
    EXPECT_EQ(d.Day(), 29);
    EXPECT_EQ(d.Hour(), 13);
    EXPECT_EQ(d.Minute(), 45);
    EXPECT_EQ(d.Second(), 30);
    EXPECT_EQ(d.Millisecond(), 250);
    // 31 days of January plus 29 of February in a leap year.
    EXPECT_EQ(d.DayOfYear(), 60);
    EXPECT_EQ(d.DayOfWeek(), DayOfWeek::Thursday);
    EXPECT_EQ(DateTime(2023, 1, 1).DayOfWeek(), DayOfWeek::Sunday);
    EXPECT_EQ(d.Date(), DateTime(2024, 2, 29));
    // January 31 has no counterpart in February, so the day is pulled back to the last one of that
    // month: 29 in 2024, 28 in 2023.
    EXPECT_EQ(DateTime(2024, 1, 31).AddMonths(1), DateTime(2024, 2, 29));
    EXPECT_EQ(DateTime(2023, 1, 31).AddMonths(1), DateTime(2023, 2, 28));
    EXPECT_EQ(DateTime(2023, 12, 31, 23, 0, 0).AddHours(2), DateTime(2024, 1, 1, 1, 0, 0));
    // February 29 lies in between, so the difference is 3 days and not 2.
    EXPECT_EQ((DateTime(2024, 3, 2) - DateTime(2024, 2, 28)).Days(), 3);
    EXPECT_FALSE(DateTime::TryCreate(2023, 2, 29));
    EXPECT_FALSE(DateTime::TryCreate(2024, 13, 1));
    EXPECT_FALSE(DateTime::TryCreate(2024, 1, 1, 24));
}

// The last argument is the fraction in ticks, here .1234567 seconds. Four f's cut it to 1234
// without rounding, and quoted or backslashed letters are copied as text.
TEST(DateTime, CustomFormats) {
    DateTime d = *DateTime::TryCreate(2024, 3, 5, 7, 8, 9, 1234567);
    struct Case {
        const char* format;
        const char* expect;
    } cases[] = {
        {"yyyy-MM-dd HH:mm:ss", "2024-03-05 07:08:09"},
        {"dd.MM.yyyy.", "05.03.2024."},
        {"dd.MM.yyyy. HH:mm", "05.03.2024. 07:08"},
        {"yyyy-MM-dd-HH-mm-ss-ffff", "2024-03-05-07-08-09-1234"},
        {"d/M/yy h:m:s tt", "5/3/24 7:8:9 AM"},
        {"dddd, MMMM d", "Tuesday, March 5"},
        {"ddd MMM", "Tue Mar"},
        {"HH:mm:ss.FFFFFFF", "07:08:09.1234567"},
        {"'Day' d \\a\\t H", "Day 5 at 7"},
    };
    for (const auto& c : cases) EXPECT_EQ(d.ToString(c.format), c.expect) << c.format;
    // With no fraction the F digits vanish, and the point before them goes too.
    EXPECT_EQ(DateTime(2024, 3, 5, 7, 8, 9).ToString("HH:mm:ss.FFF"), "07:08:09");
}

TEST(DateTime, IsoTextRoundTripsWithKinds) {
    // In this notation the sign is reversed: CET-1 is one hour ahead of UTC. Summer time, two
    // hours ahead, runs from the last Sunday of March to the last Sunday of October. So
    // 08:30+00:00 in January becomes 09:30+01:00, while 08:30+02:00 in July stays unchanged.
    ZoneScope zone("CET-1CEST,M3.5.0,M10.5.0/3");
    struct Case {
        const char* text;
        DateTimeKind kind;
        const char* written;
    } cases[] = {
        {"2024-03-01T08:30:00", DateTimeKind::Unspecified, "2024-03-01T08:30:00"},
        {"2024-03-01T08:30:00.5Z", DateTimeKind::Utc, "2024-03-01T08:30:00.5Z"},
        {"2024-07-01T08:30:00+02:00", DateTimeKind::Local, "2024-07-01T08:30:00+02:00"},
        {"2024-01-01T08:30:00+00:00", DateTimeKind::Local, "2024-01-01T09:30:00+01:00"},
        {"2024-03-01", DateTimeKind::Unspecified, "2024-03-01T00:00:00"},
        {"2024-03-01 08:30", DateTimeKind::Unspecified, "2024-03-01T08:30:00"},
    };
    for (const auto& c : cases) {
        auto d = DateTime::ParseIso(c.text);
        ASSERT_TRUE(d) << c.text;
        EXPECT_EQ(d->Kind(), c.kind) << c.text;
        EXPECT_EQ(d->ToIsoString(), c.written) << c.text;
    }
    for (const char* bad : {"", "2024", "2024-3-1", "2024-03-01T", "2024-03-01T8:30", "2024-03-01T08:30:00+", "2024-03-01X"})
        EXPECT_FALSE(DateTime::ParseIso(bad)) << bad;
    DateTime utc(2024, 7, 1, 6, 0, 0, 0, DateTimeKind::Utc);
    // In July the zone is two hours ahead, so 06:00 UTC is 08:00 local time.
    EXPECT_EQ(utc.ToLocalTime(), DateTime(2024, 7, 1, 8, 0, 0));
    EXPECT_EQ(utc.ToLocalTime().ToUniversalTime(), utc);
    EXPECT_EQ(DateTime(1970, 1, 2, 0, 0, 0, 0, DateTimeKind::Utc).ToUnixSeconds(), 86400);
}

// Amounts that lead out of the calendar stop at its first or last moment and do not wrap around.
TEST(DateTime, AmountsOutsideTheCalendarAreChecked) {
    const DateTime d(2024, 1, 2, 3, 4, 5);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_EQ(d.AddDays(nan), d) << "not a number adds nothing";
    EXPECT_EQ(d.AddHours(nan), d);
    EXPECT_EQ(d.AddMinutes(nan), d);
    EXPECT_EQ(d.AddSeconds(nan), d);
    EXPECT_EQ(d.AddMilliseconds(nan), d);
    EXPECT_EQ(d.AddDays(inf), DateTime::MaxValue());
    EXPECT_EQ(d.AddDays(-inf), DateTime::MinValue());
    EXPECT_EQ(d.AddDays(1e300), DateTime::MaxValue());

    struct Case {
        std::int64_t seconds;
        DateTime expected;
    };
    // 253402300799 is the last second of year 9999, and one more gives MaxValue. A second has
    // 10,000,000 ticks, so the limits divided by that number, plus or minus one, are amounts whose
    // tick count no longer fits 64 bits; the range has to be checked before multiplying.
    const Case cases[] = {
        {0, DateTime(1970, 1, 1, 0, 0, 0, 0, DateTimeKind::Utc)},
        {86400, DateTime(1970, 1, 2, 0, 0, 0, 0, DateTimeKind::Utc)},
        {253402300799LL, DateTime(9999, 12, 31, 23, 59, 59, 0, DateTimeKind::Utc)},
        {253402300800LL, DateTime::MaxValue()},
        {std::numeric_limits<std::int64_t>::max(), DateTime::MaxValue()},
        {std::numeric_limits<std::int64_t>::max() / 10'000'000 + 1, DateTime::MaxValue()},
        {-62135596800LL, DateTime::MinValue()},
        {std::numeric_limits<std::int64_t>::min(), DateTime::MinValue()},
        {std::numeric_limits<std::int64_t>::min() / 10'000'000 - 1, DateTime::MinValue()},
    };
    for (const Case& c : cases) {
        DateTime made = DateTime::FromUnixSeconds(c.seconds);
        EXPECT_EQ(made, c.expected) << c.seconds;
        EXPECT_EQ(made.Kind(), DateTimeKind::Utc);
    }
}

// The round-trip form writes seven fraction digits even when they are zero, whereas the ISO form
// drops them.
TEST(DateTime, RoundTripTextHasSevenFractionDigits) {
    EXPECT_EQ(DateTime(2024, 1, 2, 3, 4, 5, 0, DateTimeKind::Utc).ToRoundTripString(), "2024-01-02T03:04:05.0000000Z");
    EXPECT_EQ(DateTime::TryCreate(2024, 1, 2, 3, 4, 5, 1234567)->ToRoundTripString(), "2024-01-02T03:04:05.1234567");
    auto read = DateTime::ParseIso("2024-01-02T03:04:05.0000000Z");
    ASSERT_TRUE(read);
    EXPECT_EQ(read->ToRoundTripString(), "2024-01-02T03:04:05.0000000Z");
    EXPECT_EQ(read->ToIsoString(), "2024-01-02T03:04:05Z") << "the backend's form stays short";
}

TEST(Guid, TextFormsAndRandomness) {
    // Braces around the text and missing hyphens are both accepted, but another character in a
    // hyphen's place is not.
    auto g = Guid::Parse("{3F2504E0-4F89-11D3-9A0C-0305E82C3301}");
    ASSERT_TRUE(g);
    EXPECT_EQ(g->ToString(), "3f2504e0-4f89-11d3-9a0c-0305e82c3301");
    EXPECT_EQ(Guid::Parse("3f2504e04f8911d39a0c0305e82c3301"), g);
    for (const char* bad : {"", "3f2504e0-4f89-11d3-9a0c-0305e82c330", "3f2504e0x4f89-11d3-9a0c-0305e82c3301",
                            "gf2504e0-4f89-11d3-9a0c-0305e82c3301"})
        EXPECT_FALSE(Guid::Parse(bad)) << bad;
    std::set<std::string> seen;
    for (int i = 0; i < 100; ++i) {
        std::string s = Guid::NewGuid().ToString();
        EXPECT_EQ(s.size(), 36u);
        // Position 14 is the first digit of the third group, which holds the version; 4 marks a
        // randomly generated identifier.
        EXPECT_EQ(s[14], '4');
        seen.insert(s);
    }
    EXPECT_EQ(seen.size(), 100u);
    EXPECT_TRUE(Guid().IsEmpty());
}
