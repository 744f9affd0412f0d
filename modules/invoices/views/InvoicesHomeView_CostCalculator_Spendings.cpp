/*
 * Shows what was spent in a week, month or year against the limit for that period, with a slider
 * of dots to choose the period. The store holds the chosen timeline: a slider value is turned into
 * a timeline, written to the store, and UpdateSpendingsGraph reads it back from there to work out
 * range, limit, sum and gauge. Opening builds the dots, places the handle and draws once before
 * listening to the slider; closing destroys the dots and stops listening.
 */
#include "modules/invoices/views/InvoicesHomeView_CostCalculator_Spendings.hpp"

#include <algorithm>

#include "engine/core/SceneObject.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/widgets/Slider.hpp"
#include "framework/controls/TextControl.hpp"
#include "modules/invoices/calculator/CostCalculator.hpp"
#include "modules/invoices/data/InvoicesDataManager.hpp"
#include "shell/app/Tutorial.hpp"
#include "shell/app/WindowsController.hpp"
#include "shell/localization/LocalizationController.hpp"

namespace Orvalis::UI::Views::InvoicesAndGuaranteesModule {

namespace {

// Anything other than month or year reads as weekly, so an unexpected value still gets a label.
const char* TimelineEntry(int timeline) {
    switch (timeline) {
        case CostCalculator::MONTH: return "CostCalculator_Spendings_Timeline_MonthlyText";
        case CostCalculator::YEAR: return "CostCalculator_Spendings_Timeline_AnnualText";
        default: return "CostCalculator_Spendings_Timeline_WeeklyText";
    }
}

std::string Localized(const char* entry) {
    auto* localization = ApplicationManagement::LocalizationController::Instance.Get();
    return localization ? localization->GetLocalizedString("InvoicesModule", entry) : entry;
}

}  // namespace

void InvoicesHomeView_CostCalculator_Spendings::OnViewOpened() {
    DestroyDots();
    // At least two points, because the spacing and the handle position divide by count - 1.
    const int count = std::max(_slidePointCount, 2);
    _slidePointRectXFullSize = _slidePointRootRect ? _slidePointRootRect->GetRect().width : 0;
    if (_slidePointRootRect && _slidePointTemplate) {
        for (int i = 0; i < count; ++i) {
            Engine::Image* dot = _slidePointTemplate(_slidePointRootRect->Object());
            if (!dot) continue;
            dot->Object()->SetActive(true);
            // Spreads the dots evenly from edge to edge: three dots on a width of 300 stand at 0,
            // 150 and 300.
            if (auto* rect = dot->Object()->GetComponent<Engine::RectTransform>())
                rect->SetAnchoredPosition({_slidePointRectXFullSize / static_cast<float>(count - 1) * i, 0});
            _slidePointImageList.emplace_back(dot);
        }
    }
    auto* store = User::InvoicesDataManager::Instance.Get();
    const int stored = store ? store->CurrentSpendingsTimelineValue() : CostCalculator::MONTH;
    // Places the handle on the stored step, silently: with three points a stored 1 gives 0.5. The
    // cast keeps this from being an integer division.
    if (_slidePointSlider) _slidePointSlider->SetValueWithoutNotify(static_cast<float>(stored) / (count - 1));
    // Does the first full drawing from the handle just placed. It runs before the listener is
    // added, so the set-up doesn't pass through SlideValueChanged.
    OnSliderReleased(false);
    if (_slidePointSlider)
        sliderListener_ = _slidePointSlider->onValueChanged.AddListener(this, [this](float value) { SlideValueChanged(value); });
    auto* windows = ApplicationManagement::WindowsController::Instance.Get();
    if (windows && !windows->HasOnboarding(ONBOARDING_ID)) {
        Engine::SceneObject* slider = _slidePointSlider ? _slidePointSlider->Object() : nullptr;
        windows->ShowOnboarding(
            ONBOARDING_ID,
            {ApplicationManagement::Tutorial("InvoicesAndGuarantees.CostCalculatorSpendingsHomeScreen"),
             ApplicationManagement::Tutorial("InvoicesAndGuarantees.CostCalculatorSpendingsSlider", slider, 0)},
            false, nullptr);
    }
}

void InvoicesHomeView_CostCalculator_Spendings::OnViewClosed() {
    DestroyDots();
    if (_slidePointSlider && sliderListener_) _slidePointSlider->onValueChanged.RemoveListener(sliderListener_);
    sliderListener_ = 0;
}

// Called on opening as well as on closing, so a second opening without a closing doesn't leave two
// sets of dots.
void InvoicesHomeView_CostCalculator_Spendings::DestroyDots() {
    for (auto& dot : _slidePointImageList)
        if (dot) Engine::Destroy(dot->Object());
    _slidePointImageList.clear();
}

// Updates only the dots and the label and returns the timeline; storing it and redrawing the graph
// are left to the callers.
int InvoicesHomeView_CostCalculator_Spendings::ShowTimeline(float sliderValue) {
    const int timeline = CostCalculator::TimelineForSliderValue(sliderValue);
    // Dots up to and including the chosen step are active: for timeline 1 of three dots, 0 and 1
    // light up and 2 doesn't.
    for (std::size_t i = 0; i < _slidePointImageList.size(); ++i)
        if (auto* dot = _slidePointImageList[i].Get())
            dot->SetColor(static_cast<int>(i) <= timeline ? _slidePointActiveColor : _slidePointInactiveColor);
    if (_slidePointCurrentSlideTextControl) _slidePointCurrentSlideTextControl->SetText(Localized(TimelineEntry(timeline)));
    return timeline;
}

void InvoicesHomeView_CostCalculator_Spendings::SlideValueChanged(float value) {
    const int timeline = ShowTimeline(value);
    auto* store = User::InvoicesDataManager::Instance.Get();
    // The slider reports every small movement, but the store and the graph are only touched when
    // the movement reaches another timeline.
    if (store && timeline != store->CurrentSpendingsTimelineValue()) OnSliderReleased(true);
}

// With false the handle snaps to the exact position of its step; with true it stays where it is,
// so a drag in progress isn't pulled away from the user.
void InvoicesHomeView_CostCalculator_Spendings::OnSliderReleased(bool overrideChangeSliderValue) {
    const float value = _slidePointSlider ? _slidePointSlider->Value() : 0;
    const int timeline = ShowTimeline(value);
    const int count = std::max(_slidePointCount, 2);
    // Set without notifying, or the snap would come back through SlideValueChanged.
    if (!overrideChangeSliderValue && _slidePointSlider)
        _slidePointSlider->SetValueWithoutNotify(static_cast<float>(timeline) / (count - 1));
    // Stored before the redraw, since UpdateSpendingsGraph takes the timeline from the store and
    // would otherwise draw the previous period.
    if (auto* store = User::InvoicesDataManager::Instance.Get()) store->SetCurrentSpendingsTimelineValue(timeline);
    UpdateSpendingsGraph();
}

void InvoicesHomeView_CostCalculator_Spendings::UpdateSpendingsGraph() {
    auto* store = User::InvoicesDataManager::Instance.Get();
    const float monthlyLimit = store ? store->CurrentMonthlyLimit() : 0;
    const int timeline = store ? store->CurrentSpendingsTimelineValue() : CostCalculator::MONTH;
    // One range supplies the dates, the limit and the bounds of the sum below, so the spent amount
    // and the limit cover the same period.
    const CostCalculator::Range range = CostCalculator::SpendingsRange(monthlyLimit, timeline, clock());
    if (_selectedTimeRangeTextControl) _selectedTimeRangeTextControl->SetText(CostCalculator::FormatRange(range));
    if (_currentLimitTextControl)
        _currentLimitTextControl->SetText(CostCalculator::FormatAmount(range.limit) + " " + _currencySuffixText);
    // The sum stays decimal for the text and the gauge; without a store it is zero.
    const Engine::Decimal spent =
        store ? CostCalculator::Spent(store->GetInvoicesInDateTimeRange(range.start, range.end)) : Engine::Decimal();
    if (_currentSpentTextControl)
        _currentSpentTextControl->SetText(CostCalculator::FormatAmount(spent) + " " + _currencySuffixText);
    // The same fill sets both the length of the arc and its colour, so the two can't disagree.
    const float fill = CostCalculator::GaugeFill(spent, range.limit);
    if (_radialGraphFilledImage) {
        _radialGraphFilledImage->SetFillAmount(fill);
        _radialGraphFilledImage->SetColor(CostCalculator::GaugeColor(fill, _radialGraphColorInterpolationGreenColor,
                                                                     _radialGraphColorInterpolationYellowColor,
                                                                     _radialGraphColorInterpolationRedColor));
    }
}

}  // namespace Orvalis::UI::Views::InvoicesAndGuaranteesModule
