/*
 * Builds the rows from the favorites manager's Map_SavedLocations and routes their events back to
 * the window. Open keeps the opener's callback and OnViewOpened fills the list through Refresh,
 * which runs again after a row reports a change or deletion. Rows report only a Vector2 id, so a
 * pick looks its location up again.
 */
#include "modules/working_hours/windows/MapLocationsWindow.hpp"

#include "engine/core/Resources.hpp"
#include "engine/ui/RectTransform.hpp"
#include "framework/controls/ScrollViewControl.hpp"
#include "modules/working_hours/controls/MapLocationControl.hpp"
#include "modules/working_hours/favorites/WorkingHoursFavoritesManager.hpp"

namespace Orvalis::UI::Windows {

namespace {

using Favorites = Orvalis::WorkingHours::WorkingHoursFavoritesManager;

}  // namespace

void MapLocationsWindow::Open(SelectedCallback callback, bool fade) {
    Window::Open(fade);
    // Refresh does not read the callback, so it can be stored after the base Open even if that
    // fills the list at once.
    onSelectedCallback = std::move(callback);
}

void MapLocationsWindow::OnViewOpened() { Refresh(); }

void MapLocationsWindow::Refresh() {
    // A row may be the one whose button asked for this: it goes from the list at once and
    // from the scene at the end of the frame.
    for (const auto& control : controls)
        if (auto* row = control.Get()) {
            row->Object()->SetActive(false);
            Engine::Destroy(row->Object());
        }
    controls.clear();
    Favorites* favorites = Favorites::Instance.Get();
    auto* view = scrollView.Get();
    Engine::RectTransform* content = view ? view->Content() : nullptr;
    // The old rows are already gone here, so anything missing leaves an empty list.
    if (!favorites || !content || controlTemplate.empty()) return;
    // The ids are copied first, so making rows does not depend on the saved map staying unchanged.
    std::vector<Engine::Vector2> ids;
    for (const auto& entry : favorites->Map_SavedLocations) ids.push_back(entry.first);
    Engine::Ref<MapLocationsWindow> self(this);
    for (Engine::Vector2 id : ids) {
        Engine::SceneObject* object = Engine::Resources::Instantiate(controlTemplate, content->Object());
        auto* row = object ? object->GetComponent<Orvalis::UI::Controls::MapLocationControl>() : nullptr;
        if (!row) {
            // This object was just made and no button of it is running, so it can go at once,
            // unlike the old rows.
            if (object) Engine::DestroyImmediate(object);
            continue;
        }
        object->SetActive(true);
        row->Initialize(
            id,
            [self](Engine::Vector2 location) {
                if (auto* window = self.Get()) window->OnSelectedEventHandler(location);
            },
            [self](Engine::Vector2 location) {
                if (auto* window = self.Get()) window->OnChangedEventHandler(location);
            },
            [self](Engine::Vector2 location) {
                if (auto* window = self.Get()) window->OnDeletedEventHandler(location);
            });
        controls.emplace_back(row);
    }
}

void MapLocationsWindow::OnSelectedEventHandler(Engine::Vector2 id) {
    Favorites* favorites = Favorites::Instance.Get();
    if (favorites) {
        auto it = favorites->Map_SavedLocations.find(id);
        // An id that is no longer saved skips the callback, but the window closes all the same.
        if (it != favorites->Map_SavedLocations.end() && onSelectedCallback) {
            // The opener may change the saved locations; it gets a copy.
            Orvalis::WorkingHours::MapLocation location = it->second;
            onSelectedCallback(location);
        }
    }
    Close(true);
}

// Only reads the list again: the change must already be in Map_SavedLocations when the row reports
// it.
void MapLocationsWindow::OnChangedEventHandler(Engine::Vector2 /*id*/) { Refresh(); }

void MapLocationsWindow::OnDeletedEventHandler(Engine::Vector2 /*id*/) { Refresh(); }

}  // namespace Orvalis::UI::Windows
