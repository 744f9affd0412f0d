#include "modules/working_hours/views/WorkingHoursHomeView_FavoriteLocations.hpp"

#include "engine/core/SceneObject.hpp"
#include "framework/controls/ScrollViewControl.hpp"
#include "framework/lists/ListAnimation.hpp"
#include "modules/working_hours/controls/WorkingHoursButtonTemplate.hpp"
#include "modules/working_hours/favorites/WorkingHoursFavoritesManager.hpp"
#include "modules/working_hours/views/WorkingHoursHomeView_AllView.hpp"
#include "modules/working_hours/views/WorkingHoursSearchView.hpp"
#include "shell/modules/Module.hpp"

namespace Orvalis::UI::Views::Loyalty {

using Favorites = Orvalis::WorkingHours::WorkingHoursFavoritesManager;
using WorkingHours::WorkingHoursHomeView_AllView;
using WorkingHours::WorkingHoursSearchView;

void WorkingHoursHomeView_FavoriteLocations::Awake() {
    View::Awake();
    if (auto* object = noResultsGO.Get()) object->SetActive(false);
}

void WorkingHoursHomeView_FavoriteLocations::OnEnable() {
    View::OnEnable();
    Refresh();
}

void WorkingHoursHomeView_FavoriteLocations::OnViewOpened() {
    View::OnViewOpened();
    if (auto* favorites = Favorites::Instance.Get()) {
        favorites->OnLocationRemovedFromFavorites.Unsubscribe(this, &WorkingHoursHomeView_FavoriteLocations::Instance_OnRemoved);
        favorites->OnLocationRemovedFromFavorites.Subscribe(this, &WorkingHoursHomeView_FavoriteLocations::Instance_OnRemoved);
    }
}

void WorkingHoursHomeView_FavoriteLocations::OnViewClosed() {
    if (auto* favorites = Favorites::Instance.Get())
        favorites->OnLocationRemovedFromFavorites.Unsubscribe(this, &WorkingHoursHomeView_FavoriteLocations::Instance_OnRemoved);
    View::OnViewClosed();
}

void WorkingHoursHomeView_FavoriteLocations::ShowNoResults() {
    if (auto* object = noResultsGO.Get()) object->SetActive(controls.empty());
}

void WorkingHoursHomeView_FavoriteLocations::Clear() {
    WorkingHoursSearchView::DestroyRows(controls);
    ShowNoResults();
}

void WorkingHoursHomeView_FavoriteLocations::Refresh() {
    Clear();
    auto* favorites = Favorites::Instance.Get();
    if (!favorites) return;
    std::vector<Engine::RectTransform*> rects;
    int index = 0;
    Engine::Ref<WorkingHoursHomeView_FavoriteLocations> self(this);
    for (const std::string& name : favorites->GetFavoriteLocations()) {
        Row* row = WorkingHoursSearchView::MakeRow(controlTemplate, scrollView.Get(), controls);
        if (!row) continue;
        row->Init(index++, name);
        WorkingHoursSearchView::ShowRow(*row, rects);
        row->OnClick().AddListener(row, [self, name] {
            auto* view = self.Get();
            auto* module = view ? view->GetModule() : nullptr;
            auto* all = module ? module->GetView<WorkingHoursHomeView_AllView>() : nullptr;
            if (!all) return;
            module->OpenView(all);
            all->RefreshLocation(name);
        });
    }
    if (auto* scroll = scrollView.Get()) scroll->SetVerticalNormalizedPosition(1);
    ShowNoResults();
    if (auto* animation = listAnimation.Get(); animation && Object()->ActiveInHierarchy() && !rects.empty())
        animation->Animate(scrollView.Get(), rects, nullptr, false);
}

void WorkingHoursHomeView_FavoriteLocations::Instance_OnRemoved(std::string location) {
    for (auto it = controls.begin(); it != controls.end();) {
        Row* row = it->Get();
        if (!row || (row->location() && *row->location() == location)) {
            if (row) Engine::Destroy(row->Object());
            it = controls.erase(it);
        } else {
            ++it;
        }
    }
    ShowNoResults();
}

}  // namespace Orvalis::UI::Views::Loyalty
