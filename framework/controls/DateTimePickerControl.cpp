/*
 * Lets the user pick a moment by stepping its parts with arrow buttons. Each button calls Step,
 * which changes the stored date, redraws through Show and raises the event; SetSelectedDate stores
 * and redraws without raising it. Both store whole minutes only.
 */
#include "framework/controls/DateTimePickerControl.hpp"

#include "engine/ui/Text.hpp"
#include "framework/controls/ButtonControl.hpp"

namespace Nimbrel::UI::Controls {

namespace {

Engine::DateTime WholeMinute(Engine::DateTime value) {
    // Removes the ticks past the last full minute: 14:37:25 becomes 14:37:00.
    return value.AddTicks(-(value.Ticks() % Engine::TimeSpan::TICKS_PER_MINUTE));
}

}  // namespace

void DateTimePickerControl::Awake() {
    Control::Awake();
    for (int i = 0; i < PART_COUNT; ++i) {
        const Part part = static_cast<Part>(i);
        // The part is captured by value, since the loop variable is gone when a click arrives.
        if (auto* up = upButtons[i].Get()) up->OnClick().AddListener(this, [this, part] { Step(part, 1); });
        if (auto* down = downButtons[i].Get()) down->OnClick().AddListener(this, [this, part] { Step(part, -1); });
    }
    Show();
}

void DateTimePickerControl::SetSelectedDate(std::optional<Engine::DateTime> value) {
    selectedDate = value ? std::optional(WholeMinute(*value)) : std::nullopt;
    Show();
}

void DateTimePickerControl::Step(Part part, int delta) {
    Engine::DateTime from = selectedDate ? *selectedDate : WholeMinute(clock());
    Engine::DateTime to = from;
    // Stepping from nothing shows the present first rather than jumping past it.
    if (selectedDate) {
        switch (part) {
            case Part::Day: to = from.AddDays(delta); break;
            case Part::Month: to = from.AddMonths(delta); break;
            case Part::Year: to = from.AddYears(delta); break;
            case Part::Hour: to = from.AddHours(delta); break;
            case Part::Minute: to = from.AddMinutes(delta); break;
        }
        // A step out of the span is ignored: one day down from 1 January 1900 changes nothing and
        // raises no event.
        if (to.Year() < MIN_YEAR || to.Year() > MAX_YEAR) return;
    }
    selectedDate = to;
    Show();
    OnSelectedDateChanged.Raise(selectedDate);
}

void DateTimePickerControl::Show() {
    if (Engine::Text* text = selectedText.Get())
        text->SetText(selectedDate ? selectedDate->ToString(SHOWN_FORMAT) : emptyText);
    // Ordered as the values of Part, because the same index picks the text field.
    static constexpr const char* PART_FORMATS[PART_COUNT] = {"dd", "MM", "yyyy", "HH", "mm"};
    for (int i = 0; i < PART_COUNT; ++i)
        if (Engine::Text* text = partTexts[i].Get())
            text->SetText(selectedDate ? selectedDate->ToString(PART_FORMATS[i]) : emptyText);
}

}  // namespace Nimbrel::UI::Controls
