/*
 * Checks the text dump of a UI tree: one line per object, indented two spaces per level, with its
 * rectangle and whichever extras apply. The first test builds a small tree under the fixture's
 * canvas and compares the whole string, so a change in order, spacing or rounding fails it.
 */
#include <gtest/gtest.h>

#include "UIFixture.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/UITreeDump.hpp"

namespace {

using namespace Engine;

class UITreeDumpTest : public Testing::UIFixture {};

TEST_F(UITreeDumpTest, ListsNamesFlagsRectsAlphaAndTexts) {
    canvas->SetSortingOrder(3);
    auto* header = RectTransform::Create("Header", root->Object());
    header->SetAnchors({0, 1}, {1, 1});
    header->SetPivot({0.5f, 1});
    header->SetSizeDelta({0, 200});
    header->Object()->AddComponent<Image>();
    auto* title = Stretch("Title", header->Object());
    title->Object()->AddComponent<Text>()->SetText("Dobrodošli \"dragi\"\n<b>korisniče</b>");
    // Centred on 1080 x 1920, the box starts at x = (1080 - 300) / 2 = 390 and y = (1920 - 100.25)
    // / 2 = 909.875, so the odd height also tests rounding to one decimal.
    auto* panel = Box("Panel", root->Object(), {300, 100.25f});
    panel->Object()->AddComponent<CanvasGroup>()->SetAlpha(0.5f);
    Box("Hidden", panel->Object(), {10, 10})->Object()->SetActive(false);
    auto* off = Box("Off", panel->Object(), {10, 10})->Object()->AddComponent<Image>();
    off->SetEnabled(false);

    EXPECT_EQ(UITreeDump(root->Object()),
              "Canvas rect=(0,0,1080,1920) canvas=3\n"
              "  Header rect=(0,1720,1080,200) image\n"
              "    Title rect=(0,1720,1080,200) text=\"Dobrodošli \\\"dragi\\\"\\nkorisniče\"\n"
              "  Panel rect=(390,909.9,300,100.3) alpha=0.5\n"
              "    Hidden [inactive] rect=(535,955,10,10) alpha=0.5\n"
              "    Off rect=(535,955,10,10) alpha=0.5 image off\n");
}

TEST_F(UITreeDumpTest, NullRootGivesNothing) { EXPECT_EQ(UITreeDump(nullptr), ""); }

}  // namespace
