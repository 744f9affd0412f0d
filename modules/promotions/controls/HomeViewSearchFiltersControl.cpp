/*
 * Runs the filter bar of the promotions list: its buttons, the search text, the fold-out day panel
 * and the distance filter. Choices are written to PromotionsFavoritesManager and take effect
 * through ApplySearchFilters, while its OnSearchFiltersApplied event brings the button states up
 * to date. The day panel rebuilds its toggles in Refresh and handles taps in routines that wait
 * one frame. The distance filter waits for a map position or for the deadline checked in Update,
 * and its outcomes meet in EnableRadius_OnComplete. Managers, windows and controls are looked up
 * at use, and a missing one is skipped.
 */
#include "modules/promotions/controls/HomeViewSearchFiltersControl.hpp"

#include <algorithm>

#include "data/analytics/AnalyticsEvent.hpp"
#include "data/controller/DatabaseContext.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/core/Time.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/layout/LayoutElement.hpp"
#include "framework/controls/ScrollViewControl.hpp"
#include "framework/controls/SearchFilterButton.hpp"
#include "framework/controls/ToggleControl.hpp"
#include "modules/promotions/controller/PromotionsController.hpp"
#include "modules/promotions/favorites/PromotionsFavoritesManager.hpp"
#include "modules/promotions/map/PromotionsMap.hpp"
#include "modules/promotions/windows/ProductCategorySearchFilterWindow.hpp"
#include "modules/promotions/windows/RetailersSearchFilterWindow.hpp"
#include "shell/app/ApplicationController.hpp"
#include "shell/app/WindowsController.hpp"
#include "shell/controls/SearchBarControl.hpp"
#include "shell/localization/LocalizationController.hpp"
#include "shell/windows/MessageWindow.hpp"

namespace Orvalis::UI::Views::Promotions {

using Database::Models::Day;
using Nimbrel::UI::Controls::ToggleControl;

namespace {

std::string ModuleTag() {
    auto* app = ApplicationManagement::ApplicationController::Instance.Get();
    return app ? app->CurrentModuleTag() : HomeViewSearchFiltersControl::MODULE_TAG;
}

void Log(const std::string& event, const std::string& value) {
    EventLogging::AnalyticsEvent::Log(ModuleTag(), event, value);
}

// Shows nothing unless both the message window and the localization controller are there.
void TellLocationUnavailable() {
    auto* windows = ApplicationManagement::WindowsController::Instance.Get();
    auto* message = windows ? windows->GetWindow<Windows::MessageWindow>() : nullptr;
    auto* localization = ApplicationManagement::LocalizationController::Instance.Get();
    if (message && localization)
        message->Open(localization->GetLocalizedString("PromotionsModule", "LocationUnavailable"),
                      Windows::MessageType::Info, true);
}

// True for any locale other than HR. Without a localization controller it is false, and the first
// day then reads "Danas".
bool IsEnglish() {
    auto* localization = ApplicationManagement::LocalizationController::Instance.Get();
    return localization && localization->CurrentLocale() != ApplicationManagement::Locale::HR;
}

void SetShown(Engine::SceneObject* object, bool shown) {
    if (object) object->SetActive(shown);
}

// Turns an unset reference into null, which SetShown accepts, so a control left out of the screen
// resource needs no check at the call.
template <class C>
Engine::SceneObject* ObjectOf(const Engine::Ref<C>& ref) {
    C* component = ref.Get();
    return component ? component->Object() : nullptr;
}

}  // namespace

// --- Lifecycle -----------------------------------------------------------------------------

void HomeViewSearchFiltersControl::Awake() {
    Control::Awake();
    // Buttons missing from the resource are passed over. The handler is a member pointer, so one
    // listener shape serves all six buttons.
    auto wire = [this](const Engine::Ref<Orvalis::Controls::SearchFilterButton>& button, void (HomeViewSearchFiltersControl::*handler)()) {
        if (auto* b = button.Get()) b->OnClick().AddListener(this, [this, handler] { (this->*handler)(); });
    };
    wire(daySearchFilterButton, &HomeViewSearchFiltersControl::OnDayButtonClicked);
    wire(retailerSearchFilterButton, &HomeViewSearchFiltersControl::OnRetailerButtonClicked);
    wire(productCategorySearchFilterButton, &HomeViewSearchFiltersControl::OnCategoryButtonClicked);
    wire(clearAllFiltersButton, &HomeViewSearchFiltersControl::OnResetButtonClicked);
    wire(userRadiusFilterButton, &HomeViewSearchFiltersControl::OnRadiusButtonClicked);
    wire(sortButton, &HomeViewSearchFiltersControl::OnSortButtonClicked);

    SetHeight(collapsedHeight);
    SetShown(inlineFilterRoot.Get(), false);
    // The template stays hidden; Refresh activates the toggles made from it one by one.
    SetShown(ObjectOf(inlineToggleTemplate), false);
    if (auto* all = inlineSelectAllToggle.Get())
        all->OnValueChanged().AddListener(this, [this](bool isOn) { OnSelectAllChanged(isOn); });
    if (auto* bar = searchBar.Get())
        if (auto* select = bar->OnSelect())
            select->AddListener(this, [this](const std::string&) {
                ShowHint("PromotionsProductsSearchBar", ObjectOf(searchBar));
            });
}

void HomeViewSearchFiltersControl::Start() {
    // Once every part of the module is awake: the module's controller makes the location map.
    auto* filters = PromotionsFavoritesManager::Instance.Get();
    // Listeners learn the state of the distance filter in both branches. A filter stored as
    // enabled goes through EnableRadius, because it also needs the map and a position.
    if (filters && filters->Promotions_RadiusFilterEnabled)
        EnableRadius(true);
    else
        OnRangeFilterEnabledStateOrUserGeolocationChanged.Raise(false, userGeolocation_);

    if (auto* scroll = filtersScroll.Get()) {
        // Scrolled to the start before the listener is added; ApplyArrowRule(0) below sets the
        // arrows for that position.
        scroll->SetHorizontalNormalizedPosition(0);
        scroll->OnValueChanged().AddListener(this, [this](Engine::Vector2 position) { ApplyArrowRule(position.x); });
    }
    ApplyArrowRule(0);
    if (auto* left = filtersScrollLeftArrowButton.Get())
        left->OnClick().AddListener(this, [this] {
            if (auto* scroll = filtersScroll.Get()) scroll->SetHorizontalNormalizedPosition(0);
        });
    if (auto* right = filtersScrollRightArrowButton.Get())
        right->OnClick().AddListener(this, [this] {
            if (auto* scroll = filtersScroll.Get()) scroll->SetHorizontalNormalizedPosition(1);
        });
}

void HomeViewSearchFiltersControl::OnEnable() {
    Control::OnEnable();
    // The day labels are written when the toggles are made, so a new locale needs the toggles
    // rebuilt.
    if (auto* localization = ApplicationManagement::LocalizationController::Instance.Get())
        localeConnection_ = localization->OnLocaleChanged.Subscribe(this, [this](ApplicationManagement::Locale) { Refresh(); });
    if (auto* filters = PromotionsFavoritesManager::Instance.Get())
        filtersConnection_ = filters->OnSearchFiltersApplied.Subscribe(this, [this] { RefreshButtonStates(); });
    if (auto* bar = searchBar.Get())
        submitConnection_ = bar->OnSubmit.Subscribe(this, [this](const std::string& text) { OnSearchSubmit(text); });
    // Catches up with filters that changed while the bar was disabled and not subscribed.
    RefreshButtonStates();
    // Hiding the bar may have ended ResetLockRoutine before it unlocked the button, which would
    // otherwise stay locked.
    if (auto* reset = clearAllFiltersButton.Get()) reset->SetInteractable(true);
}

void HomeViewSearchFiltersControl::OnDisable() {
    if (auto* localization = ApplicationManagement::LocalizationController::Instance.Get())
        localization->OnLocaleChanged.Unsubscribe(localeConnection_);
    if (auto* filters = PromotionsFavoritesManager::Instance.Get())
        filters->OnSearchFiltersApplied.Unsubscribe(filtersConnection_);
    if (auto* bar = searchBar.Get()) bar->OnSubmit.Unsubscribe(submitConnection_);
    localeConnection_ = filtersConnection_ = submitConnection_ = 0;

    // Folded at once: a bar shown again never resumes half a fold.
    StopRoutine(inlineResizeRoutine);
    inlineResizeRoutine = {};
    isExpanded = false;
    SetHeight(collapsedHeight);
    if (auto* group = inlineGroup.Get()) group->SetAlpha(0);
    SetShown(inlineFilterRoot.Get(), false);
    SetShown(inlineScrollViewHorizontalScrollBar.Get(), false);
    Control::OnDisable();
}

// --- Button states, arrows and hints -------------------------------------------------------

void HomeViewSearchFiltersControl::RefreshButtonStates() {
    auto* filters = PromotionsFavoritesManager::Instance.Get();
    if (!filters) return;
    // Active marks a setting in force. The day button therefore uses the negated test: it is
    // active only when not all days are enabled.
    auto set = [](const Engine::Ref<Orvalis::Controls::SearchFilterButton>& button, bool active) {
        if (auto* b = button.Get()) b->SetActive(active);
    };
    set(daySearchFilterButton, !filters->IsAllDaysEnabled());
    set(retailerSearchFilterButton, filters->IsAnyRetailerHidden());
    set(productCategorySearchFilterButton, filters->IsAnyProductCategoryHidden());
    set(sortButton, filters->SortBySalePercentage);
    set(userRadiusFilterButton, filters->Promotions_RadiusFilterEnabled);
}

// The position runs from 0 at the left end to 1 at the right. At 0 only the right arrow shows, at
// 0.5 both do, and at 0.95 only the left one. Exactly 0.1 already shows the left arrow, and
// exactly 0.9 already hides the right one.
void HomeViewSearchFiltersControl::ApplyArrowRule(float position) {
    SetShown(ObjectOf(filtersScrollLeftArrowButton), position >= 0.1f);
    SetShown(ObjectOf(filtersScrollRightArrowButton), position < 0.9f);
}

void HomeViewSearchFiltersControl::ShowHint(const std::string& id, Engine::SceneObject* context) {
    auto* windows = ApplicationManagement::WindowsController::Instance.Get();
    if (!windows) return;
    static constexpr std::string_view PREFIX = "Promotions";
    // The hint keeps its full id, while the tutorial key gets a dot after the prefix:
    // "PromotionsDaysFilter" gives "Promotions.DaysFilter". An id without the prefix is appended
    // whole.
    std::string rest = id.starts_with(PREFIX) ? id.substr(PREFIX.size()) : id;
    windows->ShowOnboarding(id, {ApplicationManagement::Tutorial("Promotions." + rest, context, 0)}, false, nullptr);
}

// --- Buttons -------------------------------------------------------------------------------

void HomeViewSearchFiltersControl::OnDayButtonClicked() {
    if (isExpanded)
        CollapseInlineFilter();
    else
        Expand();
    ShowHint("PromotionsDaysFilter", ObjectOf(daySearchFilterButton));
}

void HomeViewSearchFiltersControl::OnRetailerButtonClicked() {
    Log("search_filter_retailers", "open");
    CollapseInlineFilter();
    auto* windows = ApplicationManagement::WindowsController::Instance.Get();
    auto* controller = PromotionsController::Instance.Get();
    // Until the start-up record has arrived, the window opens with an empty retailer list.
    if (windows)
        if (auto* window = windows->GetWindow<Windows::RetailersSearchFilterWindow>())
            window->Open(controller && controller->Data ? controller->Data->Retailers : Windows::RetailersSearchFilterWindow::Retailers{},
                         true);
    ShowHint("PromotionsRetailersFilter", ObjectOf(retailerSearchFilterButton));
}

void HomeViewSearchFiltersControl::OnCategoryButtonClicked() {
    Log("search_filter_categories", "open");
    CollapseInlineFilter();
    if (auto* windows = ApplicationManagement::WindowsController::Instance.Get())
        if (auto* window = windows->GetWindow<Windows::ProductCategorySearchFilterWindow>()) window->Open(true);
    ShowHint("PromotionsCategoriesFilter", ObjectOf(productCategorySearchFilterButton));
}

void HomeViewSearchFiltersControl::OnSortButtonClicked() {
    CollapseInlineFilter();
    auto* filters = PromotionsFavoritesManager::Instance.Get();
    if (filters) {
        // Logged before the switch, since the value names what the tap does: with sorting off it
        // logs "enable" and then passes true.
        Log("search_filter_sort", filters->SortBySalePercentage ? "disable" : "enable");
        filters->EnableSortBySalePercentage(!filters->SortBySalePercentage);
        filters->ApplySearchFilters();
    }
    ShowHint("PromotionsSortBySaleFilter", ObjectOf(sortButton));
}

void HomeViewSearchFiltersControl::OnResetButtonClicked() {
    // The lock holds for a tap the button itself would refuse as well.
    if (auto* reset = clearAllFiltersButton.Get(); reset && !reset->Interactable()) return;
    Log("search_filter_reset", "click");
    if (auto* reset = clearAllFiltersButton.Get()) {
        reset->SetInteractable(false);
        // The lock needs a routine to end it, and on a hidden bar none is started, so the button
        // is unlocked again at once.
        if (Object()->ActiveInHierarchy())
            StartRoutine(ResetLockRoutine(), "ResetLock");
        else
            reset->SetInteractable(true);
    }
    CollapseInlineFilter();
    // The text is emptied before the filters are applied, so that code reading SearchText in
    // response finds no old search.
    if (auto* bar = searchBar.Get()) bar->ClearText();
    if (auto* filters = PromotionsFavoritesManager::Instance.Get()) filters->ClearAndApplySearchFilters();
    ShowHint("PromotionsResetFilters", ObjectOf(clearAllFiltersButton));
}

Engine::Routine HomeViewSearchFiltersControl::ResetLockRoutine() {
    co_await Engine::WaitSeconds(RESET_LOCK);
    if (auto* reset = clearAllFiltersButton.Get()) reset->SetInteractable(true);
}

void HomeViewSearchFiltersControl::OnRadiusButtonClicked() {
    auto* filters = PromotionsFavoritesManager::Instance.Get();
    // A missing manager counts as switched off, so the tap then asks to switch on.
    EnableRadius(!(filters && filters->Promotions_RadiusFilterEnabled));
    ShowHint("PromotionsByRadiusFilter", ObjectOf(userRadiusFilterButton));
}

// Sets the stored flag and the button directly. Unlike a tap on the sort button, it logs nothing
// and does not apply the filters, so the caller decides when the list reloads. The same holds for
// OverrideDisableSort.
void HomeViewSearchFiltersControl::OverrideEnableSort() {
    if (auto* filters = PromotionsFavoritesManager::Instance.Get()) filters->EnableSortBySalePercentage(true);
    if (auto* button = sortButton.Get()) button->SetActive(true);
}

void HomeViewSearchFiltersControl::OverrideDisableSort() {
    if (auto* filters = PromotionsFavoritesManager::Instance.Get()) filters->EnableSortBySalePercentage(false);
    if (auto* button = sortButton.Get()) button->SetActive(false);
}

// --- Search bar ----------------------------------------------------------------------------

std::string HomeViewSearchFiltersControl::SearchText() const {
    auto* bar = searchBar.Get();
    return bar ? bar->Text() : std::string();
}

// The submitted text is not passed on: SearchText reads it from the bar, and applying the filters
// is all that is needed here.
void HomeViewSearchFiltersControl::OnSearchSubmit(const std::string&) {
    if (auto* filters = PromotionsFavoritesManager::Instance.Get()) filters->ApplySearchFilters();
}

// --- Day panel -----------------------------------------------------------------------------

float HomeViewSearchFiltersControl::CurrentHeight() const {
    // Without a layout element the collapsed height stands in, so a resize still has a starting
    // value.
    auto* element = layoutElement.Get();
    return element ? element->PreferredHeight() : collapsedHeight;
}

void HomeViewSearchFiltersControl::SetHeight(float height) {
    if (auto* element = layoutElement.Get()) element->SetPreferredHeight(height);
}

void HomeViewSearchFiltersControl::Expand() {
    if (isExpanded) return;
    // Set when the movement begins and not when it ends, so a tap during the animation already
    // counts as the opposite request and turns it round.
    isExpanded = true;
    Log("search_filter_days", "open");
    // The toggles are rebuilt before the panel unfolds, so that it opens with today's order and
    // the stored choices.
    Refresh();
    StartResize(true, expandedHeight, 1);
}

void HomeViewSearchFiltersControl::CollapseInlineFilter() {
    if (!isExpanded) return;
    isExpanded = false;
    StartResize(false, collapsedHeight, 0);
}

void HomeViewSearchFiltersControl::StartResize(bool show, float height, float alpha) {
    // Two resize routines would write different heights in the same frame, so the running one is
    // stopped before another starts.
    StopRoutine(inlineResizeRoutine);
    inlineResizeRoutine = {};
    if (!Object()->ActiveInHierarchy()) {
        // Nothing animates on a hidden bar: take the end state at once.
        SetHeight(height);
        if (auto* group = inlineGroup.Get()) group->SetAlpha(alpha);
        SetShown(inlineScrollViewHorizontalScrollBar.Get(), show);
        SetShown(inlineFilterRoot.Get(), show);
        return;
    }
    inlineResizeRoutine = StartRoutine(InlineResizeRoutine(show, height, alpha));
}

Engine::Routine HomeViewSearchFiltersControl::InlineResizeRoutine(bool show, float height, float alpha) {
    // The scroll bar goes before the panel folds and returns only after it has unfolded. The panel
    // itself must be active during both movements, or the fading would not be seen.
    if (!show) SetShown(inlineScrollViewHorizontalScrollBar.Get(), false);
    SetShown(inlineFilterRoot.Get(), true);
    // Starts from the present values and not from the nominal ends, so a movement turned round
    // halfway goes on without a jump.
    const float startHeight = CurrentHeight();
    const float startAlpha = inlineGroup ? inlineGroup->Alpha() : 0.0f;
    const float duration = expandDuration;
    float timer = 0;
    // With a duration of zero the loop is skipped, nothing is divided by it, and the end state
    // below applies at once.
    while (timer < duration) {
        float t = std::clamp(timer / duration, 0.0f, 1.0f);
        if (auto* group = inlineGroup.Get()) group->SetAlpha(startAlpha + t * (alpha - startAlpha));
        // Eases the height in and out while the alpha moves evenly: at t = 0.25, s is 0.1875 -
        // 0.03125 = 0.15625, so the height has covered about 16 percent of its way when the alpha
        // has covered 25.
        float s = 3 * t * t - 2 * t * t * t;
        SetHeight(s * height + (1 - s) * startHeight);
        co_await Engine::NextFrame();
        timer += Engine::Time::DeltaTime();
    }
    // The last step in the loop falls short of the target because the timer passes the duration
    // between frames, so the exact end values are set here.
    if (auto* group = inlineGroup.Get()) group->SetAlpha(alpha);
    SetHeight(height);
    SetShown(inlineScrollViewHorizontalScrollBar.Get(), show);
    SetShown(inlineFilterRoot.Get(), show);
}

std::vector<Day> HomeViewSearchFiltersControl::SortDays(const std::vector<Day>& input) {
    // A clock that has been set replaces the system date, which lets the order be worked out for a
    // chosen day.
    Engine::DateTime today = clock ? clock() : Engine::DateTime::Today();
    return SortDays(input, today.DayOfWeek());
}

// Rotates the week so that today comes first. With seven days and today = 3 the result is input 3,
// 4, 5, 6, 0, 1, 2. This relies on the entry at index k being the day numbered k, so the input
// must be a full week sorted by DayOfWeek. An empty input returns early, which also keeps the
// modulo from dividing by zero.
std::vector<Day> HomeViewSearchFiltersControl::SortDays(const std::vector<Day>& input, Engine::DayOfWeek today) {
    std::vector<Day> sorted;
    const std::size_t n = input.size();
    if (n == 0) return sorted;
    const std::size_t w = static_cast<std::size_t>(today);
    sorted.reserve(n);
    for (std::size_t i = 0; i < n; ++i) sorted.push_back(input[(w + i) % n]);
    return sorted;
}

void HomeViewSearchFiltersControl::DestroyDayToggles() {
    for (auto& toggle : inlineToggles)
        if (ToggleControl* t = toggle.Get()) Engine::Destroy(t->Object());
    inlineToggles.clear();
}

void HomeViewSearchFiltersControl::Refresh() {
    DestroyDayToggles();
    days.clear();
    if (auto* backend = Database::Controller::DatabaseContext::Instance.Get()) {
        std::vector<Day> week(backend->Days.begin(), backend->Days.end());
        // SortDays takes an index for a weekday number, so the backend's order must not reach it.
        std::stable_sort(week.begin(), week.end(),
                         [](const Day& a, const Day& b) { return a.DayOfWeek() < b.DayOfWeek(); });
        days = SortDays(week);
    }
    auto* filters = PromotionsFavoritesManager::Instance.Get();
    Engine::SceneObject* content = nullptr;
    if (auto* scroll = inlineScrollView.Get())
        if (auto* rect = scroll->Content()) content = rect->Object();
    // Without a scroll view to hold them, the toggles go beside their template.
    if (!content && inlineToggleTemplate) content = inlineToggleTemplate->Object()->Parent();
    const bool english = IsEnglish();

    for (std::size_t i = 0; i < days.size(); ++i) {
        ToggleControl* toggle = inlineToggleTemplateBuilder && content ? inlineToggleTemplateBuilder(content) : nullptr;
        if (!toggle) continue;
        // After the rotation, index 0 is today and gets a word in place of its short name.
        toggle->SetText(i == 0 ? (english ? "Today" : "Danas") : days[i].ShortName());
        toggle->Object()->SetActive(true);
        toggle->OnValueChanged().AddListener(this, [this](bool) {
            if (Object()->ActiveInHierarchy()) StartRoutine(ToggleRoutine(true));
        });
        bool on = false;
        // The filters are matched by position in the rotated week, so entry 0 belongs to today and
        // not to a fixed weekday. The entries are reached by stepping an iterator. Days without an
        // entry, as after SelectAllRoutine cleared them, come up switched off.
        if (filters && filters->DaySearchFilters.size() > i) {
            auto entry = filters->DaySearchFilters.begin();
            std::advance(entry, static_cast<std::ptrdiff_t>(i));
            on = entry->second.Show;
        }
        // The listener is already attached, and a notification here would log and apply filters
        // that the user has not touched.
        toggle->SetIsOnWithoutNotify(on);
        inlineToggles.emplace_back(toggle);
    }
    // Brings the select-all toggle into line with the rebuilt row; false keeps this from being
    // logged or applied.
    if (Object()->ActiveInHierarchy()) StartRoutine(ToggleRoutine(false));
}

// Copies the toggles into DaySearchFilters, settles the select-all toggle one frame later and, for
// a real tap, logs and applies the result. A toggle that no longer exists is stored as off.
Engine::Routine HomeViewSearchFiltersControl::ToggleRoutine(bool apply) {
    if (auto* filters = PromotionsFavoritesManager::Instance.Get())
        for (std::size_t i = 0; i < inlineToggles.size(); ++i) {
            ToggleControl* toggle = inlineToggles[i].Get();
            int position = static_cast<int>(i);
            filters->DaySearchFilters.insert_or_assign(position, SearchFilter(position, toggle && toggle->IsOn()));
        }
    co_await Engine::NextFrame();
    // Looked up again, because the manager found before the wait may be gone a frame later.
    auto* filters = PromotionsFavoritesManager::Instance.Get();
    if (!filters) co_return;
    if (filters->IsAllDaysEnabled()) {
        // Every day on is the same as no day on: back to all days.
        for (auto& toggle : inlineToggles)
            if (ToggleControl* t = toggle.Get()) t->SetIsOnWithoutNotify(false);
        // The day toggles go blank without a notification, so DaySearchFilters keeps what was
        // stored above and no further ToggleRoutine starts.
        if (auto* all = inlineSelectAllToggle.Get()) all->SetIsOnWithoutNotify(true);
    } else if (auto* all = inlineSelectAllToggle.Get()) {
        all->SetIsOnWithoutNotify(false);
    }
    if (apply) {
        // Comes after the select-all toggle has been set, because SendDaysEvent reads that toggle
        // to choose between "all" and the positions.
        SendDaysEvent();
        filters->ApplySearchFilters();
    }
}

// The new value is ignored: a tap that switches the toggle off also leads to all days, and
// SelectAllRoutine switches it on again. The only way out of "all" is to pick a day.
void HomeViewSearchFiltersControl::OnSelectAllChanged(bool) {
    if (Object()->ActiveInHierarchy()) StartRoutine(SelectAllRoutine());
}

Engine::Routine HomeViewSearchFiltersControl::SelectAllRoutine() {
    co_await Engine::NextFrame();
    auto* filters = PromotionsFavoritesManager::Instance.Get();
    if (!filters) co_return;
    // Emptied rather than filled with seven shown days; Refresh reads an empty set as no single
    // day picked.
    filters->DaySearchFilters.clear();
    for (auto& toggle : inlineToggles)
        if (ToggleControl* t = toggle.Get()) t->SetIsOnWithoutNotify(false);
    if (auto* all = inlineSelectAllToggle.Get()) all->SetIsOnWithoutNotify(true);
    SendDaysEvent();
    filters->ApplySearchFilters();
}

void HomeViewSearchFiltersControl::SendDaysEvent() {
    if (auto* all = inlineSelectAllToggle.Get(); all && all->IsOn()) {
        Log("search_filter_days", "all");
        return;
    }
    auto* filters = PromotionsFavoritesManager::Instance.Get();
    if (!filters) return;
    // Lists the positions of the shown days, counted from today: with today and the day after
    // tomorrow on, it logs "0, 2". Hidden days still advance the counter, and entries after the
    // seventh are left out. If no day is shown while select-all is off, nothing is logged.
    std::string positions;
    int i = 0;
    for (const auto& entry : filters->DaySearchFilters) {
        if (i >= 7) break;
        if (entry.second.Show) positions += (positions.empty() ? "" : ", ") + std::to_string(i);
        ++i;
    }
    if (!positions.empty()) Log("search_filter_days", positions);
}

// --- Distance filter -----------------------------------------------------------------------

bool HomeViewSearchFiltersControl::IsWaitingForUserGeolocation() const {
    // The wait ends in one of three ways: the filter is switched off, the map reports a position,
    // or locationTimedOut_ is set.
    auto* filters = PromotionsFavoritesManager::Instance.Get();
    return filters && filters->Promotions_RadiusFilterEnabled && !hasUserGeolocation_ && !locationTimedOut_;
}

void HomeViewSearchFiltersControl::EnableRadius(bool state) {
    if (auto* button = userRadiusFilterButton.Get()) button->SetActive(state);
    auto* filters = PromotionsFavoritesManager::Instance.Get();
    // Stored before anything below completes, since EnableRadius_OnComplete reads the flag back
    // and drops map reports while it is off.
    if (filters) filters->Promotions_RadiusFilterEnabled = state;

    // GetMap may return the same live map again, and without this each switching on would add one
    // more subscription to it.
    if (PromotionsMap* old = listenedMap_.Get()) old->OnGeolocationChanged.Unsubscribe(mapConnection_);
    listenedMap_ = nullptr;
    mapConnection_ = 0;
    locationDeadline_.reset();
    hasUserGeolocation_ = false;
    locationTimedOut_ = false;

    auto* controller = PromotionsController::Instance.Get();
    if (state) {
        // The list waits for this map as it did at first use, instead of loading with the
        // (0, 0) left by switching off.
        isRangeFilterReady_ = false;
        userGeolocation_ = Engine::Vector2();
        Log("search_filter_radius", "enable");
        // Making the map is what starts the wait for a position; it is placed under mapHolder, or
        // under no parent when that is unset.
        PromotionsMap* map = controller ? controller->GetMap(mapHolder.Get()) : nullptr;
        if (!map) {
            // No map can be made: the list must not wait for a position that cannot come.
            locationTimedOut_ = true;
            EnableRadius_OnComplete(false, Engine::Vector2());
            return;
        }
        listenedMap_ = map;
        // Subscribed before the readiness check, and kept afterwards, so later movements of the
        // user reach the list as well.
        mapConnection_ = map->OnGeolocationChanged.Subscribe(
            this, [this](bool, Engine::Vector2 position) { EnableRadius_OnComplete(true, position); });
        // A map that was kept may have its position already and need not report again, so it is
        // read directly; only a map that is not ready gets a deadline.
        if (map->IsReady())
            EnableRadius_OnComplete(true, map->CurrentGeolocation());
        else
            locationDeadline_ = Engine::Time::TimeSinceStart() + LOCATION_TIMEOUT;
    } else {
        Log("search_filter_radius", "disable");
        // The subscription and listenedMap_ were dropped above, so nothing here refers to the map
        // when it goes.
        if (controller) controller->DestroyMap();
        EnableRadius_OnComplete(false, Engine::Vector2());
    }
}

// Settles the distance filter for each outcome. fromMap tells a real position from the (0, 0)
// passed when the filter is switched off, no map can be made or the deadline passes;
// hasUserGeolocation_ records that difference, because the position alone cannot show it.
void HomeViewSearchFiltersControl::EnableRadius_OnComplete(bool fromMap, Engine::Vector2 position) {
    auto* filters = PromotionsFavoritesManager::Instance.Get();
    const bool enabled = filters && filters->Promotions_RadiusFilterEnabled;
    // A map kept after a reset switched the filter off still reports; that changes no list.
    if (fromMap && !enabled) return;
    // The fields are written before the event is raised, so that a listener asking
    // IsWaitingForUserGeolocation gets the new answer.
    userGeolocation_ = position;
    hasUserGeolocation_ = fromMap;
    if (fromMap) locationDeadline_.reset();
    isRangeFilterReady_ = true;
    OnRangeFilterEnabledStateOrUserGeolocationChanged.Raise(enabled, position);
}

// A deadline rather than a routine: the bar's object may leave the active hierarchy while it
// waits (its view is hidden and shown again), which would end a routine but not the wait.
void HomeViewSearchFiltersControl::Update() {
    if (!locationDeadline_ || Engine::Time::TimeSinceStart() < *locationDeadline_) return;
    // Cleared before the other checks, so a deadline acts once and later frames return at the
    // first line.
    locationDeadline_.reset();
    auto* filters = PromotionsFavoritesManager::Instance.Get();
    // A reset may have switched the filter off during the wait, without going through
    // EnableRadius; the user then gets no message about a location no longer needed.
    if (hasUserGeolocation_ || !filters || !filters->Promotions_RadiusFilterEnabled) return;
    // Set before the event below, since the list would otherwise still be told to wait while the
    // filter is on and no position is known.
    locationTimedOut_ = true;
    TellLocationUnavailable();
    // The list loads without the distance pieces; a later position settles again and reloads.
    EnableRadius_OnComplete(false, Engine::Vector2());
}

}  // namespace Orvalis::UI::Views::Promotions
