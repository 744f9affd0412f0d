/*
 * Ties one row to an entry of the favorites manager's Map_SavedLocations through its key alone, so
 * the row holds no copy of the name and looks the entry up at each Refresh. Selecting only reports
 * the key to the callback, while deleting changes the map first and then reports.
 */
#include "modules/working_hours/controls/MapLocationControl.hpp"

#include "framework/controls/ButtonControl.hpp"
#include "modules/working_hours/favorites/WorkingHoursFavoritesManager.hpp"

namespace Orvalis::UI::Controls {

namespace {

using Favorites = Orvalis::WorkingHours::WorkingHoursFavoritesManager;

}  // namespace

void MapLocationControl::Awake() {
    if (auto* button = selectButton.Get()) button->OnClick().AddListener(this, [this] { OnSelectButtonClickEventHandler(); });
    if (auto* button = deleteButton.Get()) button->OnClick().AddListener(this, [this] { OnDeleteButonClickEventHandler(); });
}

void MapLocationControl::Initialize(Engine::Vector2 location, Callback onSelected, Callback /*onChanged*/,
                                    Callback onDeleted) {
    // Set before Refresh, which looks the name up by this key.
    id = location;
    onSelectedCallback = std::move(onSelected);
    onDeletedCallback = std::move(onDeleted);
    Refresh();
}

void MapLocationControl::Refresh() {
    auto* button = selectButton.Get();
    if (!button) return;
    const Orvalis::WorkingHours::MapLocation* location = nullptr;
    if (Favorites* favorites = Favorites::Instance.Get()) {
        auto it = favorites->Map_SavedLocations.find(id);
        if (it != favorites->Map_SavedLocations.end()) location = &it->second;
    }
    button->SetText(location ? location->Name() : "ERROR");
}

void MapLocationControl::OnSelectButtonClickEventHandler() {
    if (onSelectedCallback) onSelectedCallback(id);
}

void MapLocationControl::OnDeleteButonClickEventHandler() {
    Favorites* favorites = Favorites::Instance.Get();
    // erase returns the number of entries removed, so a second click on a location already deleted
    // gets 0 and ends here without calling back.
    if (!favorites || !favorites->Map_SavedLocations.erase(id)) return;
    // The callback may rebuild the list and so destroy this row: keep what it needs first.
    Callback deleted = onDeletedCallback;
    // Copied because the callback takes the position after the row, and its id with it, may be
    // gone.
    Engine::Vector2 location = id;
    if (deleted) deleted(location);
}

}  // namespace Orvalis::UI::Controls
