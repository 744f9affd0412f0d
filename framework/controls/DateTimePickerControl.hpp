#pragma once
// A small date-and-time picker: the chosen moment as "dd.MM.yyyy. HH:mm" and one pair of
// arrows per part (day, month, year, hour, minute). The value is absent until a moment is set
// or the user steps a part; stepping from nothing starts at the clock's present minute.
// Months and years step as the calendar does (31 January plus one month is 28 or 29 February).
#include <array>
#include <functional>
#include <optional>
#include <string>

#include "engine/core/Event.hpp"
#include "engine/core/Ref.hpp"
#include "engine/json/DateTime.hpp"
#include "framework/controls/Control.hpp"

namespace Engine {
class Text;
}

namespace Nimbrel::UI::Controls {

class ButtonControl;

class DateTimePickerControl : public Control {
public:
    enum class Part : int { Day = 0, Month = 1, Year = 2, Hour = 3, Minute = 4 };
    static constexpr int PART_COUNT = 5;
    static constexpr const char* SHOWN_FORMAT = "dd.MM.yyyy. HH:mm";
    // Years outside this span are not offered.
    static constexpr int MIN_YEAR = 1900;
    static constexpr int MAX_YEAR = 2200;

    // Set on the screen resource; any may be absent.
    Engine::Ref<Engine::Text> selectedText;  // the whole moment, or emptyText
    std::array<Engine::Ref<Engine::Text>, PART_COUNT> partTexts;
    std::array<Engine::Ref<ButtonControl>, PART_COUNT> upButtons;
    std::array<Engine::Ref<ButtonControl>, PART_COUNT> downButtons;
    std::string emptyText = "-";
    // The present, as the device's local time; tests fix it.
    std::function<Engine::DateTime()> clock = [] { return Engine::DateTime::Now(); };

    // Raised with the new value after the user stepped a part.
    Engine::Event<std::optional<Engine::DateTime>> OnSelectedDateChanged;

    std::optional<Engine::DateTime> SelectedDate() const { return selectedDate; }
    // Whole minutes: seconds and below are dropped. No event.
    void SetSelectedDate(std::optional<Engine::DateTime> value);
    // What an arrow does: the part one step up (+1) or down (-1), kept within the years offered.
    void Step(Part part, int delta);

    // Component
    void Awake() override;

private:
    void Show();

    std::optional<Engine::DateTime> selectedDate;
};

}  // namespace Nimbrel::UI::Controls
