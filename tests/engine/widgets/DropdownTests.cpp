/*
 * Checks a dropdown with three options through taps, keys and direct calls. The caption shows the
 * value, the listener records each notified change, and a tap opens a list object whose children
 * match the options by index. Picking an item sets the value and closes the list, while a tap
 * elsewhere or Escape closes it with the value kept.
 */
#include <gtest/gtest.h>

#include "engine/input/InputFixture.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/input/Input.hpp"
#include "engine/ui/widgets/Dropdown.hpp"

using namespace Engine;

namespace {

class DropdownTest : public Testing::InputFixture {
protected:
    DropdownTest() {
        Image* background = PlaceImage("Dropdown", CanvasObject(), {100, 1000, 500, 80});
        dropdown = background->Object()->AddComponent<Dropdown>();
        caption = Place("Label", background->Object(), {0, 0, 500, 80})->Object()->AddComponent<Text>();
        // The label covers the whole dropdown, so it must not catch the taps meant for the object
        // beneath.
        caption->SetRaycastTarget(false);
        dropdown->SetCaptionText(caption);
        dropdown->AddOptions(std::vector<std::string>{"Invoice", "Guarantee", "Both"});
        // Added after the options, so filling them leaves no entry in values.
        dropdown->onValueChanged.AddListener([this](int v) { values.push_back(v); });
        driver->Step(1);
    }
    // Null while there is no list, so look items up only after a tap has opened it.
    SceneObject* Item(int index) const {
        SceneObject* list = dropdown->ListObject();
        return list ? list->GetChild(index) : nullptr;
    }
    Dropdown* dropdown = nullptr;
    Text* caption = nullptr;
    std::vector<int> values;
};

TEST_F(DropdownTest, ValueIsClampedShownAndNotifiedOnlyOnARealChange) {
    EXPECT_EQ(caption->GetText(), "Invoice");
    dropdown->SetValue(2);
    dropdown->SetValue(2);
    dropdown->SetValue(10);  // clamps to 2: no change
    EXPECT_EQ(values, (std::vector<int>{2}));
    EXPECT_EQ(caption->GetText(), "Both");

    dropdown->SetValueWithoutNotify(1);
    EXPECT_EQ(dropdown->Value(), 1);
    EXPECT_EQ(caption->GetText(), "Guarantee");
    EXPECT_EQ(values.size(), 1u);

    dropdown->ClearOptions();
    EXPECT_EQ(dropdown->Value(), 0);
    EXPECT_EQ(caption->GetText(), "");
    // With no options left there is nothing to select: the value stays 0 and no change is
    // reported.
    dropdown->SetValue(1);
    EXPECT_EQ(dropdown->Value(), 0);
    EXPECT_EQ(values.size(), 1u);
}

TEST_F(DropdownTest, TapOpensAListAboveTheScreenAndPickingAnItemSetsTheValue) {
    input->Tap(dropdown->Object());
    ASSERT_TRUE(dropdown->IsExpanded());
    SceneObject* list = dropdown->ListObject();
    EXPECT_EQ(list->ChildCount(), 3);
    EXPECT_EQ(list->GetComponent<Canvas>()->EffectiveSortingOrder(), Dropdown::LIST_SORTING_ORDER);
    // The list hangs below the dropdown.
    auto corners = list->GetComponent<RectTransform>()->GetWorldCorners();
    // Corner 1 is the top left and corner 0 the bottom left. The dropdown's lower edge is at y =
    // 1000, and three items hang from it.
    EXPECT_FLOAT_EQ(corners[1].y, 1000);
    EXPECT_FLOAT_EQ(corners[0].y, 1000 - 3 * Dropdown::DEFAULT_ITEM_HEIGHT);

    input->Tap(Item(1));
    EXPECT_EQ(values, (std::vector<int>{1}));
    EXPECT_FALSE(dropdown->IsExpanded());
    EXPECT_EQ(caption->GetText(), "Guarantee");
    // IsExpanded is false at once, but the list object is only sure to be gone after a frame.
    driver->Step(1);
    EXPECT_EQ(CanvasObject()->Find("Dropdown List"), nullptr) << "the list is gone after the frame";
}

TEST_F(DropdownTest, PickingTheCurrentItemClosesWithoutNotifying) {
    input->Tap(dropdown->Object());
    input->Tap(Item(0));
    EXPECT_FALSE(dropdown->IsExpanded());
    EXPECT_TRUE(values.empty());
}

TEST_F(DropdownTest, TapOutsideOrEscapeClosesTheListAndChangesNothing) {
    input->Tap(dropdown->Object());
    // This point lies to the right of the dropdown, which ends at x = 600.
    input->Tap({1000, 100});
    EXPECT_FALSE(dropdown->IsExpanded());

    input->Tap(dropdown->Object());
    input->KeyDown(Key::Escape);
    EXPECT_FALSE(dropdown->IsExpanded());
    // The Escape that closes the list is used up, so code polling the key does not react to it as
    // well.
    EXPECT_FALSE(Input::GetKeyDown(Key::Escape));
    EXPECT_TRUE(values.empty());
    EXPECT_EQ(dropdown->Value(), 0);
}

TEST_F(DropdownTest, ListOpensUpwardsWhenTheScreenEndsBelow) {
    dropdown->GetRectTransform()->SetAnchoredPosition({100, 50});
    input->Tap(dropdown->Object());
    auto corners = dropdown->ListObject()->GetComponent<RectTransform>()->GetWorldCorners();
    // Only 50 units remain below, so the list stands on the dropdown's top edge: 50 + 80 = 130.
    EXPECT_FLOAT_EQ(corners[0].y, 130);
}

TEST_F(DropdownTest, NonInteractableDropdownDoesNotOpen) {
    dropdown->SetInteractable(false);
    input->Tap(dropdown->Object());
    EXPECT_FALSE(dropdown->IsExpanded());
}

}  // namespace
