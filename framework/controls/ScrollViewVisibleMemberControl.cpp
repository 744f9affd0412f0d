/*
 * Keeps a list of the rows that overlap the viewport and raises an event when a row enters or
 * leaves it. Start subscribes to the scroll rect, but until Initialize supplies the rows there is
 * nothing to check. Both Initialize and scrolling go through OnScrollRectChanged, which compares
 * each row with the stored viewport corners.
 */
#include "framework/controls/ScrollViewVisibleMemberControl.hpp"

#include <algorithm>

#include "engine/ui/RectTransform.hpp"
#include "engine/ui/widgets/ScrollRect.hpp"

namespace Orvalis::UI::Controls {

void ScrollViewVisibleMemberControl::Start() {
    if (!scrollRect) return;
    listenedTo_ = scrollRect;
    listener_ = scrollRect->onValueChanged.AddListener(this, [this](Engine::Vector2 p) { OnScrollRectChanged(p); });
}

void ScrollViewVisibleMemberControl::OnDestroy() {
    if (auto* rect = listenedTo_.Get()) rect->onValueChanged.RemoveListener(listener_);
}

void ScrollViewVisibleMemberControl::Initialize(const std::vector<Engine::RectTransform*>& memberRectTransformList) {
    allMemberRectTransformList.assign(memberRectTransformList.begin(), memberRectTransformList.end());
    if (auto* viewport = viewportRectTransform.Get()) viewportRectCorners = viewport->GetWorldCorners();
    currentVisibleLayoutMemberRectTransformList.clear();
    OnScrollRectChanged({});
}

void ScrollViewVisibleMemberControl::OnScrollRectChanged(Engine::Vector2) {
    auto& visible = currentVisibleLayoutMemberRectTransformList;
    for (const auto& handle : allMemberRectTransformList) {
        Engine::RectTransform* member = handle.Get();
        if (!member) return;
        auto corners = member->GetWorldCorners();
        // The comparison is strict, so touching edges do not count: in a viewport from 0 to 100, a
        // row from 90 to 130 is visible, one from 100 to 140 is not.
        bool isVisible = corners[1].y > viewportRectCorners[0].y && corners[0].y < viewportRectCorners[1].y;
        auto it = std::find_if(visible.begin(), visible.end(), [&](const auto& v) { return v.Get() == member; });
        if (isVisible && it == visible.end()) {
            // The list changes before the event is raised, so a listener reading VisibleMembers
            // sees the new state.
            visible.emplace_back(member);
            OnMemberShown.Invoke(member);
        } else if (!isVisible && it != visible.end()) {
            visible.erase(it);
            OnMemberHidden.Invoke(member);
        }
    }
}

}  // namespace Orvalis::UI::Controls
