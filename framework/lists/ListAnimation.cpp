#include "framework/lists/ListAnimation.hpp"

#include <algorithm>

#include "engine/core/Time.hpp"
#include "engine/ui/RectTransform.hpp"
#include "framework/controls/ScrollViewControl.hpp"

namespace Nimbrel::UI::Lists {

using Engine::RectTransform;
using Engine::Ref;

void ListAnimation::Animate(Orvalis::Controls::ScrollViewControl* scrollView, const std::vector<RectTransform*>& rows,
                            OnComplete onComplete, bool overrideAnimationTimer) {
    if (scrollView) scrollView->SetVerticalNormalizedPosition(1);
    Animate(rows, std::move(onComplete), overrideAnimationTimer);
}

void ListAnimation::Animate(const std::vector<RectTransform*>& rows, OnComplete onComplete,
                            bool overrideAnimationTimer) {
    std::vector<Ref<RectTransform>> previous = std::move(rects);
    rects.assign(rows.begin(), rows.end());
    // Two presentations over one list would animate rows twice and out of turn: the earlier
    // one stops here, and its rows that the new one does not take over are shown whole.
    StopAllRoutines();
    SettleRows(previous, rects);
    if (!Object() || !Object()->ActiveInHierarchy()) {
        SettleRows(rects, {});
        return;
    }
    if (rects.empty()) return;
    StartRoutine(Starter(std::move(onComplete), overrideAnimationTimer), "ListAnimation");
}

void ListAnimation::OnDisable() {
    // Cut short, the rows would stay small or invisible; they are shown whole instead.
    StopAllRoutines();
    SettleRows(rects, {});
}

void ListAnimation::SettleRows(const std::vector<Ref<RectTransform>>& rows, const std::vector<Ref<RectTransform>>& keep) {
    for (const Ref<RectTransform>& row : rows) {
        RectTransform* rect = row.Get();
        if (!rect) continue;
        if (std::find(keep.begin(), keep.end(), row) != keep.end()) continue;
        rect->SetLocalScale({1, 1, 1});
    }
}

Engine::Routine ListAnimation::Starter(OnComplete onComplete, bool overrideAnimationTimer) {
    if (!data && !defaults_) defaults_ = std::make_shared<ListAnimationDataSO>();
    std::shared_ptr<ListAnimationDataSO> settings = data ? data : defaults_;
    const double delay = settings->DelayNextButton();
    // Row i starts i delays after the call, measured from the call so that frame rounding
    // does not add up along the list.
    const double startTime = Engine::Time::TimeSinceStart();
    for (std::size_t i = 0; i < rects.size(); ++i) {
        if (Object()->ActiveInHierarchy())
            StartRoutine(RowRoutine(static_cast<int>(i), rects[i], onComplete, overrideAnimationTimer));
        if (!overrideAnimationTimer) {
            double next = startTime + delay * static_cast<double>(i + 1);
            co_await Engine::WaitSeconds(next - Engine::Time::TimeSinceStart());
        }
    }
}

Engine::Routine ListAnimation::RowRoutine(int index, Ref<RectTransform> row, OnComplete onComplete,
                                          bool overrideAnimationTimer) {
    std::shared_ptr<ListAnimationDataSO> settings = data ? data : defaults_;
    const float length = settings->LengthPerButton();
    if (RectTransform* rect = row.Get()) {
        rect->SetLocalScale({0, 0, 0});
        rect->Object()->SetActive(true);
    }
    float timer = 0;
    while (row && timer < length && !overrideAnimationTimer) {
        float s = settings->ScaleCurve().Evaluate(timer / length);
        row->SetLocalScale({s, s, s});
        co_await Engine::NextFrame();
        timer += Engine::Time::DeltaTime();
    }
    if (RectTransform* rect = row.Get()) rect->SetLocalScale({1, 1, 1});
    if (onComplete) onComplete(index, row.Get());
}

}  // namespace Nimbrel::UI::Lists
