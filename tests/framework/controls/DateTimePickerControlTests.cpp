/*
 * Steps a date picker through its parts and checks the date, the texts shown and the change
 * notifications. The picker's clock is replaced by a fixed time, so a first step from an empty
 * value has a known result. Changes are collected in `changes` as optional dates, since the picker
 * can also hold no date.
 */
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "framework/controls/ButtonControl.hpp"
#include "framework/controls/DateTimePickerControl.hpp"
#include "tests/framework/controls/ControlFixture.hpp"

namespace {

using Nimbrel::UI::Controls::DateTimePickerControl;
using Part = DateTimePickerControl::Part;

class DateTimePickerControlTest : public ControlTesting::ControlFixture {
protected:
    // Only the month has a button and a text here; the other parts are stepped through Step. The
    // clock stands at the last minute of 31 January in a leap year, so that single steps cross
    // month and day ends.
    DateTimePickerControl* MakePicker() {
        Engine::BuildScope scope;
        Engine::SceneObject* object = Engine::RectTransform::Create("Picker", nullptr)->Object();
        auto* picker = object->AddComponent<DateTimePickerControl>();
        picker->selectedText = Engine::RectTransform::Create("Selected", object)->Object()->AddComponent<Engine::Text>();
        picker->upButtons[static_cast<int>(Part::Month)] = MakeButton({}, object);
        picker->partTexts[static_cast<int>(Part::Month)] =
            Engine::RectTransform::Create("Month", object)->Object()->AddComponent<Engine::Text>();
        picker->clock = [] { return Engine::DateTime(2024, 1, 31, 23, 59, 42); };
        picker->OnSelectedDateChanged.Subscribe([this](std::optional<Engine::DateTime> value) { changes.push_back(value); });
        return picker;
    }
    std::vector<std::optional<Engine::DateTime>> changes;
};

TEST_F(DateTimePickerControlTest, StepsFromNothingStartAtThePresentMinuteThenFollowTheCalendar) {
    DateTimePickerControl* picker = MakePicker();
    EXPECT_EQ(picker->selectedText->GetText(), "-");
    // With no date chosen, the first press takes the present minute and does not add a month:
    // January stays January.
    picker->upButtons[static_cast<int>(Part::Month)]->OnClick().Invoke();
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(picker->SelectedDate(), Engine::DateTime(2024, 1, 31, 23, 59)) << "seconds dropped, nothing skipped";
    EXPECT_EQ(picker->selectedText->GetText(), "31.01.2024. 23:59");

    struct Case {
        Part part;
        int delta;
        Engine::DateTime shown;
    };
    const Case cases[] = {
        {Part::Month, 1, {2024, 2, 29, 23, 59}},  // the last day of a shorter month
        {Part::Minute, 1, {2024, 3, 1, 0, 0}},
        {Part::Hour, -1, {2024, 2, 29, 23, 0}},
        {Part::Year, 1, {2025, 2, 28, 23, 0}},
        {Part::Day, -1, {2025, 2, 27, 23, 0}},
    };
    // Each case continues from the date the previous one left. One month after 31 January is 29
    // February 2024, and one year after 29 February is 28 February 2025.
    for (const Case& c : cases) {
        picker->Step(c.part, c.delta);
        EXPECT_EQ(picker->SelectedDate(), c.shown) << static_cast<int>(c.part);
    }
    EXPECT_EQ(picker->partTexts[static_cast<int>(Part::Month)]->GetText(), "02");
    // One change from the button and five from the table.
    EXPECT_EQ(changes.size(), 6u);
}

// Setting a date from code is silent, and so is a step past MAX_YEAR, which leaves the date as it
// was. The 15 seconds given do not appear in the text.
TEST_F(DateTimePickerControlTest, SettingAValueRaisesNothingAndTheYearsStayWithinTheirSpan) {
    DateTimePickerControl* picker = MakePicker();
    picker->SetSelectedDate(Engine::DateTime(DateTimePickerControl::MAX_YEAR, 12, 1, 8, 30, 15));
    EXPECT_TRUE(changes.empty());
    EXPECT_EQ(picker->selectedText->GetText(), "01.12.2200. 08:30");
    picker->Step(Part::Year, 1);
    EXPECT_EQ(picker->SelectedDate()->Year(), DateTimePickerControl::MAX_YEAR);
    EXPECT_TRUE(changes.empty()) << "a refused step changes nothing";
    picker->SetSelectedDate(std::nullopt);
    EXPECT_EQ(picker->selectedText->GetText(), "-");
}

}  // namespace
