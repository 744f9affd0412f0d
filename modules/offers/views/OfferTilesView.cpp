/*
 * Turns the answer to an offers query into tiles in a scroll view, for the views derived from it.
 * Request stamps each query with generation_, and ShowAnswer instantiates, fills and animates a
 * tile for each usable group. controls and shownListeners_ share their indexes, so code that adds
 * or removes a tile must change both. ShowAnswer appends to the tiles already there, so a caller
 * that wants only the new answer runs ClearTiles first.
 */
#include "modules/offers/views/OfferTilesView.hpp"

#include <chrono>

#include "engine/core/Resources.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/ui/RectTransform.hpp"
#include "framework/controls/ScrollViewControl.hpp"
#include "framework/controls/ScrollViewVisibleMemberControl.hpp"
#include "framework/lists/ListAnimation.hpp"
#include "modules/offers/controller/OffersController.hpp"
#include "modules/offers/controls/OfferGroupControl.hpp"
#include "shell/app/WindowsController.hpp"
#include "shell/windows/MessageWindow.hpp"

namespace Orvalis::UI::Views::Offers {

using Orvalis::Controls::OfferGroupControl;

void OfferTilesView::Untrack(std::size_t index) {
    UI::Controls::ScrollViewVisibleMemberControl* tracker = scrollViewVisibleMemberControl.Get();
    // A zero connection marks a tile without a listener, as ShowAnswer leaves it when there is no
    // tracker.
    if (tracker && index < shownListeners_.size() && shownListeners_[index])
        tracker->OnMemberShown.RemoveListener(shownListeners_[index]);
}

void OfferTilesView::ClearTiles() {
    // Listeners are removed while the indexes still match; clearing the vectors first would lose
    // the connections.
    for (std::size_t i = 0; i < controls.size(); ++i) {
        Untrack(i);
        if (OfferGroupControl* tile = controls[i].Get()) Engine::Destroy(tile->Object()->Parent());
    }
    controls.clear();
    shownListeners_.clear();
}

void OfferTilesView::ShowNoResults(bool show) {
    if (Engine::SceneObject* label = noResultsText.Get()) label->SetActive(show);
}

void OfferTilesView::Request(const OffersQuery& query) {
    auto* controller = OffersController::Instance.Get();
    if (!controller) return;
    // The answer must carry the current number to be shown: if this request gets 5 and
    // ForgetPendingRequest or a newer request moves the counter to 6, both callbacks for 5 do
    // nothing.
    const unsigned asked = ++generation_;
    Engine::Ref<OfferTilesView> self(this);
    controller->GET(
        query,
        [self, asked](std::vector<std::shared_ptr<Group>> groups) {
            if (self && self->generation_ == asked) self->ShowAnswer(groups);
        },
        [self, asked](const std::string&) {
            if (!self || self->generation_ != asked) return;
            auto* windows = ApplicationManagement::WindowsController::Instance.Get();
            if (auto* message = windows ? windows->GetWindow<Windows::MessageWindow>() : nullptr)
                message->Open(OffersController::LOADING_ERROR_TEXT, Windows::MessageType::Error, true);
        });
}

void OfferTilesView::ShowAnswer(const std::vector<std::shared_ptr<Group>>& groups) {
    const auto started = std::chrono::steady_clock::now();
    Engine::RectTransform* content = scrollView ? scrollView->Content() : nullptr;
    std::vector<Engine::RectTransform*> rects;
    for (const auto& group : groups) {
        if (!group || !content) continue;
        Engine::SceneObject* row = Engine::Resources::Instantiate(controlTemplate, content->Object());
        OfferGroupControl* tile = row ? row->GetComponentInChildren<OfferGroupControl>(true) : nullptr;
        if (!tile) continue;
        if (auto* rect = Engine::RectTransform::Of(row)) {
            rect->SetLocalScale({0, 0, 0});  // the list animation grows it
            rects.push_back(rect);
        }
        controls.emplace_back(tile);
        // The zero entry keeps this vector as long as controls until the listener is added below.
        shownListeners_.push_back(0);
        tile->Initialize(group, std::nullopt);
        row->SetActive(true);
    }
    // Tests the tiles rather than the groups, so an answer holding only null groups also counts as
    // no results.
    ShowNoResults(controls.empty());
    UI::Controls::ScrollViewVisibleMemberControl* tracker = scrollViewVisibleMemberControl.Get();
    if (!controls.empty() && tracker) {
        std::vector<Engine::RectTransform*> members;
        for (std::size_t i = 0; i < controls.size(); ++i) {
            OfferGroupControl* tile = controls[i].Get();
            if (!tile) continue;
            Engine::Ref<OfferGroupControl> handle(tile);
            // Tiles from an earlier answer are visited again here; dropping their old listener
            // keeps the icon animation from being started twice.
            Untrack(i);
            shownListeners_[i] = tracker->OnMemberShown.AddListener(tile, [handle](Engine::RectTransform* shown) {
                if (handle) handle->PlayExpiresSoonAnimation(shown);
            });
            members.push_back(tile->Rect());
        }
        tracker->Initialize(members);
    }
    if (listAnimation && Object()->ActiveInHierarchy()) listAnimation->Animate(scrollView.Get(), rects, nullptr, false);
    lastBuildMilliseconds_ =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
}

void OfferTilesView::RemoveTilesOf(int retailerId) {
    // Walks backwards because erasing entry i shifts only the entries after it: after removing 2,
    // entry 1 is still where it was.
    for (std::size_t i = controls.size(); i-- > 0;) {
        OfferGroupControl* tile = controls[i].Get();
        const auto& group = tile ? tile->GetGroup() : nullptr;
        // An entry whose tile no longer exists passes this test and is dropped along with the
        // retailer's tiles.
        if (tile && !(group && group->Retailer && group->Retailer->Id == retailerId)) continue;
        Untrack(i);
        // Deferred: the tile may be inside its own favourite button's tap.
        if (tile) Engine::Destroy(tile->Object()->Parent());
        controls.erase(controls.begin() + static_cast<std::ptrdiff_t>(i));
        shownListeners_.erase(shownListeners_.begin() + static_cast<std::ptrdiff_t>(i));
    }
    ShowNoResults(controls.empty());
}

}  // namespace Orvalis::UI::Views::Offers
