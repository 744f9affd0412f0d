/*
 * Searches places and stores by text and applies the tapped row to the map view that is open. A
 * search, whether submitted from the bar or started by opening the window, clears the list, takes
 * a new generation number and asks the controller; the answer builds the rows only if that number
 * is still current. Row taps go straight to the map view, while the position button also reports
 * through the callbacks given on opening. Each of these actions ends by closing the window.
 */
#include "modules/working_hours/windows/WorkingHoursLocationsWindow.hpp"

#include <utility>

#include "engine/core/SceneObject.hpp"
#include "framework/controls/ButtonControl.hpp"
#include "framework/utilities/ExtensionMethods.hpp"
#include "modules/working_hours/controller/StoredGeolocation.hpp"
#include "modules/working_hours/controller/WorkingHoursController.hpp"
#include "modules/working_hours/controls/WorkingHoursButtonTemplate.hpp"
#include "modules/working_hours/views/WorkingHoursHomeView_AllView.hpp"
#include "modules/working_hours/views/WorkingHoursHomeView_SundayView.hpp"
#include "modules/working_hours/views/WorkingHoursSearchView.hpp"
#include "shell/app/ApplicationController.hpp"
#include "shell/controls/SearchBarControl.hpp"
#include "shell/modules/Module.hpp"

namespace Orvalis::UI::Windows {

using namespace Views::WorkingHours;

namespace {

// Each search starts again from the beginning, so a tag formed by an earlier removal is removed
// too.
std::string WithoutBold(std::string text) {
    for (const char* tag : {"<b>", "</b>"})
        for (std::size_t at; (at = text.find(tag)) != std::string::npos;) text.erase(at, std::string(tag).size());
    return text;
}

// The open map view: the all-stores view first.
WorkingHoursMapViewBase* OpenMapView() {
    // A missing application, module or open view gives null; callers then skip the map step but
    // still close the window.
    auto* app = ApplicationManagement::ApplicationController::Instance.Get();
    auto* module = app ? app->CurrentModule() : nullptr;
    if (!module) return nullptr;
    if (auto* all = module->GetView<WorkingHoursHomeView_AllView>(); all && all->IsOpen()) return all;
    if (auto* sunday = module->GetView<WorkingHoursHomeView_SundayView>(); sunday && sunday->IsOpen()) return sunday;
    return nullptr;
}

}  // namespace

void WorkingHoursLocationsWindow::Awake() {
    Window::Awake();
    if (auto* object = noResults.Get()) object->SetActive(false);
    if (auto* button = myLocationButton.Get())
        button->OnClick().AddListener(this, [this] { OnMyLocationButtonClickEventHandler(); });
}

void WorkingHoursLocationsWindow::OnEnable() {
    Window::OnEnable();
    if (auto* bar = searchBar.Get()) {
        bar->SetTextWithoutNotify("");
        // Unsubscribing first keeps a single subscription if enabling runs again, so one submit
        // starts one search.
        bar->OnSubmit.Unsubscribe(this, &WorkingHoursLocationsWindow::Refresh);
        bar->OnSubmit.Subscribe(this, &WorkingHoursLocationsWindow::Refresh);
    }
}

void WorkingHoursLocationsWindow::OnDisable() {
    if (auto* bar = searchBar.Get()) bar->OnSubmit.Unsubscribe(this, &WorkingHoursLocationsWindow::Refresh);
    Window::OnDisable();
}

void WorkingHoursLocationsWindow::Open(const std::optional<std::string>& currentLocation, bool sundayOnly,
                                       LocationCallback onLocationChanged, StoreCallback onStoreChanged, bool fade) {
    std::string location = currentLocation.value_or("");
    if (!ExtensionMethods::TryTrim(location).empty()) location = WithoutBold(location);
    // The base opening comes before the text is set, because OnEnable empties the search field.
    Window::Open(fade);
    showSundayOnly = sundayOnly;
    onLocationChangedCallback = std::move(onLocationChanged);
    onStoreChangedCallback = std::move(onStoreChanged);
    // The text is set silently and the search is started by hand below, so it runs once. The
    // Sunday flag is already stored by then, since building the rows reads it.
    if (auto* bar = searchBar.Get()) bar->SetTextWithoutNotify(location);
    Refresh(location);
    if (auto* bar = searchBar.Get()) bar->Focus();
}

void WorkingHoursLocationsWindow::Clear() {
    // The rows go first, then the result they were built from.
    WorkingHoursSearchView::DestroyRows(buttons);
    shown_.reset();
}

void WorkingHoursLocationsWindow::Refresh(const std::string& searchText) {
    Clear();
    // Counted up before the empty check, so clearing the field also cancels a pending search: if
    // "Zag" was asked as 4, an empty text makes the number 5 and the answer to 4 is dropped.
    const int asked = ++generation_;
    if (ExtensionMethods::TryTrim(searchText).empty()) return;
    auto* controller = WorkingHoursController::Instance.Get();
    if (!controller) return;
    // The answer may arrive after the window is gone, so the callbacks hold a reference they can
    // test instead of a bare this.
    Engine::Ref<WorkingHoursLocationsWindow> self(this);
    controller->GET_SEARCH(searchText, StoredGeolocation().value_or(""), [self, asked](WorkingHoursSearchResultClientDTO result) {
        WorkingHoursLocationsWindow* window = self.Get();
        if (!window || window->generation_ != asked) return;
        // The result is moved into the window before the rows are built, because the list is made
        // from this stored copy and it must outlive the callback.
        window->shown_ = std::make_shared<WorkingHoursSearchResultClientDTO>(std::move(result));
        WorkingHoursSearchView::SearchList list{.scrollView = window->scrollView.Get(),
                                                .rowResource = &window->buttonTemplate,
                                                .noResults = window->noResults.Get(),
                                                .listAnimation = window->listAnimation.Get(),
                                                .animate = window->Object()->ActiveInHierarchy(),
                                                .showSundayOnly = window->showSundayOnly};
        WorkingHoursSearchView::ShowResult(*window->shown_, list, window->buttons, [self](PlacePointer place) {
            if (auto* w = self.Get()) w->OnPlaceTapped(std::move(place));
        }, [self](StorePointer store) {
            if (auto* w = self.Get()) w->OnStoreTapped(std::move(store));
        });
    });
}

void WorkingHoursLocationsWindow::OnPlaceTapped(PlacePointer place) {
    // A null place leaves the window open.
    if (!place) return;
    // The coordinates are passed longitude first, then latitude.
    if (WorkingHoursMapViewBase* view = OpenMapView())
        view->ForceChangeGeolocation(place->Name, {static_cast<float>(place->Longitude), static_cast<float>(place->Latitude)});
    Close(true);
}

void WorkingHoursLocationsWindow::OnStoreTapped(StorePointer store) {
    if (WorkingHoursMapViewBase* view = OpenMapView()) view->RefreshStore(std::move(store), true);
    Close(true);
}

void WorkingHoursLocationsWindow::OnMyLocationButtonClickEventHandler() {
    if (WorkingHoursMapViewBase* view = OpenMapView()) view->ResetForcedGeolocation();
    // An empty store and an empty location report that nothing is chosen any more. Both callbacks
    // are tested because calling an empty std::function throws.
    if (onStoreChangedCallback) onStoreChangedCallback(nullptr);
    if (onLocationChangedCallback) onLocationChangedCallback(std::nullopt);
    Close(true);
}

}  // namespace Orvalis::UI::Windows
