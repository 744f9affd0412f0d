/*
 * Turns the controller's list of days into buttons and makes the chosen day the moment the map is
 * checked against. Building the buttons ends in SelectDay, which locks the chosen button and
 * refreshes the map; a tap goes the same way. `daySelection` is an index into `holidays` and is
 * clamped before use, so it may be out of range between calls. The labels are set again when the
 * view is enabled or the language changes.
 */
#include "modules/working_hours/views/WorkingHoursHomeView_SundayView.hpp"

#include <algorithm>

#include "data/analytics/AnalyticsEvent.hpp"
#include "data/models/Holiday.hpp"
#include "engine/core/Resources.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/ui/RectTransform.hpp"
#include "framework/controls/ButtonControl.hpp"
#include "framework/utilities/DateTimeUtility.hpp"
#include "modules/working_hours/controller/WorkingHoursController.hpp"
#include "shell/localization/LocalizationController.hpp"
#include "shell/modules/Module.hpp"

namespace Orvalis::UI::Views::WorkingHours {

using ApplicationManagement::LocalizationController;
using Nimbrel::UI::Controls::ButtonControl;

std::string WorkingHoursHomeView_SundayView::DayLabel(const Database::Models::Holiday& day) {
    auto* localization = LocalizationController::Instance.Get();
    // Without a localization controller, or with a locale other than EN, the label uses NameHr.
    const bool english = localization && localization->CurrentLocale() == ApplicationManagement::Locale::EN;
    return (english ? day.NameEn : day.NameHr) + "\n" + Utility::DateTimeUtility::GetUserFriendlyFileName(day.Date);
}

void WorkingHoursHomeView_SundayView::Awake() {
    WorkingHoursMapViewBase::Awake();
    // This ends in a map Refresh through SelectDay, so the base class has to be awake first.
    RefreshDayButtons();
}

void WorkingHoursHomeView_SundayView::OnEnable() {
    WorkingHoursMapViewBase::OnEnable();
    // A language chosen while the view was away shows now.
    RelabelDayButtons();
    if (auto* localization = LocalizationController::Instance.Get()) {
        // Removing the handler first keeps one subscription however often the view is enabled;
        // OnDisable takes it away again.
        localization->OnLocaleChanged.Unsubscribe(this, &WorkingHoursHomeView_SundayView::OnLocaleChanged);
        localization->OnLocaleChanged.Subscribe(this, &WorkingHoursHomeView_SundayView::OnLocaleChanged);
    }
}

void WorkingHoursHomeView_SundayView::OnDisable() {
    if (auto* localization = LocalizationController::Instance.Get())
        localization->OnLocaleChanged.Unsubscribe(this, &WorkingHoursHomeView_SundayView::OnLocaleChanged);
    WorkingHoursMapViewBase::OnDisable();
}

// `daySelection` is left alone, so a rebuild keeps the pick where it can: with index 2 chosen and
// only two days afterwards, SelectDay clamps it to 1.
void WorkingHoursHomeView_SundayView::ClearDayButtons() {
    for (auto& button : dayButtons)
        if (ButtonControl* b = button.Get()) Engine::Destroy(b->Object());
    dayButtons.clear();
    holidays.clear();
}

void WorkingHoursHomeView_SundayView::RefreshDayButtons() {
    ClearDayButtons();
    auto* controller = WorkingHoursController::Instance.Get();
    if (controller) holidays = controller->GetHolidaysIncludingSunday();
    Engine::RectTransform* parent = dayButtonsParent.Get();
    auto make = [&](const Database::Models::Holiday& day) -> ButtonControl* {
        // Without a parent no buttons are made, but a day is still selected below and the map
        // still checks it.
        if (!parent) return nullptr;
        Engine::SceneObject* object = Engine::Resources::Instantiate(dayButtonTemplate, parent->Object());
        ButtonControl* button = object ? object->GetComponent<ButtonControl>() : nullptr;
        if (!button) {
            // An instance lacking the button component is destroyed, or it would stay under the
            // parent with nothing tracking it.
            if (object) Engine::Destroy(object);
            return nullptr;
        }
        button->SetText(DayLabel(day));
        dayButtons.emplace_back(button);
        return button;
    };
    // A single day leaves nothing to choose, so its button gets no tap handler and is selected
    // with the disabled colour switched off.
    if (holidays.size() == 1) {
        if (ButtonControl* button = make(*holidays.front())) button->Object()->SetActive(true);
        SelectDay(daySelection, false);
        return;
    }
    for (std::size_t i = 0; i < holidays.size(); ++i) {
        ButtonControl* button = make(*holidays[i]);
        if (!button) continue;
        const int index = static_cast<int>(i);
        button->OnClick().AddListener(this, [this, index] { SelectDay(index, true); });
        // Activated last, once the label and the tap handler are in place.
        button->Object()->SetActive(true);
    }
    SelectDay(daySelection, true);
}

int WorkingHoursHomeView_SundayView::ClampedSelection() const {
    // With no days the size less one would be -1, and std::clamp is undefined when the upper bound
    // lies below the lower, so `last` is held at 0.
    const int last = std::max(0, static_cast<int>(holidays.size()) - 1);
    return std::clamp(daySelection, 0, last);
}

void WorkingHoursHomeView_SundayView::SelectDay(int index, bool greenStyle) {
    const int last = std::max(0, static_cast<int>(holidays.size()) - 1);
    // With three days an index of 5 becomes 2 and the initial -1 becomes 0.
    daySelection = std::clamp(index, 0, last);
    // All buttons are made tappable again before the chosen one is locked, which releases the
    // previous choice.
    for (auto& button : dayButtons)
        if (ButtonControl* b = button.Get()) b->SetInteractable(true);
    if (!dayButtons.empty() && daySelection < static_cast<int>(dayButtons.size())) {
        if (ButtonControl* chosen = dayButtons[static_cast<std::size_t>(daySelection)].Get()) {
            if (!greenStyle) chosen->SetApplyDisabledColor(false);
            chosen->SetInteractable(false);
        }
    }
    // Tests the index as passed, not the clamped one: the first selection comes in as -1, picks
    // day 0 and logs nothing, while a tap on the second button logs the name of `holidays[1]`.
    // NameEn keeps the logged value the same in either language.
    if (index >= 0 && index < static_cast<int>(holidays.size())) {
        auto* module = GetModule();
        EventLogging::AnalyticsEvent::Log(module ? module->ModuleTag() : std::string(),
                                          "sunday_or_holiday_mode_selection_changed",
                                          holidays[static_cast<std::size_t>(index)]->NameEn);
    }
    Refresh();
}

Engine::DateTime WorkingHoursHomeView_SundayView::MomentToCheck() {
    // The clamped value is stored back, so the index used below is valid whenever there is a day
    // at all.
    daySelection = ClampedSelection();
    const Engine::DateTime now = Engine::DateTime::Now();
    // With no days to choose from, the map is checked against the present moment.
    if (holidays.empty()) return now;
    const Engine::DateTime day = holidays[static_cast<std::size_t>(daySelection)]->Date;
    // Only the date is taken from the day: at 14:30 with 26.12.2027 chosen, the result is
    // 26.12.2027 at 14:30, with seconds, milliseconds and kind as they are now.
    return Engine::DateTime(day.Year(), day.Month(), day.Day(), now.Hour(), now.Minute(), now.Second(), now.Millisecond(),
                            now.Kind());
}

void WorkingHoursHomeView_SundayView::RelabelDayButtons() {
    for (std::size_t i = 0; i < holidays.size() && i < dayButtons.size(); ++i)
        if (ButtonControl* button = dayButtons[i].Get()) button->SetText(DayLabel(*holidays[i]));
}

void WorkingHoursHomeView_SundayView::OnLocaleChanged(ApplicationManagement::Locale /*locale*/) {
    RelabelDayButtons();
    Refresh();
}

}  // namespace Orvalis::UI::Views::WorkingHours
