/*
 * Keeps the rows of a favourites list in step with its scroll view and its no-results note.
 * Enabling the view runs the subclass's Refresh, which makes a row, fills it, shows it with its
 * tap action and ends in FinishRows. `controls` is the state they share: the note and the removal
 * of rows both work from it.
 */
#include "modules/working_hours/views/WorkingHoursFavoriteListViewBase.hpp"

#include <utility>

#include "engine/core/SceneObject.hpp"
#include "framework/controls/ScrollViewControl.hpp"
#include "framework/lists/ListAnimation.hpp"
#include "modules/working_hours/controls/WorkingHoursButtonTemplate.hpp"
#include "modules/working_hours/views/WorkingHoursHomeView_AllView.hpp"
#include "modules/working_hours/views/WorkingHoursSearchView.hpp"
#include "shell/modules/Module.hpp"

namespace Orvalis::UI::Views::Loyalty {

using WorkingHours::WorkingHoursSearchView;

void WorkingHoursFavoriteListViewBase::Awake() {
    View::Awake();
    if (auto* object = noResultsGO.Get()) object->SetActive(false);
}

void WorkingHoursFavoriteListViewBase::OnEnable() {
    View::OnEnable();
    Refresh();
}

void WorkingHoursFavoriteListViewBase::ShowNoResults() {
    if (auto* object = noResultsGO.Get()) object->SetActive(controls.empty());
}

WorkingHoursFavoriteListViewBase::Row* WorkingHoursFavoriteListViewBase::MakeRow() {
    return WorkingHoursSearchView::MakeRow(controlTemplate, scrollView.Get(), controls);
}

void WorkingHoursFavoriteListViewBase::ShowRow(Row& row, std::vector<Engine::RectTransform*>& rects,
                                               std::function<void(AllView&)> onTap) {
    WorkingHoursSearchView::ShowRow(row, rects);
    // A tap looks the view up through this Ref and checks it, so a view that is gone by then makes
    // the tap do nothing.
    Engine::Ref<WorkingHoursFavoriteListViewBase> self(this);
    row.OnClick().AddListener(&row, [self, onTap = std::move(onTap)] {
        auto* view = self.Get();
        auto* module = view ? view->GetModule() : nullptr;
        auto* all = module ? module->GetView<AllView>() : nullptr;
        if (!all) return;
        // Opening comes before `onTap`, so what the tap asks of the map is applied to a view
        // already opened.
        module->OpenView(all);
        onTap(*all);
    });
}

void WorkingHoursFavoriteListViewBase::FinishRows(const std::vector<Engine::RectTransform*>& rects) {
    if (auto* scroll = scrollView.Get()) scroll->SetVerticalNormalizedPosition(1);
    ShowNoResults();
    if (auto* animation = listAnimation.Get(); animation && Object()->ActiveInHierarchy() && !rects.empty())
        animation->Animate(scrollView.Get(), rects, nullptr, false);
}

void WorkingHoursFavoriteListViewBase::RemoveRows(const std::function<bool(const Row&)>& gone) {
    // erase hands back the next position, so the iterator steps on only when a row stays. A null
    // entry is dropped without asking `gone`, which takes a real row.
    for (auto it = controls.begin(); it != controls.end();) {
        Row* row = it->Get();
        if (!row || gone(*row)) {
            if (row) Engine::Destroy(row->Object());
            it = controls.erase(it);
        } else {
            ++it;
        }
    }
    ShowNoResults();
}

}  // namespace Orvalis::UI::Views::Loyalty
