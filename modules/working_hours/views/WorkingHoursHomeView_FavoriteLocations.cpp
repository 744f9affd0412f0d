/*
 * Builds one row for each favourite place name, read straight from the favourites manager with no
 * request in between. Enabling the view rebuilds the whole list, while a removal reported during
 * an open view takes out just the matching rows. The subscription for that lasts from opening to
 * closing.
 */
#include "modules/working_hours/views/WorkingHoursHomeView_FavoriteLocations.hpp"

#include "modules/working_hours/controls/WorkingHoursButtonTemplate.hpp"
#include "modules/working_hours/favorites/WorkingHoursFavoritesManager.hpp"
#include "modules/working_hours/views/WorkingHoursHomeView_AllView.hpp"
#include "modules/working_hours/views/WorkingHoursSearchView.hpp"

namespace Orvalis::UI::Views::Loyalty {

using Favorites = Orvalis::WorkingHours::WorkingHoursFavoritesManager;
using WorkingHours::WorkingHoursSearchView;

void WorkingHoursHomeView_FavoriteLocations::OnViewOpened() {
    View::OnViewOpened();
    if (auto* favorites = Favorites::Instance.Get()) {
        // Unsubscribing first keeps a single subscription even if the view is opened twice without
        // a close in between.
        favorites->OnLocationRemovedFromFavorites.Unsubscribe(this, &WorkingHoursHomeView_FavoriteLocations::Instance_OnRemoved);
        favorites->OnLocationRemovedFromFavorites.Subscribe(this, &WorkingHoursHomeView_FavoriteLocations::Instance_OnRemoved);
    }
}

void WorkingHoursHomeView_FavoriteLocations::OnViewClosed() {
    if (auto* favorites = Favorites::Instance.Get())
        favorites->OnLocationRemovedFromFavorites.Unsubscribe(this, &WorkingHoursHomeView_FavoriteLocations::Instance_OnRemoved);
    View::OnViewClosed();
}

void WorkingHoursHomeView_FavoriteLocations::Clear() {
    WorkingHoursSearchView::DestroyRows(controls);
    ShowNoResults();
}

void WorkingHoursHomeView_FavoriteLocations::Refresh() {
    // Clearing comes before the manager is checked, so the old rows go and the note is updated
    // even when the method returns early.
    Clear();
    auto* favorites = Favorites::Instance.Get();
    if (!favorites) return;
    std::vector<Engine::RectTransform*> rects;
    int index = 0;
    for (const std::string& name : favorites->GetFavoriteLocations()) {
        Row* row = MakeRow();
        if (!row) continue;
        // The index advances only for rows that were made: if the second of three fails, the other
        // two get 0 and 1.
        row->Init(index++, name);
        // The tap keeps its own copy of the name, since it runs long after the loop's reference is
        // gone.
        ShowRow(*row, rects, [name](AllView& all) { all.RefreshLocation(name); });
    }
    FinishRows(rects);
}

void WorkingHoursHomeView_FavoriteLocations::Instance_OnRemoved(std::string location) {
    RemoveRows([&location](const Row& row) { return row.location() && *row.location() == location; });
}

}  // namespace Orvalis::UI::Views::Loyalty
