/*
 * Builds one tile per catalogue group and keeps a handle to each in a shared list that outlives a
 * single answer. Request notes the current generation and asks the controller; a matching answer
 * goes to Refresh, which appends tiles to whatever is already there. Clear empties the list and
 * moves the generation on, so callers run it before Request, both to start from nothing and to
 * turn away earlier answers. Handles can outlive their tiles, so they are checked at each use.
 */
#include "modules/catalogs/views/CatalogGroupTilesView.hpp"

#include <utility>

#include "engine/core/Resources.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/ui/RectTransform.hpp"
#include "framework/controls/ScrollViewControl.hpp"
#include "framework/lists/ListAnimation.hpp"
#include "modules/catalogs/controller/CatalogsController.hpp"
#include "modules/catalogs/controls/CatalogGroupControl.hpp"
#include "shell/app/WindowsController.hpp"
#include "shell/windows/MessageWindow.hpp"

namespace Orvalis::UI::Views::Catalogs {

using Orvalis::Controls::CatalogGroupControl;

namespace {

// The tile's row: the object the template resource built under the content.
Engine::SceneObject* RowOf(CatalogGroupControl& tile, Engine::RectTransform* content) {
    // The tile component may sit below the root of its template, so the climb goes on until the
    // parent is the content. Destroying just the tile's own object would leave its wrapper in the
    // scroll view.
    Engine::SceneObject* object = tile.Object();
    Engine::SceneObject* stop = content ? content->Object() : nullptr;
    while (object->Parent() && object->Parent() != stop) object = object->Parent();
    return object;
}

}  // namespace

void CatalogGroupTilesView::Awake() {
    View::Awake();
    // A list that is empty before any answer does not yet mean that nothing was found.
    ShowNoResults(false);
}

void CatalogGroupTilesView::Clear() {
    Engine::RectTransform* content = scrollView ? scrollView->Content() : nullptr;
    for (auto& handle : controls)
        if (CatalogGroupControl* tile = handle.Get()) Engine::Destroy(RowOf(*tile, content));
    controls.clear();
    // An answer asked for under generation 3 finds 4 here and is dropped, as is its error message.
    ++generation_;
}

void CatalogGroupTilesView::Request(const std::vector<int>& ids, const std::optional<std::string>& searchText) {
    CatalogsController* controller = CatalogsController::Instance.Get();
    if (!controller) return;
    const unsigned asked = generation_;
    // The view may be gone when the answer comes, so the callbacks test this handle before they
    // touch any member.
    Engine::Ref<CatalogGroupTilesView> self(this);
    controller->GET(
        ids, {}, searchText, std::nullopt,
        [self, asked](std::vector<std::shared_ptr<Group>> groups) {
            if (self && self->generation_ == asked) self->Refresh(groups);
        },
        [self, asked](const std::string&) {
            if (!self || self->generation_ != asked) return;
            auto* windows = ApplicationManagement::WindowsController::Instance.Get();
            if (auto* message = windows ? windows->GetWindow<Windows::MessageWindow>() : nullptr)
                message->Open(CatalogsController::LOADING_ERROR_TEXT, Windows::MessageType::Error, true);
        });
}

void CatalogGroupTilesView::Refresh(const std::vector<std::shared_ptr<Group>>& groups) {
    Engine::RectTransform* content = scrollView ? scrollView->Content() : nullptr;
    std::vector<Engine::RectTransform*> rects;
    for (const auto& group : groups) {
        // Without a content or a template no tile can be made; the loop ends and the label below
        // still gets its state.
        if (!content || controlTemplate.empty()) break;
        Engine::SceneObject* row = Engine::Resources::Instantiate(controlTemplate, content->Object());
        CatalogGroupControl* tile = row ? row->GetComponentInChildren<CatalogGroupControl>(true) : nullptr;
        if (!tile) {
            if (row) Engine::Destroy(row);
            continue;
        }
        if (auto* rect = Engine::RectTransform::Of(row)) {
            rect->SetLocalScale({0, 0, 0});  // the list animation grows it
            rects.push_back(rect);
        }
        // The handle is stored and the tile filled before the row is activated, so it never
        // becomes active without its group.
        controls.emplace_back(tile);
        tile->Initialize(group);
        row->SetActive(true);
    }
    // Judged by the tiles held, not by the groups received: two groups whose rows carry no tile
    // component still show the label.
    ShowNoResults(controls.empty());
    if (listAnimation && Object()->ActiveInHierarchy()) listAnimation->Animate(scrollView.Get(), rects, nullptr, false);
}

std::vector<CatalogGroupControl*> CatalogGroupTilesView::Controls() const {
    std::vector<CatalogGroupControl*> live;
    for (const auto& handle : controls)
        if (CatalogGroupControl* tile = handle.Get()) live.push_back(tile);
    return live;
}

void CatalogGroupTilesView::RemoveTilesOf(int retailerId) {
    Engine::RectTransform* content = scrollView ? scrollView->Content() : nullptr;
    // Backwards, because erasing shifts only the entries behind it: after entry 2 of 4 goes, old
    // entry 3 moves to 2 and the loop goes on with 1.
    for (std::size_t i = controls.size(); i-- > 0;) {
        CatalogGroupControl* tile = controls[i].Get();
        const auto& group = tile ? tile->GetGroup() : nullptr;
        // Handles whose tile is already gone fall through and are erased too; a tile without a
        // group or retailer stays.
        if (tile && !(group && group->Retailer && group->Retailer->Id == retailerId)) continue;
        // Deferred: the tile may be inside its own favourite button's tap.
        if (tile) Engine::Destroy(RowOf(*tile, content));
        controls.erase(controls.begin() + static_cast<std::ptrdiff_t>(i));
    }
    ShowNoResults(controls.empty());
}

void CatalogGroupTilesView::ShowNoResults(bool shown) {
    if (Engine::SceneObject* label = noResultsText.Get()) label->SetActive(shown);
}

}  // namespace Orvalis::UI::Views::Catalogs
