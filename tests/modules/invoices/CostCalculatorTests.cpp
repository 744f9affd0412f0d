/*
 * Checks the arithmetic behind the cost calculator without opening a screen. A monthly limit is
 * split into daily, weekly and annual ones; a slider value picks a timeline, the timeline and a
 * date give a range with its own limit, and the sum of the invoices' prices against that limit
 * sets the gauge's fill and colour. The current time is passed in as an argument, so results do
 * not depend on the day the tests run. Amounts are mostly compared as formatted text, which tests
 * the rounding too.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "modules/invoices/calculator/CostCalculator.hpp"

namespace {

using Orvalis::UI::Views::InvoicesAndGuaranteesModule::CostCalculator;
using Orvalis::UI::Views::InvoicesAndGuaranteesModule::Invoice;
using Orvalis::UI::Views::InvoicesAndGuaranteesModule::InvoiceContentType;

// The date must exist, because the result of TryCreate is dereferenced unchecked. The time
// defaults to noon, so cases about the edges of a day have to give their own.
Engine::DateTime At(int year, int month, int day, int hour = 12, int minute = 0, int second = 0) {
    return *Engine::DateTime::TryCreate(year, month, day, hour, minute, second);
}

// Every invoice gets the same Id, so sums over several of them also show that equal ids are not
// merged. A price of nullopt stands for an invoice without one.
Invoice Bought(InvoiceContentType type, std::optional<std::string> price) {
    Invoice invoice = Invoice::Create(type);
    invoice.Id = "6f1c1d9e-2a4b-4c6d-8e0f-1a2b3c4d5e6f";
    invoice.PriceFormat = std::move(price);
    return invoice;
}

// The daily limit is the monthly one divided by the days of the month, the weekly one is seven
// days of that, and the annual one is twelve months. In May 300 / 31 = 9.677, shown as 9,68. The
// week comes from the unrounded day: 67,74, where 7 * 9,68 would give 67,76. Zero and negative
// limits give zeros throughout.
TEST(CostCalculator, DerivedLimitsFollowTheDaysOfTheCurrentMonth) {
    struct Case {
        float limit;
        Engine::DateTime now;
        const char* daily;
        const char* weekly;
        const char* monthly;
        const char* annual;
    };
    for (const Case& c : {Case{300, At(2026, 4, 15), "10", "70", "300", "3600"},
                          Case{300, At(2026, 5, 15), "9,68", "67,74", "300", "3600"},
                          Case{12.5f, At(2026, 2, 10), "0,45", "3,13", "12,5", "150"},
                          Case{0, At(2026, 4, 15), "0", "0", "0", "0"},
                          Case{-5, At(2026, 4, 15), "0", "0", "0", "0"},
                          // Single precision, written out in full.
                          Case{1e9f, At(2026, 4, 15), "33333334", "233333344", "1000000000", "12000000000"}}) {
        SCOPED_TRACE(c.limit);
        auto limits = CostCalculator::DerivedLimits(c.limit, c.now);
        EXPECT_EQ(CostCalculator::FormatAmount(limits.daily), c.daily);
        EXPECT_EQ(CostCalculator::FormatAmount(limits.weekly), c.weekly);
        EXPECT_EQ(CostCalculator::FormatAmount(limits.monthly), c.monthly);
        EXPECT_EQ(CostCalculator::FormatAmount(limits.annual), c.annual);
    }
}

// Halves round up, so 0.005 gives "0,01". Trailing zeros go, also after a carry: 19.999 becomes
// "20". A negative amount that rounds to zero loses its minus sign. The inputs are parsed as
// decimals because 0.005 has no exact binary form and would not be a true half.
TEST(CostCalculator, AmountsHaveAtMostTwoDecimalsACommaAndNoExponent) {
    struct Case {
        const char* amount;
        const char* shown;
    };
    for (const Case& c : {Case{"12.5", "12,5"}, Case{"12.50", "12,5"}, Case{"67.74", "67,74"}, Case{"0.005", "0,01"},
                          Case{"0.004", "0"}, Case{"100", "100"}, Case{"1e12", "1000000000000"},
                          Case{"-0.001", "0"}, Case{"19.999", "20"}}) {
        SCOPED_TRACE(c.amount);
        EXPECT_EQ(CostCalculator::FormatAmount(*Engine::Decimal::Parse(c.amount)), c.shown);
    }
    // The floating-point form has to cope with NaN, which is shown as zero.
    EXPECT_EQ(CostCalculator::FormatAmount(std::nanf("")), "0");
}

TEST(CostCalculator, RangesOfWeekMonthAndYear) {
    struct Case {
        int timeline;
        Engine::DateTime now;
        const char* dates;
        float limit;  // for a monthly limit of 310
    };
    // Timeline 0 is the week from Monday to Sunday, 1 the month and 2 the year; 4 reaches back two
    // more years, so its limit covers 36 months. A week across two months takes its days from the
    // month it ends in: for 28 April that is 310 / 31 * 7 = 70, while April's 30 days would give
    // 72,33.
    for (const Case& c : {
             Case{0, At(2026, 12, 23), "21.12.2026. - 27.12.2026.", 70},       // Wednesday
             Case{0, At(2026, 12, 27, 23, 59, 59), "21.12.2026. - 27.12.2026.", 70},  // Sunday ends its own week
             Case{0, At(2026, 12, 21, 0, 0, 0), "21.12.2026. - 27.12.2026.", 70},     // Monday starts one
             Case{0, At(2026, 4, 28), "27.04.2026. - 03.05.2026.", 70},         // ends in May: 31 days
             Case{0, At(2026, 6, 30), "29.06.2026. - 05.07.2026.", 70},
             Case{0, At(2026, 2, 26), "23.02.2026. - 01.03.2026.", 70},
             Case{1, At(2026, 2, 14), "01.02.2026. - 28.02.2026.", 310},
             Case{2, At(2026, 7, 1), "01.01.2026. - 31.12.2026.", 3720},
             Case{4, At(2026, 7, 1), "01.01.2024. - 31.12.2026.", 310 * 36}}) {
        SCOPED_TRACE(c.dates);
        auto range = CostCalculator::SpendingsRange(310, c.timeline, c.now);
        EXPECT_EQ(CostCalculator::FormatRange(range), c.dates);
        // The range runs from midnight of its first day into the last second of its last day, so
        // purchases late on that day still fall inside.
        EXPECT_EQ(range.end.Hour(), 23);
        EXPECT_EQ(range.end.Second(), 59);
        EXPECT_EQ(range.start.TimeOfDay().Ticks(), 0);
        EXPECT_NEAR(range.limit, c.limit, 1e-3);
    }
    // A week in a 30-day month: 300 / (30 / 7).
    EXPECT_EQ(CostCalculator::FormatAmount(CostCalculator::SpendingsRange(300, 0, At(2026, 6, 3)).limit), "70");
}

// The switches lie halfway between the slider's points 0, 0.5 and 1, and a value exactly on a
// boundary belongs to the lower range. 0.25 and 0.75 are exact in binary, so the boundaries
// themselves are tested. NaN falls back to the week.
TEST(CostCalculator, SliderValuesPickTheirRange) {
    struct Case {
        float value;
        int timeline;
    };
    for (const Case& c : {Case{0, 0}, Case{0.2f, 0}, Case{0.25f, 0}, Case{0.3f, 1}, Case{0.5f, 1}, Case{0.75f, 1},
                          Case{0.76f, 2}, Case{1, 2}, Case{std::nanf(""), 0}}) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(CostCalculator::TimelineForSliderValue(c.value), c.timeline);
    }
}

// The ten prices of 0.1 make 1, then 12.4 and 1234567.89 bring the sum to 1234581.29. The plain
// guarantee's 500 is left out and the missing price adds nothing. Near 1.2 million a 32-bit float
// moves in steps of 0.125, so a float sum could not hold these cents.
TEST(CostCalculator, SpentAddsTheInvoicesPricesExactly) {
    std::vector<Invoice> bought;
    for (int i = 0; i < 10; ++i) bought.push_back(Bought(InvoiceContentType::Invoice, "0.1"));
    bought.push_back(Bought(InvoiceContentType::InvoiceAndGuarantee, "12.4"));
    bought.push_back(Bought(InvoiceContentType::Guarantee, "500"));
    bought.push_back(Bought(InvoiceContentType::Invoice, std::nullopt));
    bought.push_back(Bought(InvoiceContentType::Invoice, "1234567.89"));
    const Engine::Decimal spent = CostCalculator::Spent(bought);
    EXPECT_EQ(spent, *Engine::Decimal::Parse("1234581.29"));
    EXPECT_EQ(CostCalculator::FormatAmount(spent), "1234581,29");
    EXPECT_EQ(CostCalculator::FormatAmount(CostCalculator::Spent({Bought(InvoiceContentType::Invoice, "12.5")})), "12,5");
}

TEST(CostCalculator, GaugeFillsAndTurnsFromGreenThroughYellowToRed) {
    const Engine::Color green(0, 1, 0, 1), yellow(1, 0.92156863f, 0.015686275f, 1), red(1, 0, 0, 1);
    auto spent = [](const char* text) { return *Engine::Decimal::Parse(text); };
    EXPECT_EQ(CostCalculator::GaugeFill(spent("0"), 100), 0);
    // A limit of zero must not lead to a division: nothing spent leaves the gauge empty, and any
    // spending, as in the next line, fills it.
    EXPECT_EQ(CostCalculator::GaugeFill(spent("0"), 0), 0);
    EXPECT_EQ(CostCalculator::GaugeFill(spent("0.01"), 0), 1);
    // 0.05 of 100 is 0.0005, yet the fill is 0.001, so a very small spending still differs from
    // none.
    EXPECT_EQ(CostCalculator::GaugeFill(spent("0.05"), 100), 0.001f);
    EXPECT_FLOAT_EQ(CostCalculator::GaugeFill(spent("65"), 100), 0.65f);
    EXPECT_EQ(CostCalculator::GaugeFill(spent("250"), 100), 1);

    // Compares red, green and blue within a small tolerance; alpha is not looked at.
    auto near = [](const Engine::Color& a, const Engine::Color& b) {
        return std::abs(a.r - b.r) < 1e-4 && std::abs(a.g - b.g) < 1e-4 && std::abs(a.b - b.b) < 1e-4;
    };
    EXPECT_TRUE(near(CostCalculator::GaugeColor(0.3f, green, yellow, red), green));
    const Engine::Color halfToYellow(0.5f, (1 + 0.92156863f) / 2, 0.015686275f / 2, 1);
    // The expected colours fit straight blends with green up to 0.5, yellow at 0.8 and red at 1:
    // 0.65 is midway between the first two, and 0.9 midway between the last two.
    EXPECT_TRUE(near(CostCalculator::GaugeColor(0.65f, green, yellow, red), halfToYellow));
    const Engine::Color halfToRed(1, 0.92156863f / 2, 0.015686275f / 2, 1);
    EXPECT_TRUE(near(CostCalculator::GaugeColor(0.9f, green, yellow, red), halfToRed));
    EXPECT_TRUE(near(CostCalculator::GaugeColor(1, green, yellow, red), red));
}

}  // namespace
