#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>

#include "framework/utilities/IDUtility.hpp"

using Orvalis::Utility::Identifiers::IDUtility;

namespace {

struct SearchCase {
    const char* input;
    const char* expected;
};

// Croatian names written with and without diacritics must meet on one key.
const SearchCase SEARCH_CASES[] = {
    {"", ""},
    {"  ", " "},
    {"Ćevap-Kuća", "cevap kuca"},
    {"Čačak Šibenik Žabac", "cacak sibenik zabac"},
    {"ČĆŠŽĐ čćšžđ", "ccszd ccszd"},
    {"Đakovo", "dakovo"},
    {"Müller Bäckerei Öl", "muller backerei ol"},
    {"Konzum, Plus", "konzum plus"},
    {"a , ; b", "a b"},
    {"snake_case 42", "snake_case 42"},
    {"...", " "},
    {"  Tisak  ", " tisak "},
    {"Łódź", "łodz"},          // ł has no decomposition and is not in the table
    {"Straße", "straße"},      // lower-casing keeps ß
    {"c\xCC\x8C" "evapi", "cevapi"},  // already decomposed č
};

}  // namespace

TEST(IDUtilityTests, ToSearchableTable) {
    for (const auto& c : SEARCH_CASES) {
        EXPECT_EQ(IDUtility::ToSearchable(c.input), c.expected) << "input: " << c.input;
    }
}

TEST(IDUtilityTests, ToSearchableMakesDiacriticsAndPlainSpellingsMeet) {
    EXPECT_EQ(IDUtility::ToSearchable("Kaufland Žitnjak, Čakovec"), IDUtility::ToSearchable("kaufland zitnjak cakovec"));
}

TEST(IDUtilityTests, ThePlainPathForCroatianTextKeysAsTheFullOneDoes) {
    // A middle dot (no word character, outside the plain letters) sends a text down the full
    // path; before it, a blank makes both end in the same one space.
    for (const char* text : {"Kaufland Žitnjak, Čakovec", "ĐURĐEVAC Šibenik-žminj", "Ćevapi_3 ÄÖÜ äöü", "A--b  c!",
                             "Ulica kralja Tomislava 12a", "čćšžđ ČĆŠŽĐ"}) {
        EXPECT_EQ(IDUtility::ToSearchable(std::string(text) + " "), IDUtility::ToSearchable(std::string(text) + " \u00B7"))
            << text;
    }
}

TEST(IDUtilityTests, GenerateGivesDistinctLowerCaseGuidText) {
    const std::regex form("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$");
    std::set<std::string> seen;
    for (int i = 0; i < 200; ++i) {
        std::string id = IDUtility::Generate();
        EXPECT_TRUE(std::regex_match(id, form)) << id;
        seen.insert(id);
    }
    EXPECT_EQ(seen.size(), 200u);
}

TEST(IDUtilityTests, CompareIgnoresLetterCaseOnly) {
    EXPECT_TRUE(IDUtility::Compare("3F2504E0-4F89-11D3-9A0C-0305E82C3301", "3f2504e0-4f89-11d3-9a0c-0305e82c3301"));
    EXPECT_FALSE(IDUtility::Compare("3f2504e0-4f89-11d3-9a0c-0305e82c3301", "3f2504e0-4f89-11d3-9a0c-0305e82c3302"));
    EXPECT_FALSE(IDUtility::Compare("abc", "abc "));
    EXPECT_TRUE(IDUtility::Compare("", ""));
    EXPECT_TRUE(IDUtility::Compare(7, 7));
    EXPECT_FALSE(IDUtility::Compare(7, 8));
}
