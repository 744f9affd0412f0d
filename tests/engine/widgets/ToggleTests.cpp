/*
 * Checks single toggles and toggle groups through taps and setters. MakeToggle builds a background
 * that takes the taps and a check mark that shows the state, and logs each notification as the
 * name plus "on" or "off" in `changes`. Tests compare that log, so they cover the order of
 * notifications as well as their number.
 */
#include <gtest/gtest.h>

#include "engine/input/InputFixture.hpp"
#include "engine/ui/widgets/Toggle.hpp"
#include "engine/ui/widgets/ToggleGroup.hpp"

using namespace Engine;

namespace {

class ToggleTest : public Testing::InputFixture {
protected:
    // The starting state is set silently and the listener added last, so building a toggle leaves
    // `changes` empty. The listener copies `name` because it outlives this call.
    Toggle* MakeToggle(const std::string& name, float x, ToggleGroup* group = nullptr, bool on = false) {
        Image* background = PlaceImage(name, CanvasObject(), {x, 0, 100, 100});
        Image* check = PlaceImage("Check", background->Object(), {10, 10, 80, 80});
        // The check mark covers the middle of the background; as a raycast target it would be what
        // a tap in the middle hits.
        check->SetRaycastTarget(false);
        auto* toggle = background->Object()->AddComponent<Toggle>();
        toggle->SetGraphic(check);
        toggle->SetIsOnWithoutNotify(on);
        toggle->SetGroup(group);
        toggle->onValueChanged.AddListener([this, name](bool v) { changes.push_back(name + (v ? " on" : " off")); });
        return toggle;
    }
    std::vector<std::string> changes;
};

TEST_F(ToggleTest, ValueChangedIsRaisedOnlyOnARealChange) {
    Toggle* toggle = MakeToggle("T", 0);
    toggle->SetIsOn(false);  // its own value
    EXPECT_TRUE(changes.empty());
    toggle->SetIsOn(true);
    toggle->SetIsOn(true);
    EXPECT_EQ(changes, (std::vector<std::string>{"T on"}));
    toggle->SetIsOnWithoutNotify(false);
    EXPECT_FALSE(toggle->IsOn());
    EXPECT_EQ(changes.size(), 1u);
}

TEST_F(ToggleTest, TapFlipsItAndFadesTheCheckMark) {
    Toggle* toggle = MakeToggle("T", 0);
    driver->Step(1);
    EXPECT_EQ(toggle->GetGraphic()->RendererAlpha(), 0.f);
    input->Tap(toggle->Object());
    EXPECT_TRUE(toggle->IsOn());
    // Runs slightly past the fade, so the alpha has reached its end value and can be compared
    // exactly.
    driver->RunFor(Toggle::FADE_DURATION + 0.05);
    EXPECT_EQ(toggle->GetGraphic()->RendererAlpha(), 1.f);
    input->Tap(toggle->Object());
    EXPECT_EQ(changes, (std::vector<std::string>{"T on", "T off"}));
}

// The toggle that loses its place reports before the one that was tapped: "A off", then "B on".
TEST_F(ToggleTest, GroupKeepsOneOnAndRefusesToSwitchTheLastOneOff) {
    auto* group = MakeObject("Group")->AddComponent<ToggleGroup>();
    Toggle* a = MakeToggle("A", 0, group, true);
    Toggle* b = MakeToggle("B", 200, group);
    driver->Step(1);

    input->Tap(b->Object());
    EXPECT_EQ(changes, (std::vector<std::string>{"A off", "B on"}));
    EXPECT_FALSE(a->IsOn());

    // Tapping the toggle that is on changes nothing and tells nobody.
    changes.clear();
    input->Tap(b->Object());
    EXPECT_TRUE(b->IsOn());
    EXPECT_TRUE(changes.empty());

    group->SetAllowSwitchOff(true);
    input->Tap(b->Object());
    EXPECT_FALSE(b->IsOn());
    EXPECT_EQ(changes, (std::vector<std::string>{"B off"}));
}

// The group's rule still holds after a silent set, but neither the toggle set nor the one it
// displaces raises a notification.
TEST_F(ToggleTest, SilentSetInAGroupTurnsTheOthersOffSilently) {
    auto* group = MakeObject("Group")->AddComponent<ToggleGroup>();
    Toggle* a = MakeToggle("A", 0, group, true);
    Toggle* b = MakeToggle("B", 200, group);
    driver->Step(1);
    b->SetIsOnWithoutNotify(true);
    EXPECT_FALSE(a->IsOn());
    EXPECT_TRUE(changes.empty());
}

// With none on, the first toggle is switched on unless switching off is allowed; with both on, the
// first stays on and the second goes off.
TEST_F(ToggleTest, GroupStartsWithExactlyOneOn) {
    struct Case {
        bool aOn, bOn, allowOff;
        bool wantA, wantB;
    } cases[] = {
        {false, false, false, true, false},
        {false, false, true, false, false},
        {true, true, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.aOn << c.bOn << c.allowOff);
        SceneObject* holder = MakeObject("Holder");
        holder->SetActive(false);
        auto* group = holder->AddComponent<ToggleGroup>();
        group->SetAllowSwitchOff(c.allowOff);
        Toggle* a = MakeToggle("A", 0, group);
        Toggle* b = MakeToggle("B", 200, group);
        // While the group is inactive it does not keep its rule, so both can be on.
        a->SetIsOnWithoutNotify(c.aOn);
        b->SetIsOnWithoutNotify(c.bOn);
        // Activating the group and stepping once is what brings its rule into force on the states
        // set above.
        holder->SetActive(true);
        driver->Step(1);
        EXPECT_EQ(a->IsOn(), c.wantA);
        EXPECT_EQ(b->IsOn(), c.wantB);
        // Each case builds its own group and toggles, so the previous ones are removed before the
        // next case starts.
        DestroyImmediate(holder);
        DestroyImmediate(a->Object());
        DestroyImmediate(b->Object());
    }
}

}  // namespace
