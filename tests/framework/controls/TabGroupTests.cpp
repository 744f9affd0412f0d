// The tab group: one tab's view open at a time, its button active and not pressable, the
// step buttons, out-of-range steps and repeated shows.
#include <gtest/gtest.h>

#include "framework/controls/TabGroup.hpp"
#include "framework/views/View.hpp"
#include "tests/framework/controls/ControlFixture.hpp"

namespace {

using namespace ControlTesting;
using Nimbrel::UI::Controls::TabGroup;
using Nimbrel::UI::Views::View;

// Builds a menu whose views and buttons sit in parallel vectors, at the same index as their entry
// in group->tabs. The changes vector collects the view passed with each OnTabChanged, so the tests
// can check the order and number of raises.
class TabGroupTest : public ControlFixture {
protected:
    void Build(int tabCount, bool withStepButtons = true) {
        Engine::BuildScope scope;
        Engine::SceneObject* root = Engine::RectTransform::Create("Menu")->Object();
        group = root->AddComponent<TabGroup>();
        for (int i = 0; i < tabCount; ++i) {
            auto* content = Engine::RectTransform::Create("View" + std::to_string(i), root)->Object()->AddComponent<View>();
            ButtonControl* button = MakeButton({}, root);
            button->activeStyle.Sprite = activeSprite;
            group->tabs.push_back({button, content});
            views.push_back(content);
            buttons.push_back(button);
        }
        if (withStepButtons) {
            group->prevButton = MakeButton({}, root);
            group->nextButton = MakeButton({}, root);
        }
        // A view under the same root that is not added to tabs, so being a child is not enough to
        // count as one.
        outsider = Engine::RectTransform::Create("Outsider", root)->Object()->AddComponent<View>();
        // Subscribed before the first frame, so the opening of the first tab is recorded as well.
        group->OnTabChanged.Subscribe(group, [this](View* view) { changes.push_back(view); });
    }
    // Checks the other tabs too, so a view left open or a button left active fails; the current
    // tab's button must be the one that cannot be pressed.
    void ExpectCurrent(int index) {
        EXPECT_EQ(group->CurrentTab, index);
        for (int i = 0; i < static_cast<int>(views.size()); ++i) {
            SCOPED_TRACE("tab " + std::to_string(i));
            EXPECT_EQ(views[static_cast<std::size_t>(i)]->IsOpen(), i == index);
            EXPECT_EQ(buttons[static_cast<std::size_t>(i)]->IsActive(), i == index);
            EXPECT_EQ(buttons[static_cast<std::size_t>(i)]->Interactable(), i != index);
        }
    }

    std::shared_ptr<Engine::Sprite> activeSprite = MakeSprite("active");
    TabGroup* group = nullptr;
    std::vector<View*> views;
    std::vector<ButtonControl*> buttons;
    View* outsider = nullptr;
    std::vector<View*> changes;
};

TEST_F(TabGroupTest, StartsOnTheFirstTab) {
    Build(3);
    driver->Step();
    ExpectCurrent(0);
    EXPECT_EQ(changes, std::vector<View*>{views[0]});
    EXPECT_FALSE(group->prevButton->Interactable());
    EXPECT_TRUE(group->nextButton->Interactable());
    EXPECT_EQ(buttons[0]->image->GetSprite(), activeSprite);
}

TEST_F(TabGroupTest, ShowingTheMiddleTabClosesTheOthersAndRaisesOnce) {
    Build(3);
    driver->Step();
    // Drops the raise from opening the first tab, leaving what ShowTab(1) adds.
    changes.clear();
    group->ShowTab(1);
    ExpectCurrent(1);
    EXPECT_TRUE(group->prevButton->Interactable());
    EXPECT_TRUE(group->nextButton->Interactable());
    EXPECT_EQ(changes, std::vector<View*>{views[1]});
    EXPECT_NE(buttons[0]->image->GetSprite(), activeSprite);
}

TEST_F(TabGroupTest, ShowingTheCurrentTabAgainRaisesAgain) {
    Build(3);
    driver->Step();
    group->ShowTab(1);
    // A repeated show is not filtered out: the state stays the same, but listeners hear of
    // views[1] twice.
    group->ShowTab(1);
    ExpectCurrent(1);
    EXPECT_EQ(changes, (std::vector<View*>{views[0], views[1], views[1]}));
}

TEST_F(TabGroupTest, NextOnTheLastTabStaysThereOpensNothingAndRaisesNothing) {
    Build(3);
    driver->Step();
    group->ShowTab(2);
    changes.clear();
    group->ShowNextTab();
    ExpectCurrent(2);
    EXPECT_TRUE(changes.empty());
    EXPECT_FALSE(group->nextButton->Interactable());
    group->ShowPrevTab();
    ExpectCurrent(1);
    group->ShowPrevTab();
    group->ShowPrevTab();
    ExpectCurrent(0);
    // From tab 2, three steps back reach 1, then 0, then stay at 0, so there are two raises rather
    // than three.
    EXPECT_EQ(changes, (std::vector<View*>{views[1], views[0]}));
}

TEST_F(TabGroupTest, TabAndStepButtonsShowTheirTabs) {
    Build(3);
    driver->Step();
    buttons[2]->button->Press();
    ExpectCurrent(2);
    group->prevButton->button->Press();
    ExpectCurrent(1);
    group->nextButton->button->Press();
    ExpectCurrent(2);
    buttons[2]->button->Press();  // the current tab's button is not pressable
    // One raise from the start and three from the presses that led to tabs 2, 1 and 2; the last
    // press adds none.
    EXPECT_EQ(changes.size(), 4u);
}

TEST_F(TabGroupTest, IndexOfAViewThatIsNoTabIsMinusOne) {
    Build(3);
    // No frame is stepped first: the lookup needs just the tabs filled in by Build.
    EXPECT_EQ(group->GetIndexOf(views[2]), 2);
    EXPECT_EQ(group->GetIndexOf(outsider), -1);
    EXPECT_EQ(group->GetIndexOf(nullptr), -1);
}

TEST_F(TabGroupTest, AGroupWithoutTabsOrStepButtonsShowsNothing) {
    Build(0, false);
    driver->Step();
    EXPECT_EQ(group->CurrentTab, -1);
    // The next index after -1 is 0, which is out of range with no tabs, so the step opens nothing
    // and raises nothing.
    group->ShowNextTab();
    EXPECT_TRUE(changes.empty());
}

}  // namespace
