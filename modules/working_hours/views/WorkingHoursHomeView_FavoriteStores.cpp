/*
 * Asks the controller for the favourite stores by handle and turns the answer into rows. Each
 * request remembers the generation it was made in, and an answer reaches ShowStores only if that
 * number is still current. The groups received are kept beside the rows that depend on them, and
 * removals reported while the view is open take rows out without a new request.
 */
#include "modules/working_hours/views/WorkingHoursHomeView_FavoriteStores.hpp"

#include <utility>

#include "data/models/RetailerStore.hpp"
#include "modules/working_hours/controller/WorkingHoursController.hpp"
#include "modules/working_hours/controls/WorkingHoursButtonTemplate.hpp"
#include "modules/working_hours/favorites/WorkingHoursFavoritesManager.hpp"
#include "modules/working_hours/views/WorkingHoursHomeView_AllView.hpp"
#include "modules/working_hours/views/WorkingHoursSearchView.hpp"

namespace Orvalis::UI::Views::Loyalty {

using Favorites = Orvalis::WorkingHours::WorkingHoursFavoritesManager;
using WorkingHours::WorkingHoursController;
using WorkingHours::WorkingHoursSearchView;

void WorkingHoursHomeView_FavoriteStores::OnViewOpened() {
    View::OnViewOpened();
    if (auto* favorites = Favorites::Instance.Get()) {
        // Dropping an earlier subscription first means a repeated opening does not handle the same
        // removal twice.
        favorites->OnRetailerStoreRemovedFromFavorites.Unsubscribe(this, &WorkingHoursHomeView_FavoriteStores::Instance_OnRemoved);
        favorites->OnRetailerStoreRemovedFromFavorites.Subscribe(this, &WorkingHoursHomeView_FavoriteStores::Instance_OnRemoved);
    }
}

void WorkingHoursHomeView_FavoriteStores::OnViewClosed() {
    if (auto* favorites = Favorites::Instance.Get())
        favorites->OnRetailerStoreRemovedFromFavorites.Unsubscribe(this, &WorkingHoursHomeView_FavoriteStores::Instance_OnRemoved);
    View::OnViewClosed();
}

void WorkingHoursHomeView_FavoriteStores::Clear() {
    // The rows go before `shown_`, because their stores look up retailers and types in those
    // groups.
    WorkingHoursSearchView::DestroyRows(controls);
    shown_.clear();
    ShowNoResults();
}

void WorkingHoursHomeView_FavoriteStores::Refresh() {
    Clear();
    // Raised before the early returns, so a refresh that finds no favourites also outdates a
    // request under way. If request 1 is out when the last favourite goes, the number becomes 2
    // and the late answer is dropped instead of refilling the list.
    const int asked = ++generation_;
    auto* favorites = Favorites::Instance.Get();
    std::vector<std::string> handles = favorites ? favorites->GetFavoriteRetailerStoreHandles() : std::vector<std::string>{};
    // Asked without handles the backend would answer stores that are no favourites.
    if (handles.empty()) return;
    auto* controller = WorkingHoursController::Instance.Get();
    if (!controller) return;
    Engine::Ref<WorkingHoursHomeView_FavoriteStores> self(this);
    controller->GET_BY_HANDLES(handles, [self, asked](std::vector<std::shared_ptr<WorkingHoursController::Group>> groups) {
        // The view may be gone when the answer comes, so it is checked before its generation is
        // read.
        if (auto* view = self.Get(); view && view->generation_ == asked) view->ShowStores(std::move(groups));
    });
}

void WorkingHoursHomeView_FavoriteStores::ShowStores(std::vector<std::shared_ptr<WorkingHoursController::Group>> groups) {
    // Must stay ahead of the assignment below, which lets go of the previous groups while old rows
    // could still refer to them.
    WorkingHoursSearchView::DestroyRows(controls);
    shown_ = std::move(groups);
    std::vector<Engine::RectTransform*> rects;
    int index = 0;
    for (const auto& store : WorkingHoursController::GetStores(shown_)) {
        if (!store) continue;
        Row* row = MakeRow();
        if (!row) continue;
        // Null stores and rows that could not be made use up no index, so the numbers run on
        // without gaps.
        row->Init(index++, false, store);
        ShowRow(*row, rects, [store](AllView& all) { all.ForceStartMap(store); });
    }
    FinishRows(rects);
}

void WorkingHoursHomeView_FavoriteStores::Instance_OnRemoved(std::string handle) {
    // Only the row goes. `shown_` stays whole, as the stores of other rows may still need the same
    // group.
    RemoveRows([&handle](const Row& row) { return row.retailerStore() && row.retailerStore()->Handle == handle; });
}

}  // namespace Orvalis::UI::Views::Loyalty
