// Amounts as shown: two places from the exact decimal with the decimal character the caller
// names, the euros-and-cents split, and no influence of the process locale.
#include <gtest/gtest.h>

#include <string>

#include "engine/json/Decimal.hpp"
#include "framework/utilities/AmountFormatter.hpp"
#include "support/CommaLocale.hpp"

namespace {

using Engine::Decimal;
using Orvalis::Utility::AmountFormatter;

Decimal D(const char* text) { return *Decimal::Parse(text); }

TEST(AmountFormatterTests, FixedPointWithTheNamedDecimalCharacter) {
    struct Case {
        const char* amount;
        int places;
        char decimal;
        const char* expected;
    } cases[] = {
        {"12.5", 2, ',', "12,50"},          {"12.5", 2, '.', "12.50"},
        {"1234567.891", 2, ',', "1234567,89"},  // no digit grouping
        {"0.005", 2, '.', "0.01"},           // midpoint away from zero, as prices were always shown
        {"-2.345", 2, ',', "-2,35"},         {"7", 2, ',', "7,00"},
        {"94.105905", 2, '.', "94.11"},      {"131072.01", 2, ',', "131072,01"},
        {"3", 0, ',', "3"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AmountFormatter::Format(D(c.amount), c.places, c.decimal), c.expected) << c.amount;
    EXPECT_EQ(AmountFormatter::DecimalCharacterFor(true), '.');
    EXPECT_EQ(AmountFormatter::DecimalCharacterFor(false), ',');
}

TEST(AmountFormatterTests, EurosAndCentsAreSplitFromTheExactValue) {
    struct Case {
        const char* amount;
        const char* whole;
        const char* hundredths;
    } cases[] = {
        {"12.99", "12", "99"},  {"5.05", "5", "05"}, {"0.5", "0", "50"},   {"7", "7", "00"},
        // A single-precision split gave 131072 and "02" here: the float nearest is 131072.015625.
        {"131072.01", "131072", "01"},
        {"16777217.99", "16777217", "99"},
        // More places than two are rounded first, so the cents never read 100.
        {"0.995", "1", "00"},   {"2.125", "2", "12"}, {"-0.5", "-0", "50"},
    };
    for (const Case& c : cases) {
        AmountFormatter::WholeAndHundredths parts = AmountFormatter::Split(D(c.amount));
        EXPECT_EQ(parts.whole, c.whole) << c.amount;
        EXPECT_EQ(parts.hundredths, c.hundredths) << c.amount;
    }
}

TEST(AmountFormatterTests, TheProcessLocaleChangesNothing) {
    Testing::CommaLocale comma;
    EXPECT_EQ(AmountFormatter::Format(D("1234.5"), 2, '.'), "1234.50");
    EXPECT_EQ(AmountFormatter::Format(D("1234.5"), 2, ','), "1234,50");
    EXPECT_EQ(AmountFormatter::Split(D("1234.5")).whole, "1234");
}

}  // namespace
