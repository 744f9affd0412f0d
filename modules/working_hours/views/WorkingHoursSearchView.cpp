/*
 * Sends a submitted text to the controller's search and turns the answer into rows whose taps open
 * the all-stores view. Refresh clears the list and raises generation_, and the answer's callback
 * compares its own number with it before building anything. ShowResult and the row helpers are
 * static and take the list, the rows and the tap callbacks as arguments, so they hold no state of
 * this view. The answer is kept in shown_ alongside the rows built from it, and Clear drops both.
 */
#include "modules/working_hours/views/WorkingHoursSearchView.hpp"

#include <utility>

#include "data/models/RetailerStore.hpp"
#include "engine/core/Resources.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/ui/RectTransform.hpp"
#include "framework/controls/ScrollViewControl.hpp"
#include "framework/lists/ListAnimation.hpp"
#include "framework/utilities/ExtensionMethods.hpp"
#include "modules/working_hours/controller/StoredGeolocation.hpp"
#include "modules/working_hours/controller/WorkingHoursController.hpp"
#include "modules/working_hours/controls/WorkingHoursButtonTemplate.hpp"
#include "modules/working_hours/views/WorkingHoursHomeView_AllView.hpp"
#include "shell/controls/SearchBarControl.hpp"
#include "shell/modules/Module.hpp"

namespace Orvalis::UI::Views::WorkingHours {

void WorkingHoursSearchView::DestroyRows(std::vector<Engine::Ref<Row>>& rows) {
    for (auto& row : rows)
        if (Row* r = row.Get()) Engine::Destroy(r->Object());
    rows.clear();
}

WorkingHoursSearchView::Row* WorkingHoursSearchView::MakeRow(const std::string& rowResource,
                                                             Orvalis::Controls::ScrollViewControl* scrollView,
                                                             std::vector<Engine::Ref<Row>>& rows) {
    Engine::RectTransform* content = scrollView ? scrollView->Content() : nullptr;
    if (!content) return nullptr;
    Engine::SceneObject* object = Engine::Resources::Instantiate(rowResource, content->Object());
    Row* row = object ? object->GetComponent<Row>() : nullptr;
    if (!row) {
        // An object without a Row component is in no list, so DestroyRows would never find it and
        // it would stay under the content.
        if (object) Engine::Destroy(object);
        return nullptr;
    }
    rows.emplace_back(row);
    return row;
}

void WorkingHoursSearchView::ShowRow(Row& row, std::vector<Engine::RectTransform*>& rects) {
    // A row that names no rectangle uses its object's own. With neither, it is still activated but
    // keeps its scale and is left out of the animation.
    Engine::RectTransform* rect = row.Rect() ? row.Rect() : Engine::RectTransform::Of(row.Object());
    if (rect) {
        rect->SetLocalScale({0, 0, 0});  // the list animation grows it
        rects.push_back(rect);
    }
    row.Object()->SetActive(true);
}

void WorkingHoursSearchView::ShowResult(WorkingHoursSearchResultClientDTO& result, const SearchList& list,
                                        std::vector<Engine::Ref<Row>>& rows, std::function<void(PlacePointer)> onPlace,
                                        std::function<void(StorePointer)> onStore) {
    DestroyRows(rows);
    // A store the answer gives without its retailer or type cannot be shown nor opened.
    for (std::size_t i = result.Stores.size(); i-- > 0;) {
        const auto& store = result.Stores[i];
        if (!store || !store->Retailer || !store->RetailerStoreType) result.Stores.erase(result.Stores.begin() + static_cast<std::ptrdiff_t>(i));
    }
    std::vector<Engine::RectTransform*> rects;
    auto make = [&]() -> Row* { return list.rowResource ? MakeRow(*list.rowResource, list.scrollView, rows) : nullptr; };
    auto finish = [&](Row* row) { ShowRow(*row, rects); };
    // One index runs through both lists and moves on only when a row was made: two places take 0
    // and 1, and the first store takes 2.
    int index = 0;
    for (const auto& place : result.Places) {
        if (!place) continue;
        Row* row = make();
        if (!row) continue;
        row->Init(index++, place->Name);
        finish(row);
        // The listener shares ownership of the place, so a later tap does not depend on the
        // result's list.
        row->OnClick().AddListener(row, [onPlace, place] {
            if (onPlace) onPlace(place);
        });
    }
    for (const auto& store : result.Stores) {
        Row* row = make();
        if (!row) continue;
        row->Init(index++, list.showSundayOnly, store);
        finish(row);
        row->OnClick().AddListener(row, [onStore, store] {
            if (onStore) onStore(store);
        });
    }
    if (list.scrollView) list.scrollView->SetVerticalNormalizedPosition(1);
    // Depends on the rows made and not on the entries found, so an answer whose rows could not be
    // built shows it too.
    if (list.noResults) list.noResults->SetActive(rows.empty());
    if (list.animate && list.listAnimation && !rects.empty()) list.listAnimation->Animate(list.scrollView, rects, nullptr, false);
}

void WorkingHoursSearchView::Awake() {
    View::Awake();
    // Nothing has been searched yet; from the first answer on, ShowResult decides whether this
    // object shows.
    if (auto* object = noResults.Get()) object->SetActive(false);
}

void WorkingHoursSearchView::OnEnable() {
    View::OnEnable();
    if (auto* bar = searchBar.Get()) {
        // The bar is emptied without notifying, so the reset is not taken for user input; the
        // Refresh call below does the clearing.
        bar->SetTextWithoutNotify("");
        bar->OnSubmit.Unsubscribe(this, &WorkingHoursSearchView::Refresh);
        bar->OnSubmit.Subscribe(this, &WorkingHoursSearchView::Refresh);
    }
    // Besides emptying the list, this raises generation_, so an answer asked for before the view
    // was disabled is dropped.
    Refresh("");
}

void WorkingHoursSearchView::OnDisable() {
    if (auto* bar = searchBar.Get()) bar->OnSubmit.Unsubscribe(this, &WorkingHoursSearchView::Refresh);
    View::OnDisable();
}

void WorkingHoursSearchView::OnViewOpened() {
    View::OnViewOpened();
    if (auto* module = GetModule(); module && module->ModuleTag() == WorkingHoursController::MODULE_NAME)
        module->ToggleBottomMenu(true);
}

void WorkingHoursSearchView::Clear() {
    // Rows go before the answer, because their stores look things up in it.
    DestroyRows(buttons);
    shown_.reset();
}

void WorkingHoursSearchView::Refresh(const std::string& searchText) {
    Clear();
    // A later submit, a blank one too, makes every earlier answer stale.
    const int asked = ++generation_;
    // Only the blank test uses the trimmed text; the search receives the text as submitted.
    if (ExtensionMethods::TryTrim(searchText).empty()) return;
    auto* controller = WorkingHoursController::Instance.Get();
    if (!controller) return;
    Engine::Ref<WorkingHoursSearchView> self(this);
    controller->GET_SEARCH(searchText, StoredGeolocation().value_or(""), [self, asked](WorkingHoursSearchResultClientDTO result) {
        WorkingHoursSearchView* view = self.Get();
        // If submit 4 is answered after submit 5 was made, 4 no longer equals generation_ and its
        // answer is ignored.
        if (!view || view->generation_ != asked) return;
        // The answer moves to its lasting place before any row is made, since the rows' stores
        // must refer to the kept object and not to the callback's parameter.
        view->shown_ = std::make_shared<WorkingHoursSearchResultClientDTO>(std::move(result));
        // The answer may arrive while the view is inactive. Its rows are then built without
        // animation, and the next OnEnable clears them.
        SearchList list{.scrollView = view->scrollView.Get(),
                        .rowResource = &view->buttonTemplate,
                        .noResults = view->noResults.Get(),
                        .listAnimation = view->listAnimation.Get(),
                        .animate = view->Object()->ActiveInHierarchy(),
                        .showSundayOnly = false};
        ShowResult(*view->shown_, list, view->buttons, [self](PlacePointer place) {
            if (auto* v = self.Get()) v->OnPlaceTapped(std::move(place));
        }, [self](StorePointer store) {
            if (auto* v = self.Get()) v->OnStoreTapped(std::move(store));
        });
    });
}

void WorkingHoursSearchView::OnPlaceTapped(PlacePointer place) {
    auto* module = GetModule();
    auto* all = module ? module->GetView<WorkingHoursHomeView_AllView>() : nullptr;
    // Checked before anything opens, so without the target view or a place the search stays on
    // screen.
    if (!all || !place) return;
    module->OpenView(all);
    // Longitude is x and latitude is y: latitude 48.2 and longitude 16.4 become {16.4, 48.2}.
    // Swapped, the map would go to a different place.
    all->ForceChangeGeolocation(place->Name, {static_cast<float>(place->Longitude), static_cast<float>(place->Latitude)});
    all->ForceStartMap();
}

void WorkingHoursSearchView::OnStoreTapped(StorePointer store) {
    auto* module = GetModule();
    auto* all = module ? module->GetView<WorkingHoursHomeView_AllView>() : nullptr;
    if (!all) return;
    module->OpenView(all);
    // Rows are made only for stores that passed ShowResult's check, so a store coming from a tap
    // is not null.
    all->ForceStartMap(std::move(store));
}

}  // namespace Orvalis::UI::Views::WorkingHours
