/*
 * Checks that text typed by a user passes through escaping and the rich-text parser unchanged, its
 * tags shown as characters.
 */
#include <gtest/gtest.h>

#include "engine/ui/text/RichTextParser.hpp"
#include "framework/utilities/RichTextUtility.hpp"

namespace {

using Engine::RichTextParser;
using Orvalis::Utility::RichTextUtility;

TEST(RichTextUtilityTest, TypedTagsShowAsTyped) {
    const char* typed[] = {
        "<size=200>Huge</size>",
        "<color=red>Red</color> shop",
        "<b>bold</b> & <i>",
        "a</noparse><size=90>b",
        "</noparse>",
        "ends with <",
        "Šljivić d.o.o.",
    };
    for (const char* text : typed) {
        // Bold markup around the escaped text must reach the single run, while tags inside, even a
        // typed noparse closing tag, must neither split the run nor style it.
        std::string shown = "<b>" + RichTextUtility::Escape(text) + "</b>";
        auto runs = RichTextParser::Parse(shown);
        ASSERT_EQ(runs.size(), 1u) << text;
        EXPECT_EQ(runs[0].text, text);
        EXPECT_TRUE(runs[0].bold) << "the markup around it still applies";
        EXPECT_FALSE(runs[0].size.has_value()) << text;
        EXPECT_FALSE(runs[0].color.has_value()) << text;
    }
    EXPECT_EQ(RichTextUtility::Escape(""), "");
}

}  // namespace
