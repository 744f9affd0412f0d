#include "modules/working_hours/views/WorkingHoursHomeView_FavoriteStores.hpp"

#include <utility>

#include "data/models/RetailerStore.hpp"
#include "engine/core/SceneObject.hpp"
#include "framework/controls/ScrollViewControl.hpp"
#include "framework/lists/ListAnimation.hpp"
#include "modules/working_hours/controller/WorkingHoursController.hpp"
#include "modules/working_hours/controls/WorkingHoursButtonTemplate.hpp"
#include "modules/working_hours/favorites/WorkingHoursFavoritesManager.hpp"
#include "modules/working_hours/views/WorkingHoursHomeView_AllView.hpp"
#include "modules/working_hours/views/WorkingHoursSearchView.hpp"
#include "shell/modules/Module.hpp"

namespace Orvalis::UI::Views::Loyalty {

using Favorites = Orvalis::WorkingHours::WorkingHoursFavoritesManager;
using WorkingHours::WorkingHoursController;
using WorkingHours::WorkingHoursHomeView_AllView;
using WorkingHours::WorkingHoursSearchView;

void WorkingHoursHomeView_FavoriteStores::Awake() {
    View::Awake();
    if (auto* object = noResultsGO.Get()) object->SetActive(false);
}

void WorkingHoursHomeView_FavoriteStores::OnEnable() {
    View::OnEnable();
    Refresh();
}

void WorkingHoursHomeView_FavoriteStores::OnViewOpened() {
    View::OnViewOpened();
    if (auto* favorites = Favorites::Instance.Get()) {
        favorites->OnRetailerStoreRemovedFromFavorites.Unsubscribe(this, &WorkingHoursHomeView_FavoriteStores::Instance_OnRemoved);
        favorites->OnRetailerStoreRemovedFromFavorites.Subscribe(this, &WorkingHoursHomeView_FavoriteStores::Instance_OnRemoved);
    }
}

void WorkingHoursHomeView_FavoriteStores::OnViewClosed() {
    if (auto* favorites = Favorites::Instance.Get())
        favorites->OnRetailerStoreRemovedFromFavorites.Unsubscribe(this, &WorkingHoursHomeView_FavoriteStores::Instance_OnRemoved);
    View::OnViewClosed();
}

void WorkingHoursHomeView_FavoriteStores::ShowNoResults() {
    if (auto* object = noResultsGO.Get()) object->SetActive(controls.empty());
}

void WorkingHoursHomeView_FavoriteStores::Clear() {
    WorkingHoursSearchView::DestroyRows(controls);
    shown_.clear();
    ShowNoResults();
}

void WorkingHoursHomeView_FavoriteStores::Refresh() {
    Clear();
    const int asked = ++generation_;
    auto* favorites = Favorites::Instance.Get();
    std::vector<std::string> handles = favorites ? favorites->GetFavoriteRetailerStoreHandles() : std::vector<std::string>{};
    // Asked without handles the backend would answer stores that are no favourites.
    if (handles.empty()) return;
    auto* controller = WorkingHoursController::Instance.Get();
    if (!controller) return;
    Engine::Ref<WorkingHoursHomeView_FavoriteStores> self(this);
    controller->GET_BY_HANDLES(handles, [self, asked](std::vector<std::shared_ptr<WorkingHoursController::Group>> groups) {
        if (auto* view = self.Get(); view && view->generation_ == asked) view->ShowStores(std::move(groups));
    });
}

void WorkingHoursHomeView_FavoriteStores::ShowStores(std::vector<std::shared_ptr<WorkingHoursController::Group>> groups) {
    WorkingHoursSearchView::DestroyRows(controls);
    shown_ = std::move(groups);
    std::vector<Engine::RectTransform*> rects;
    int index = 0;
    Engine::Ref<WorkingHoursHomeView_FavoriteStores> self(this);
    for (const auto& store : WorkingHoursController::GetStores(shown_)) {
        if (!store) continue;
        Row* row = WorkingHoursSearchView::MakeRow(controlTemplate, scrollView.Get(), controls);
        if (!row) continue;
        row->Init(index++, false, store);
        WorkingHoursSearchView::ShowRow(*row, rects);
        row->OnClick().AddListener(row, [self, store] {
            auto* view = self.Get();
            auto* module = view ? view->GetModule() : nullptr;
            auto* all = module ? module->GetView<WorkingHoursHomeView_AllView>() : nullptr;
            if (!all) return;
            module->OpenView(all);
            all->ForceStartMap(store);
        });
    }
    if (auto* scroll = scrollView.Get()) scroll->SetVerticalNormalizedPosition(1);
    ShowNoResults();
    if (auto* animation = listAnimation.Get(); animation && Object()->ActiveInHierarchy() && !rects.empty())
        animation->Animate(scrollView.Get(), rects, nullptr, false);
}

void WorkingHoursHomeView_FavoriteStores::Instance_OnRemoved(std::string handle) {
    for (auto it = controls.begin(); it != controls.end();) {
        Row* row = it->Get();
        if (!row || (row->retailerStore() && row->retailerStore()->Handle == handle)) {
            if (row) Engine::Destroy(row->Object());
            it = controls.erase(it);
        } else {
            ++it;
        }
    }
    ShowNoResults();
}

}  // namespace Orvalis::UI::Views::Loyalty
