#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/core/Task.hpp"
#include "framework/utilities/RichTextProcessor.hpp"
#include "support/PlayerFixture.hpp"

using Orvalis::Utility::RichTextProcessor;

namespace {

TEST(RichTextProcessorTest, SizeTagsPairInOrderAndStopAtTheFirstIncompleteOne) {
    struct Case {
        const char* input;
        const char* expected;
    } cases[] = {
        {"Sve <size=120%>jeftinije</size> ovaj tjedan", "Sve jeftinije ovaj tjedan"},
        {"<size=40>A</size> i <size=30>B</size>", "A i B"},
        {"prije <size=40>bez kraja", "prije <size=40>bez kraja"},
        {"<size=40>A</size> <size=50>bez kraja", "A <size=50>bez kraja"},
        {"<size=40 bez zatvaranja", "<size=40 bez zatvaranja"},
        // Paired in order, not by nesting: the first opening tag takes the first closing one,
        // then the inner opening tag takes the outer closing one.
        {"<size=1><size=2>a</size></size>", "a"},
        {"<size=1><size=2>a</size>", "<size=2>a"},
        {"<b>jako</b> <color=#CC3024>crveno</color>", "<b>jako</b> <color=#CC3024>crveno</color>"},
        {"</size> prije <size=9>x</size>", "</size> prije x"},
        {"", ""},
        // A tag formed only by the removal is stripped too.
        {"<si<size=1>ze=2>a</size>b</size>", "ab"},
    };
    for (const auto& c : cases) EXPECT_EQ(RichTextProcessor::RemoveSizeTag(c.input), c.expected) << c.input;
}

class RichTextProcessorAsyncTests : public Testing::PlayerFixture {};

TEST_F(RichTextProcessorAsyncTests, ResultArrivesOnTheMainThread) {
    std::optional<std::string> stripped;
    Engine::Task<std::string> task = RichTextProcessor::RemoveSizeTagAsync("<size=50>Akcija</size>!");
    task.Then([&stripped](const std::string& text) { stripped = text; });
    driver->RunUntil([&stripped] { return stripped.has_value(); }, 200);
    ASSERT_TRUE(stripped.has_value());
    EXPECT_EQ(*stripped, "Akcija!");
}

}  // namespace
