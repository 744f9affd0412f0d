/*
 * Lets the user choose store types and retailers for the store map and keeps the favourites
 * manager's two filter maps in step with the toggles. Opening restores the saved type states and
 * ends in Refresh, which sends the chosen types to the controller; the answer comes back to
 * ShowRetailers, which builds one row per usable group. The two select-all toggles mirror their
 * lists and can also drive them, so code that sets a toggle does it without notifying, or the
 * handlers would trigger one another. The filter maps outlive a list: a retailer missing from the
 * current answer keeps its entry. Closing an open window writes the toggles once more, then
 * applies the filters.
 */
#include "modules/working_hours/windows/WorkingHoursRetailersSearchFilterWindow.hpp"

#include <utility>

#include "data/models/Retailer.hpp"
#include "engine/core/Resources.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/widgets/Button.hpp"
#include "framework/controls/ScrollViewControl.hpp"
#include "framework/controls/ToggleControl.hpp"
#include "framework/lists/ListAnimation.hpp"
#include "modules/working_hours/controller/StoredGeolocation.hpp"
#include "modules/working_hours/controller/WorkingHoursController.hpp"
#include "modules/working_hours/favorites/WorkingHoursFavoritesManager.hpp"
#include "modules/working_hours/views/WorkingHoursHomeView_AllView.hpp"
#include "modules/working_hours/views/WorkingHoursHomeView_SundayView.hpp"
#include "shell/app/ApplicationController.hpp"
#include "shell/app/Tutorial.hpp"
#include "shell/app/WindowsController.hpp"
#include "shell/modules/Module.hpp"

namespace Orvalis::UI::Windows {

using Favorites = Orvalis::WorkingHours::WorkingHoursFavoritesManager;
using Orvalis::WorkingHours::WHSearchFilter;
using Views::WorkingHours::WorkingHoursController;
using Group = WorkingHoursController::Group;

namespace {

// Calls `each` on the toggles that still exist and skips empty references, so callers need no null
// check. `each` must not add to or remove from the vector, as the loop is still walking it.
template <class Each>
void ForEachToggle(const std::vector<Engine::Ref<Nimbrel::UI::Controls::ToggleControl>>& toggles, Each each) {
    for (const auto& ref : toggles)
        if (auto* toggle = ref.Get()) each(*toggle);
}

void Write(Favorites::FilterDictionary& filter, const Nimbrel::UI::Controls::ToggleControl& toggle) {
    // A toggle whose value is no number has no key and is left out of the filter. An existing
    // entry is replaced whole: id 12 switched off ends as 12 with Show false, whatever was stored
    // before.
    if (auto id = toggle.IntValue()) filter.insert_or_assign(*id, WHSearchFilter(*id, toggle.IsOn()));
}

// Scales a row to zero before the list animation starts and collects its rectangle for the Animate
// call. A toggle without its own rectangle falls back to that of its scene object; one with
// neither is not animated.
void ShrinkForAnimation(Nimbrel::UI::Controls::ToggleControl& toggle, std::vector<Engine::RectTransform*>& rects) {
    Engine::RectTransform* rect = toggle.Rect() ? toggle.Rect() : Engine::RectTransform::Of(toggle.Object());
    if (!rect) return;
    rect->SetLocalScale({0, 0, 0});
    rects.push_back(rect);
}

}  // namespace

void WorkingHoursRetailersSearchFilterWindow::Awake() {
    // The select-all listeners can be added here because Awake runs once for a component, while
    // Open runs at each opening and needs a flag for its own listeners.
    Window::Awake();
    if (auto* toggle = typesSelectAllToggle.Get())
        toggle->OnValueChanged().AddListener(this, [this](bool state) { OnTypesSelectAllToggleValueChangedEventHandler(state); });
    if (auto* toggle = retailersSelectAllToggle.Get())
        toggle->OnValueChanged().AddListener(this,
                                             [this](bool state) { OnRetailersSelectAllToggleValueChangedEventHandler(state); });
}

void WorkingHoursRetailersSearchFilterWindow::Open(bool /*sundayOnly*/, bool fade) {
    Window::Open(fade);
    auto* favorites = Favorites::Instance.Get();
    // Saved states are put back silently, before any request is made. A type without an entry in
    // the filter keeps the state its toggle has now.
    ForEachToggle(storeTypesToggles, [&](ToggleControl& toggle) {
        auto id = toggle.IntValue();
        if (!favorites || !id) return;
        auto entry = favorites->Map_RetailerStoreTypesFilter.find(*id);
        if (entry != favorites->Map_RetailerStoreTypesFilter.end()) toggle.SetIsOnWithoutNotify(entry->second.Show);
    });
    // The type toggles live as long as the window, so a second opening must not add the listeners
    // again, or one tap would send two requests.
    if (!typeListenersAttached_) {
        typeListenersAttached_ = true;
        ForEachToggle(storeTypesToggles, [&](ToggleControl& toggle) {
            // This listener writes the changed state into the filter and the next one sends the
            // request that reads the filter, so they are added in this order.
            toggle.OnValueChanged().AddListener(this, [this](bool) { RefreshTypesSelectAllToggle(); });
            toggle.OnValueChanged().AddListener(this, [this](bool value) { OnStoreTypeToggleValueChangedEventHandler(value); });
        });
    }
    // Besides setting select-all, this writes the types that had no entry yet into the filter, so
    // the request sent by Refresh below counts them too.
    RefreshTypesSelectAllToggle();
    std::vector<Engine::RectTransform*> rects;
    ForEachToggle(storeTypesToggles, [&](ToggleControl& toggle) { ShrinkForAnimation(toggle, rects); });
    if (auto* animation = typesListAnimation.Get(); animation && Object()->ActiveInHierarchy())
        animation->Animate(typesScrollView.Get(), rects, nullptr, false);
    Refresh();
}

// Copies the type toggles into the filter and works out select-all in the same pass. One toggle
// that is off is enough to clear it; with no live toggles at all it ends up on.
void WorkingHoursRetailersSearchFilterWindow::RefreshTypesSelectAllToggle() {
    auto* favorites = Favorites::Instance.Get();
    bool all = true;
    ForEachToggle(storeTypesToggles, [&](ToggleControl& toggle) {
        if (favorites) Write(favorites->Map_RetailerStoreTypesFilter, toggle);
        if (!toggle.IsOn()) all = false;
    });
    // Silent, because a notification would run the select-all handler. With three types on and one
    // switched off, `all` is false, and that handler would then switch off the other two as well.
    if (auto* selectAll = typesSelectAllToggle.Get()) selectAll->SetIsOnWithoutNotify(all);
}

// The same pass for retailers, but without a new request, since the backend is asked by store type
// and not by retailer.
void WorkingHoursRetailersSearchFilterWindow::RefreshRetailersSelectAllToggle() {
    auto* favorites = Favorites::Instance.Get();
    bool all = true;
    ForEachToggle(retailerToggles, [&](ToggleControl& toggle) {
        if (favorites) Write(favorites->Map_RetailersFilter, toggle);
        if (!toggle.IsOn()) all = false;
    });
    if (auto* selectAll = retailersSelectAllToggle.Get()) selectAll->SetIsOnWithoutNotify(all);
}

void WorkingHoursRetailersSearchFilterWindow::OnTypesSelectAllToggleValueChangedEventHandler(bool state) {
    auto* favorites = Favorites::Instance.Get();
    ForEachToggle(storeTypesToggles, [&](ToggleControl& toggle) {
        // Setting the toggles silently keeps this to one request after the loop instead of one for
        // each type that changed. The filter has to be written here because the toggles' own
        // listeners do not run.
        toggle.SetIsOnWithoutNotify(state);
        if (favorites) Write(favorites->Map_RetailerStoreTypesFilter, toggle);
    });
    Refresh();
}

void WorkingHoursRetailersSearchFilterWindow::OnRetailersSelectAllToggleValueChangedEventHandler(bool state) {
    auto* favorites = Favorites::Instance.Get();
    ForEachToggle(retailerToggles, [&](ToggleControl& toggle) {
        toggle.SetIsOnWithoutNotify(state);
        if (favorites) Write(favorites->Map_RetailersFilter, toggle);
    });
}

void WorkingHoursRetailersSearchFilterWindow::OnStoreTypeToggleValueChangedEventHandler(bool /*value*/) { Refresh(); }

void WorkingHoursRetailersSearchFilterWindow::ClearRetailerToggles() {
    // The objects are destroyed first, while the references still lead to them; clearing the
    // vector first would leave the rows on screen with nothing to find them by.
    ForEachToggle(retailerToggles, [](ToggleControl& toggle) { Engine::Destroy(toggle.Object()); });
    retailerToggles.clear();
}

void WorkingHoursRetailersSearchFilterWindow::Refresh() {
    // The old rows go at once, not when the answer comes, so nobody can toggle retailers of the
    // previous types meanwhile. Their entries stay in the filter map.
    ClearRetailerToggles();
    // The number is captured by the callback as this request's mark. If request 4 is followed by
    // request 5 before its answer arrives, 4 no longer equals `generation_` and that answer is
    // ignored.
    const int asked = ++generation_;
    auto* favorites = Favorites::Instance.Get();
    std::vector<int> types = favorites ? favorites->GetSelectedRetailerTypeFilters() : std::vector<int>{};
    if (auto* controller = WorkingHoursController::Instance.Get()) {
        // The answer may come after the window is destroyed, so the callback holds a reference it
        // can test instead of a bare `this`.
        Engine::Ref<WorkingHoursRetailersSearchFilterWindow> self(this);
        controller->GET({}, types, false, std::nullopt, std::nullopt, Views::WorkingHours::StoredGeolocation(),
                        [self, asked](std::vector<std::shared_ptr<Group>> groups, auto) {
                            // Only the latest request's answer builds the list: two quick type
                            // changes must not leave two lists.
                            if (auto* window = self.Get(); window && window->generation_ == asked)
                                window->ShowRetailers(std::move(groups));
                        });
    }
    if (auto* windows = ApplicationManagement::WindowsController::Instance.Get())
        windows->ShowOnboarding("WorkingHoursFilterView", {ApplicationManagement::Tutorial("WorkingHours.FilterView")}, false, {});
}

void WorkingHoursRetailersSearchFilterWindow::ShowRetailers(std::vector<std::shared_ptr<Group>> groups) {
    ClearRetailerToggles();
    Engine::RectTransform* content = retailersScrollView ? retailersScrollView->Content() : nullptr;
    auto* favorites = Favorites::Instance.Get();
    std::vector<Engine::RectTransform*> rects;
    for (const auto& group : groups) {
        // Groups without a retailer are skipped, and without a scroll view content there is no
        // parent for rows, so the list stays empty.
        if (!group || !group->Retailer || !content) continue;
        std::shared_ptr<Database::Models::Retailer> retailer = group->Retailer;
        Engine::SceneObject* object = Engine::Resources::Instantiate(retailersTogglePrefab, content->Object());
        ToggleControl* toggle = object ? object->GetComponent<ToggleControl>() : nullptr;
        // A prefab without a toggle control is of no use as a row; its instance is destroyed again
        // so that it does not stay behind in the list.
        if (!toggle) {
            if (object) Engine::Destroy(object);
            continue;
        }
        ShrinkForAnimation(*toggle, rects);
        toggle->SetText(retailer->Name);
        // Asked for before the test below, so a logo that is already there is shown directly and
        // only a missing one needs the subscription.
        retailer->DownloadLogoImage();
        if (retailer->LogoImage) {
            toggle->SetLoadingIndicatorState(false);
            toggle->SetSprite(retailer->LogoImage);
        } else {
            toggle->SetLoadingIndicatorState(true);
            Engine::Ref<ToggleControl> row(toggle);
            // The connection number is known only once Subscribe returns, yet the callback needs
            // it to unsubscribe. Both share this holder, which is filled by the assignment below.
            auto connection = std::make_shared<Engine::Connection>(0);
            // The retailer owns the event and the event owns the callback, so a strong pointer
            // here would be a cycle that keeps the retailer alive for good.
            std::weak_ptr<Database::Models::Retailer> weak = retailer;
            *connection = retailer->OnLogoImageReady.Subscribe(toggle, [row, connection, weak] {
                auto owner = weak.lock();
                if (owner) owner->OnLogoImageReady.Unsubscribe(*connection);
                if (ToggleControl* shown = row.Get()) {
                    shown->SetLoadingIndicatorState(false);
                    if (owner) shown->SetSprite(owner->LogoImage);
                }
            });
        }
        object->SetActive(true);
        // Write and SelectOne read the id back from this value: retailer 42 is stored as "42" and
        // becomes filter key 42.
        toggle->SetStringValue(std::to_string(retailer->Id));
        if (Engine::SceneObject* name = object->Find("NameButton"))
            if (auto* button = name->GetComponent<Engine::Button>()) {
                Engine::Ref<ToggleControl> row(toggle);
                button->onClick.AddListener(this, [this, row] { SelectOne(row.Get()); });
            }
        if (favorites) {
            auto entry = favorites->Map_RetailersFilter.find(retailer->Id);
            if (entry != favorites->Map_RetailersFilter.end()) toggle->SetIsOnWithoutNotify(entry->second.Show);
        }
        // Added after the saved state is set. The row joins `retailerToggles` next, and only rows
        // in that vector are written to the filter or removed by a later refresh.
        toggle->OnValueChanged().AddListener(this, [this](bool) { RefreshRetailersSelectAllToggle(); });
        retailerToggles.emplace_back(toggle);
    }
    // The logo callbacks hold their retailers weakly, so this member is what keeps them alive
    // here. Replacing it lets go of the previous list's retailers.
    shownGroups_ = std::move(groups);
    if (auto* animation = retailersListAnimation.Get(); animation && Object()->ActiveInHierarchy())
        animation->Animate(retailersScrollView.Get(), rects, nullptr, false);
    // Runs once all rows are in the vector: it sets select-all for the new list and gives
    // retailers seen for the first time a filter entry.
    RefreshRetailersSelectAllToggle();
}

// The chosen retailer's entry is not switched on here but by the store step of Close. With 3 and 9
// on in the filter, and 3 and 7 listed, a tap on 7 sets toggle 3 off and 7 on, the loop clears 3
// and 9, and Close writes 7 as on.
void WorkingHoursRetailersSearchFilterWindow::SelectOne(ToggleControl* tapped) {
    if (!tapped) return;
    const auto id = tapped->IntValue();
    ForEachToggle(retailerToggles, [&](ToggleControl& toggle) { toggle.SetIsOnWithoutNotify(toggle.IntValue() == id); });
    // Retailers of lists shown for other store types are still in the filter: they go off
    // too, or the map would show them beside the one chosen.
    if (auto* favorites = Favorites::Instance.Get())
        for (auto& [key, entry] : favorites->Map_RetailersFilter)
            if (!id || key != *id) entry.Show = false;
    Close(true);
}

// Both maps must be complete before ApplySearchFilters runs. Without a favourites manager there is
// nothing to write to or apply.
void WorkingHoursRetailersSearchFilterWindow::StoreToggles() {
    auto* favorites = Favorites::Instance.Get();
    if (!favorites) return;
    ForEachToggle(storeTypesToggles, [&](ToggleControl& toggle) { Write(favorites->Map_RetailerStoreTypesFilter, toggle); });
    ForEachToggle(retailerToggles, [&](ToggleControl& toggle) { Write(favorites->Map_RetailersFilter, toggle); });
    favorites->ApplySearchFilters();
}

void WorkingHoursRetailersSearchFilterWindow::Close(bool fade) {
    // A second close of a closed window would apply the filters, and refresh the map, again.
    if (IsOpen() && !IsDestroyPending()) StoreToggles();
    SetSortingOrder(SortingOrder() + 10);
    Window::Close(fade);
}

void WorkingHoursRetailersSearchFilterWindow::ApplyAndClose(bool fade) { Close(fade); }

void WorkingHoursRetailersSearchFilterWindow::OnDisable() {
    Window::OnDisable();
    auto* app = ApplicationManagement::ApplicationController::Instance.Get();
    auto* module = app ? app->CurrentModule() : nullptr;
    if (!module) return;
    using namespace Views::WorkingHours;
    // The full view is tried first and the Sunday view only if that one is absent or inactive, so
    // at most one of them starts its onboarding when this window goes away.
    if (auto* all = module->GetView<WorkingHoursHomeView_AllView>(); all && all->Object()->ActiveInHierarchy())
        all->Onboarding();
    else if (auto* sunday = module->GetView<WorkingHoursHomeView_SundayView>(); sunday && sunday->Object()->ActiveInHierarchy())
        sunday->Onboarding();
}

}  // namespace Orvalis::UI::Windows
