/*
 * Checks rich text from parsing to measured layout. The parser tests compare the styled runs made
 * from a tagged string, and the component tests measure a Text in a box of known size. Real fonts
 * shape the text, so sizes are checked by ranges and by comparison with earlier measurements
 * rather than by exact numbers. Measurements are read straight after a property changes, without
 * stepping the driver.
 */
#include <gtest/gtest.h>
#include <pango/pango.h>

#include <vector>

#include "UIFixture.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/text/RichTextParser.hpp"

namespace {

using namespace Engine;

// One input string and the complete list of runs it must give, including where one run ends and
// the next begins.
struct ParseCase {
    const char* name;
    const char* input;
    std::vector<TextRun> runs;
};

// The other builders start from this run and change just the fields they name, so a comparison
// also catches a style that the parser set by mistake.
TextRun Plain(std::string text) {
    TextRun run;
    run.text = std::move(text);
    return run;
}
TextRun Bold(std::string text, bool italic = false) {
    TextRun run = Plain(std::move(text));
    run.bold = true;
    run.italic = italic;
    return run;
}
TextRun Italic(std::string text) {
    TextRun run = Plain(std::move(text));
    run.italic = true;
    return run;
}
TextRun Colored(std::string text, Color color) {
    TextRun run = Plain(std::move(text));
    run.color = color;
    return run;
}
TextRun Sized(std::string text, float size) {
    TextRun run = Plain(std::move(text));
    run.size = size;
    return run;
}
// A percentage size is kept as a factor beside the absolute size, not multiplied into it: 50%
// inside a size of 50 gives scale 0.5 and size 50.
TextRun Scaled(std::string text, float scale, std::optional<float> size = std::nullopt) {
    TextRun run = Plain(std::move(text));
    run.scale = scale;
    run.size = size;
    return run;
}
TextRun Linked(std::string text, std::string id) {
    TextRun run = Plain(std::move(text));
    run.linkId = std::move(id);
    return run;
}

class RichTextParseTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(RichTextParseTest, YieldsStyledRuns) {
    const ParseCase& c = GetParam();
    EXPECT_EQ(RichTextParser::Parse(c.input), c.runs);
}

// A tag that is unknown, malformed or closed out of order stays in the text, joined to the run
// around it: in "<b>x</i>y</b>" the stray "</i>" becomes bold text. An open tag with no closing
// tag applies to the end of the input. Inside noparse even "</b>" is text, and the bold style
// still holds until the real closing tag after it. An alpha of 80 in hex is 128, hence 128 / 255.
INSTANTIATE_TEST_SUITE_P(
    Cases, RichTextParseTest,
    ::testing::Values(
        ParseCase{"PlainText", "Dobar dan", {Plain("Dobar dan")}},
        ParseCase{"Empty", "", {}},
        ParseCase{"BoldWord", "a <b>bold</b> word", {Plain("a "), Bold("bold"), Plain(" word")}},
        ParseCase{"NestedBoldItalic", "<b>x<i>y</i></b>", {Bold("x"), Bold("y", true)}},
        ParseCase{"HexColour", "<color=#FF0000>red</color>", {Colored("red", {1, 0, 0, 1})}},
        ParseCase{"HexColourWithAlpha", "<color=#00FF0080>g</color>", {Colored("g", {0, 1, 0, 128 / 255.f})}},
        ParseCase{"NamedColourQuoted", "<color=\"white\">w</color>", {Colored("w", {1, 1, 1, 1})}},
        ParseCase{"Size", "<size=50>big</size> small", {Sized("big", 50), Plain(" small")}},
        ParseCase{"LinkQuoted", "see <link=\"terms\">terms</link>.", {Plain("see "), Linked("terms", "terms"), Plain(".")}},
        ParseCase{"LinkBare", "<link=42>x</link>", {Linked("x", "42")}},
        ParseCase{"UnknownTagIsLiteral", "<u>x</u>", {Plain("<u>x</u>")}},
        ParseCase{"BadColourIsLiteral", "<color=#GG0000>x</color>", {Plain("<color=#GG0000>x</color>")}},
        ParseCase{"BadSizeIsLiteral", "<size=big>x</size>", {Plain("<size=big>x</size>")}},
        ParseCase{"RelativeSize", "<size=125%>big</size> and <size=50><size=\"50%\">x</size></size>",
                  {Scaled("big", 1.25f), Plain(" and "), Scaled("x", 0.5f, 50)}},
        ParseCase{"BadRelativeSizeIsLiteral", "<size=%>x</size>", {Plain("<size=%>x</size>")}},
        ParseCase{"AlignIsTakenWithoutStyle", "<align=\"center\"><b>T</b></align>\n", {Bold("T"), Plain("\n")}},
        ParseCase{"UnknownAlignIsLiteral", "<align=up>x</align>", {Plain("<align=up>x</align>")}},
        ParseCase{"MismatchedCloseIsLiteral", "<b>x</i>y</b>", {Bold("x</i>y")}},
        ParseCase{"StrayCloseIsLiteral", "x</b>", {Plain("x</b>")}},
        ParseCase{"UnclosedRunsToEnd", "<i>slanted", {Italic("slanted")}},
        ParseCase{"LessThanAlone", "1 < 2 and <b>3</b>", {Plain("1 < 2 and "), Bold("3")}},
        ParseCase{"NoClosingBracket", "a <b", {Plain("a <b")}},
        ParseCase{"UpperCaseTag", "<B>x</B>", {Bold("x")}},
        ParseCase{"NoparseShowsTagsLiterally", "<b><noparse><size=80>x</b></noparse></b>!", {Bold("<size=80>x</b>"), Plain("!")}},
        ParseCase{"UnclosedNoparseRunsToEnd", "<noparse><i>x", {Plain("<i>x")}}),
    [](const ::testing::TestParamInfo<ParseCase>& info) { return info.param.name; });

TEST(RichTextParserTest, PlainModeKeepsTagsAndPlainTextDropsThem) {
    // The second argument turns tag handling off, so the whole input comes back as a single
    // unstyled run.
    EXPECT_EQ(RichTextParser::Parse("<b>x</b>", false), std::vector<TextRun>{Plain("<b>x</b>")});
    EXPECT_EQ(RichTextParser::PlainText("<b>Cijena:</b> <color=red>9,99 €</color>"), "Cijena: 9,99 €");
    // Five hex digits fit no accepted form and give no value. In the three-digit form each "f"
    // stands for a full channel.
    EXPECT_FALSE(RichTextParser::ParseColor("#12345").has_value());
    EXPECT_FALSE(RichTextParser::ParseColor("nocolour").has_value());
    EXPECT_EQ(*RichTextParser::ParseColor("#fff"), Color(1, 1, 1, 1));
}

class TextTest : public Testing::UIFixture {
protected:
    // The box size matters because its width is the wrap width; tests that want a single line pass
    // a generous one.
    Text* MakeText(const std::string& content, Vector2 size, float fontSize = 40) {
        auto* rect = Box("Label", root->Object(), size);
        auto* text = rect->Object()->AddComponent<Text>();
        text->SetFontSize(fontSize);
        text->SetText(content);
        return text;
    }
};

// The first two measurements are the yardstick for the rest, so they are taken in a 2000-wide box
// where nothing wraps.
TEST_F(TextTest, PreferredSizesComeFromTheFontAndGrowWithWrappedLines) {
    Text* text = MakeText("Kratko", {2000, 100});
    float shortWidth = text->PreferredWidth();
    float lineHeight = text->PreferredHeight();
    EXPECT_GT(shortWidth, 40);
    EXPECT_GT(lineHeight, 40);
    EXPECT_LT(lineHeight, 70);

    text->SetText("Kratko Kratko");
    EXPECT_GT(text->PreferredWidth(), shortWidth * 1.8f);

    // Narrow box: the same words wrap onto several lines and the height grows by whole lines.
    text->GetRectTransform()->SetSizeDelta({shortWidth * 1.2f, 100});
    // The box is 1.2 times one word wide, while both words together need more than 1.8 times, so
    // exactly one word fits on each line.
    EXPECT_EQ(text->LineCount(), 2);
    EXPECT_NEAR(text->PreferredHeight(), 2 * lineHeight, 2);
    // Without wrapping it stays one line whatever the box.
    text->SetHorizontalOverflow(Text::HorizontalWrapMode::Overflow);
    EXPECT_EQ(text->LineCount(), 1);
    EXPECT_NEAR(text->PreferredHeight(), lineHeight, 0.5f);

    // Bigger font, bigger text; bold is wider than regular.
    float regular = text->PreferredWidth();
    // Overflow mode is still on here, so the wider bold text cannot wrap and its width compares
    // directly with the regular one.
    text->SetFontStyle(FontStyle::Bold);
    EXPECT_GT(text->PreferredWidth(), regular);
    text->SetFontSize(80);
    EXPECT_GT(text->PreferredHeight(), lineHeight * 1.8f);

    text->SetText("");
    // Empty text takes no space at all, not even the height of one line.
    EXPECT_EQ(text->PreferredWidth(), 0);
    EXPECT_EQ(text->PreferredHeight(), 0);
}

TEST_F(TextTest, ALayoutIsKeptUntilItsTextSizeOrWrapWidthChanges) {
    Text* text = MakeText("Svježi kruh i mlijeko", {2000, 200}, 55);
    // Keeping the address lets the test see whether the same layout object is returned; equal
    // measurements alone would not show that.
    const TextLayout* kept = &text->Layout();
    // Moving the text, or asking again, reuses the layout: shaping is the costly part.
    text->GetRectTransform()->SetAnchoredPosition({30, -12.5f});
    EXPECT_EQ(&text->Layout(), kept);
    EXPECT_EQ(&text->Layout(), kept);

    // Each of text, font size (the app's three reading sizes), style and wrap width lays it out again.
    const float width = kept->Size().x;
    // The old width was copied before this change, so the comparison does not read the earlier
    // layout after the text has moved on.
    text->SetText("Svježi kruh");
    EXPECT_EQ(text->Layout().PlainText(), "Svježi kruh");
    EXPECT_LT(text->Layout().Size().x, width);
    float previous = text->Layout().Size().y;
    // The order makes every size differ from the one before it, starting from 55, so each pass
    // must give a new height.
    for (float size : {63.f, 50.f, 55.f}) {
        text->SetFontSize(size);
        EXPECT_NE(text->Layout().Size().y, previous) << size;
        previous = text->Layout().Size().y;
    }
    const float regular = text->Layout().Size().x;
    text->SetFontStyle(FontStyle::Bold);
    EXPECT_GT(text->Layout().Size().x, regular);
    // Bold is wider than the regular width measured above, so 0.6 of that width cannot hold both
    // words and the text must wrap. The wrap width has to arrive unrounded.
    text->GetRectTransform()->SetSizeDelta({regular * 0.6f, 200});
    EXPECT_EQ(text->Layout().WrapWidth(), regular * 0.6f);
    EXPECT_GT(text->Layout().LineCount(), 1);
}

TEST_F(TextTest, CroatianLettersAndEuroSignHaveGlyphs) {
    Text* text = MakeText("čćđšž ČĆĐŠŽ 12,50 €", {1000, 100});
    // Pango counts the characters for which it found no glyph in any available font, so zero means
    // nothing here is drawn as a placeholder box.
    EXPECT_EQ(pango_layout_get_unknown_glyphs_count(text->Layout().Native()), 0);
    EXPECT_GT(text->PreferredWidth(), 100);
}

TEST_F(TextTest, RichTextSizeAndLineSpacingChangeTheMeasure) {
    // The 80-unit letter makes the line taller than the base size of 40 would, which the plain "a
    // B" is compared with below.
    Text* text = MakeText("a <size=80>B</size>", {1000, 200});
    float withSize = text->PreferredHeight();
    // Switching rich text off turns the tags into visible characters, and it stays off for the
    // rest of the test.
    text->SetSupportRichText(false);
    EXPECT_EQ(text->PlainText(), "a <size=80>B</size>");
    text->SetText("a B");
    EXPECT_LT(text->PreferredHeight(), withSize);

    text->SetText("one\ntwo\nthree");
    float normal = text->PreferredHeight();
    // Three lines are used because spacing adds height between lines; a single line might hardly
    // show it.
    text->SetLineSpacing(2);
    EXPECT_GT(text->PreferredHeight(), normal * 1.5f);
}

// Link areas are given in the rectangle's local units, measured from its pivot, so they can be
// compared with GetRect and shifted to the screen by adding the position.
TEST_F(TextTest, LinksHaveAreasInsideTheTextThatHitTestingFinds) {
    Text* text = MakeText("Read the <link=\"terms\">terms</link> now", {1000, 100});
    text->SetAlignment(TextAnchor::MiddleCenter);
    auto links = text->Links();
    ASSERT_EQ(links.size(), 1u);
    EXPECT_EQ(links[0].id, "terms");
    ASSERT_EQ(links[0].rects.size(), 1u);
    Rect area = links[0].rects[0];
    Rect rect = text->GetRectTransform()->GetRect();
    // Inside the box, away from both ends of the sentence.
    EXPECT_GT(area.x, rect.x + 50);
    EXPECT_LT(area.XMax(), rect.XMax() - 50);
    EXPECT_GT(area.width, 40);

    Vector3 centre = text->GetRectTransform()->Position();
    // Adding the offset directly works because the label has neither scale nor rotation and the
    // canvas keeps its default scale.
    Vector2 onLink{centre.x + area.Center().x, centre.y + area.Center().y};
    EXPECT_EQ(text->LinkAtScreenPoint(onLink), std::optional<std::string>("terms"));
    // This point is 5 units inside the left edge of the box, where centred text leaves empty
    // space, so it hits the label but no link.
    EXPECT_EQ(text->LinkAtScreenPoint({centre.x + rect.x + 5, centre.y}), std::nullopt);
}

TEST_F(TextTest, WrappedLinkSpansSeveralLines) {
    Text* text = MakeText("<link=\"a\">one two three four five six</link>", {200, 400}, 30);
    auto links = text->Links();
    // A wrapped link stays one entry with its id and gets a rectangle for each piece. With y up,
    // the first line has the larger y.
    ASSERT_EQ(links.size(), 1u);
    EXPECT_GE(links[0].rects.size(), 2u);
    EXPECT_GT(links[0].rects[0].y, links[0].rects[1].y);  // first line above the second
}

}  // namespace
