// The screen kit's nodes as a user meets them: where placements put a node, a button that
// takes taps and shows its icon, a toggle, an input field with its placeholder, a scrolling
// column as tall as its content, and a recycling list over the kit's scroll node.
#include <gtest/gtest.h>

#include "engine/recycling/RecyclingListFixture.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/layout/HorizontalLayoutGroup.hpp"
#include "engine/ui/layout/LayoutRebuilder.hpp"
#include "engine/ui/widgets/ScrollRect.hpp"
#include "engine/ui/widgets/Toggle.hpp"
#include "framework/controls/ButtonControl.hpp"
#include "framework/controls/ToggleControl.hpp"
#include "framework/screens/ScreenKit.hpp"
#include "framework/screens/ShapeSprites.hpp"

namespace {

using Kit = Nimbrel::UI::Screens::ScreenKit;
using Nimbrel::UI::Screens::Cell;
using Nimbrel::UI::Screens::Placement;

// Tests share the recycling-list fixture's canvas, driver and input. Each builds its node under
// one panel of known size, so that expected numbers can be worked out by hand.
class ScreenKitTest : public Testing::RecyclingListFixture {
protected:
    // A 1000 x 800 panel at (40, 60) of the screen.
    Engine::SceneObject* Panel() {
        // The panel is placed on the first call and reused afterwards, so several nodes in one
        // test measure against the same parent.
        if (!panel) panel = Place("Panel", CanvasObject(), {40, 60, 1000, 800})->Object();
        return panel;
    }
    static Engine::Rect ScreenRect(Engine::SceneObject* object) {
        return Engine::RectTransform::Of(object)->WorldRect();
    }
    Engine::SceneObject* panel = nullptr;
};

struct PlacementCase {
    const char* name;
    Placement place;
    Engine::Rect expected;  // on screen, with the panel at (40, 60) and 1000 x 800
};

// Rects have their origin at the bottom left with y growing upward, so the panel's top edge is at
// 60 + 800 = 860. The top band of 160 therefore starts at 860 - 160 = 700. For the top-left case
// the offset moves the node's centre from the corner (40, 860) to (158, 742), and taking off half
// of 140 gives (88, 672). Span's -8 is the total change in size, 4 on each side: the right half
// starts at 540, the node at 544, and 500 - 8 = 492.
TEST_F(ScreenKitTest, PlacementsPutNodesWhereTheirNamesSay) {
    const PlacementCase cases[] = {
        {"fill", Placement::Fill(), {40, 60, 1000, 800}},
        {"fill inset", Placement::Fill({60, 10}), {100, 70, 880, 780}},
        {"sized at the centre, moved", Placement::Sized({200, 100}, {0, 50}), {440, 460, 200, 100}},
        {"at the top left", Placement::At({0, 1}, {140, 140}, {118, -118}), {88, 672, 140, 140}},
        {"top band", Placement::Top(160), {40, 700, 1000, 160}},
        {"bottom band", Placement::Bottom(200), {40, 60, 1000, 200}},
        {"right half, shrunk", Placement::Span({0.5f, 0}, {1, 1}, {-8, -8}), {544, 64, 492, 792}},
    };
    for (const auto& c : cases) {
        Engine::Rect r = ScreenRect(Kit::Node(Panel(), c.name, c.place)->Object());
        EXPECT_NEAR(r.x, c.expected.x, 0.01) << c.name;
        EXPECT_NEAR(r.y, c.expected.y, 0.01) << c.name;
        EXPECT_NEAR(r.width, c.expected.width, 0.01) << c.name;
        EXPECT_NEAR(r.height, c.expected.height, 0.01) << c.name;
    }
}

TEST_F(ScreenKitTest, AButtonInARowTakesTapsAndShowsItsIconOnceGivenOne) {
    // With expandWidth off the button keeps the 400 of its cell, which is checked below; the row
    // itself is 1000 wide.
    auto* row = Kit::Row(Panel(), "Row", {.place = Placement::Fill(), .gap = 24, .expandWidth = false});
    auto* button = Kit::Button(row->Object(), "Ok",
                               {.cell = Cell::Size(400, 120), .row = true, .gap = 16, .iconSize = 56}, "OK");
    // The frame lets the row lay out the button before the tap is aimed at it.
    driver->Step();
    int clicks = 0;
    button->OnClick().AddListener(button, [&] { ++clicks; });
    input->Tap(button->Object());
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(button->Text(), "OK");
    EXPECT_NEAR(ScreenRect(button->Object()).width, 400, 0.01);
    // The icon node exists from the start but is inactive, and SetIcon activates it. The assertion
    // stops the test before a missing icon would be dereferenced.
    ASSERT_TRUE(button->icon);
    EXPECT_FALSE(button->icon->Object()->ActiveSelf()) << "no icon until a sprite is given";
    button->SetIcon(Nimbrel::UI::Screens::ShapeSprites::Disc(16));
    EXPECT_TRUE(button->icon->Object()->ActiveSelf());
}

TEST_F(ScreenKitTest, AToggleFlipsOnATapAndShowsItsCheckmarkWhileOn) {
    auto* toggle = Kit::Toggle(Panel(), "Toggle", {.place = Placement::Sized({300, 100})}, "Wi-Fi");
    driver->Step();
    std::vector<bool> heard;
    toggle->OnValueChanged().AddListener(toggle, [&](bool on) { heard.push_back(on); });
    input->Tap(toggle->Object());
    EXPECT_TRUE(toggle->IsOn());
    // The state flips with the tap itself, but the checkmark's alpha is read only after half a
    // second, which leaves time for a fade to finish.
    driver->RunFor(0.5);
    EXPECT_GT(toggle->toggle->GetGraphic()->EffectiveAlpha(), 0.99f);
    input->Tap(toggle->Object());
    driver->RunFor(0.5);
    // One notification for each tap, carrying the new state; a repeated or missing call would
    // change this list.
    EXPECT_EQ(heard, (std::vector<bool>{true, false}));
    EXPECT_LT(toggle->toggle->GetGraphic()->EffectiveAlpha(), 0.01f);
    EXPECT_EQ(toggle->text->GetText(), "Wi-Fi");
}

TEST_F(ScreenKitTest, AnInputFieldTakesTypedTextAndHidesItsPlaceholder) {
    Engine::InputField* field = Kit::InputField(Panel(), "Name", {.place = Placement::Sized({600, 120})}, "Your name");
    driver->Step();
    // The cast is unchecked and relies on the kit having built the placeholder as a Text.
    auto* placeholder = static_cast<Engine::Text*>(field->Placeholder());
    EXPECT_EQ(placeholder->GetText(), "Your name");
    EXPECT_TRUE(placeholder->Enabled());
    input->Tap(field->Object());
    EXPECT_TRUE(field->IsFocused());
    input->Type("Ana");
    EXPECT_EQ(field->GetText(), "Ana");
    ASSERT_TRUE(field->TextComponent());
    EXPECT_EQ(field->TextComponent()->GetText(), "Ana") << "shown on the field";
    // The placeholder is hidden by disabling its component, so its own text is not what signals
    // the change.
    EXPECT_FALSE(placeholder->Enabled());
}

TEST_F(ScreenKitTest, AScrollColumnIsAsTallAsWhatItHoldsAndStartsAtTheTop) {
    Engine::ScrollRect* scroll =
        Kit::ScrollColumn(Panel(), "Scroll", {.place = Placement::Sized({500, 300}), .gap = 10, .mask = true});
    for (int i = 0; i < 4; ++i)
        Kit::Label(scroll->Content()->Object(), "Line" + std::to_string(i), {.cell = Cell::Size(-1, 100)}, "line");
    // The content's height comes from its children, so the layout is forced from the scroll node
    // down before anything is measured.
    Engine::LayoutRebuilder::ForceRebuildLayoutImmediate(Engine::RectTransform::Of(scroll->Object()));
    driver->Step();
    Engine::Rect content = ScreenRect(scroll->Content()->Object());
    Engine::Rect view = ScreenRect(scroll->Object());
    // Four lines of 100 and three gaps of 10 make 430, more than the 300 of the view. The content
    // overflows by 130, so the check of its top edge below can tell a start at the top from one at
    // the bottom.
    EXPECT_NEAR(content.height, 4 * 100 + 3 * 10, 0.01);
    EXPECT_NEAR(content.width, view.width, 0.01);
    EXPECT_NEAR(content.y + content.height, view.y + view.height, 0.01) << "its top at the view's top";
}

TEST_F(ScreenKitTest, AListShowsItsRowsInsideItsNode) {
    // The inset takes 100 from both the top and the bottom of the 800 high panel, leaving 600 for
    // the list, whose lower edge is at 160.
    auto* list = Kit::List<Testing::LabelList>(Panel(), "List",
                                               {.place = Placement::Fill({0, 100}), .rowResource = Testing::TEST_ROW});
    driver->Step();
    list->data->ResetItems(Testing::Entries(20));
    driver->Step();
    auto rows = list->VisibleRows();
    // Of the 20 entries just the six that fit have rows. The assertion guards the front() calls
    // that follow, which need a row to exist.
    ASSERT_EQ(rows.size(), 6u) << "600 high, rows of 100";
    EXPECT_EQ(Label(rows.front()), "Item 0");
    EXPECT_NEAR(Top(rows.front()), ScreenRect(list->Object()).y + 600, 0.05);
}

}  // namespace
