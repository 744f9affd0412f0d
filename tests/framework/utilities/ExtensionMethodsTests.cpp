/*
 * Exercises small helpers for lists, maps, random numbers and UTF-8 strings. Each test builds its
 * own data and hands it to the helper, which either changes the container in place or returns a
 * new value. Where randomness is involved, a fixed seed makes the run repeatable, or just the
 * properties that hold for any order are checked.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

#include "framework/utilities/ExtensionMethods.hpp"

// The element is taken out first and the target index applies to what is left. Moving 0 to 2
// leaves 1, 2, 3 and inserts before the 3, giving 1, 2, 0, 3. Moving 1 to 3 inserts at the end of
// the three that remain.
TEST(ExtensionMethodsTests, MoveCountsTargetAfterRemoval) {
    struct Case {
        std::size_t from, to;
        std::vector<int> expected;
    };
    const Case cases[] = {
        {0, 2, {1, 2, 0, 3}},
        {3, 0, {3, 0, 1, 2}},
        {1, 3, {0, 2, 3, 1}},
        {2, 2, {0, 1, 2, 3}},
    };
    for (const auto& c : cases) {
        std::vector<int> list{0, 1, 2, 3};
        ExtensionMethods::Move(list, c.from, c.to);
        EXPECT_EQ(list, c.expected) << c.from << " -> " << c.to;
    }
}

TEST(ExtensionMethodsTests, SwapExchangesTwoElements) {
    std::vector<std::string> list{"a", "b", "c"};
    ExtensionMethods::Swap(list, 0, 2);
    EXPECT_EQ(list, (std::vector<std::string>{"c", "b", "a"}));
}

TEST(ExtensionMethodsTests, ShuffleKeepsElementsAndFollowsTheGivenGenerator) {
    std::vector<int> original(20);
    for (int i = 0; i < 20; ++i) original[i] = i;

    std::vector<int> a = original, b = original;
    // Two generators with equal seeds must lead to the same order, which shows that the shuffle
    // draws from nothing but the generator it is given.
    std::mt19937 ra(1234), rb(1234);
    ExtensionMethods::Shuffle(a, ra);
    ExtensionMethods::Shuffle(b, rb);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, original);
    // Sorting undoes the shuffle, so equality with the original proves that no element was lost or
    // doubled.
    std::sort(a.begin(), a.end());
    EXPECT_EQ(a, original);

    std::vector<int> empty;
    ExtensionMethods::Shuffle(empty);
    EXPECT_TRUE(empty.empty());
    std::vector<int> c = original;
    // Without a generator the order can't be predicted, so only the contents are compared.
    ExtensionMethods::Shuffle(c);
    std::sort(c.begin(), c.end());
    EXPECT_EQ(c, original);
}

TEST(ExtensionMethodsTests, AddOrUpdateAndAddIfNotExisting) {
    std::map<int, bool> byInt;
    ExtensionMethods::AddOrUpdate(byInt, 3, true);
    ExtensionMethods::AddOrUpdate(byInt, 3, false);
    // The second call with key 3 replaced the value and added no entry.
    ASSERT_EQ(byInt.size(), 1u);
    EXPECT_FALSE(byInt.at(3));

    std::unordered_map<std::string, int> byText;
    ExtensionMethods::AddOrUpdate(byText, std::string("x"), 1);
    ExtensionMethods::AddOrUpdate(byText, std::string("y"), 2);
    ExtensionMethods::AddOrUpdate(byText, std::string("x"), 5);
    EXPECT_EQ(byText.size(), 2u);
    EXPECT_EQ(byText.at("x"), 5);

    std::vector<int> list{1, 2};
    // The 2 is already there and leaves the list as it is; the 3 is new and goes to the end.
    ExtensionMethods::AddIfNotExisting(list, 2);
    ExtensionMethods::AddIfNotExisting(list, 3);
    EXPECT_EQ(list, (std::vector<int>{1, 2, 3}));
}

TEST(ExtensionMethodsTests, RandomRangesStayInsideHalfOpenInterval) {
    std::mt19937 random(7);
    for (int i = 0; i < 1000; ++i) {
        float f = ExtensionMethods::Next(random, -2.f, 3.f);
        EXPECT_GE(f, -2.f);
        // The upper bound is strict: a result rounded up to 3 would fail here.
        EXPECT_LT(f, 3.f);
        double d = ExtensionMethods::NextDouble(random, 10.0, 10.5);
        EXPECT_GE(d, 10.0);
        EXPECT_LT(d, 10.5);
    }
}

TEST(ExtensionMethodsTests, CapLengthCountsCharactersNotBytes) {
    EXPECT_EQ(ExtensionMethods::CapLength("abc", 5), "abc");
    EXPECT_EQ(ExtensionMethods::CapLength("abcdef", 3), "abc");
    EXPECT_EQ(ExtensionMethods::CapLength("", 3), "");
    EXPECT_EQ(ExtensionMethods::CapLength("abc", 0), "");
    // Each of these letters takes two bytes in UTF-8, so a cap of 2 keeps four bytes. Counting
    // bytes would keep a single letter.
    EXPECT_EQ(ExtensionMethods::CapLength("čćšžđ", 2), "čć");
}

TEST(ExtensionMethodsTests, TrimTable) {
    struct Case {
        const char* input;
        const char* both;
        const char* start;
        const char* end;
    };
    // White space goes from the ends and stays inside, as in "a b". The no-break space is two
    // bytes that must go together, since removing one would leave broken UTF-8.
    const Case cases[] = {
        {"", "", "", ""},
        {"   ", "", "", ""},
        {"  a b  ", "a b", "a b  ", "  a b"},
        {"\t\nžito\r\n", "žito", "žito\r\n", "\t\nžito"},
        {"\xC2\xA0x\xC2\xA0", "x", "x\xC2\xA0", "\xC2\xA0x"},  // no-break spaces
        {"plain", "plain", "plain", "plain"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ExtensionMethods::TryTrim(c.input), c.both) << "[" << c.input << "]";
        EXPECT_EQ(ExtensionMethods::TryTrimStart(c.input), c.start) << "[" << c.input << "]";
        EXPECT_EQ(ExtensionMethods::TryTrimEnd(c.input), c.end) << "[" << c.input << "]";
    }
}
