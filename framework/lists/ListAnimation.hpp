#pragma once
// Presents the rows of a list or grid that was rebuilt as a whole: optionally scrolls to the
// top, then the rows pop in one after another, each growing from nothing past its full size
// and settling at it (scaled time). One presentation runs at a time: a new one stops the one
// before, and a disable or an inactive object leaves every row at full size.
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Routine.hpp"
#include "framework/lists/ListAnimationDataSO.hpp"

namespace Engine {
class RectTransform;
}

namespace Orvalis::Controls {
class ScrollViewControl;
}

namespace Nimbrel::UI::Lists {

class ListAnimation : public Engine::Component {
public:
    // (index in the rows given, the row or null): a row's animation has ended.
    using OnComplete = std::function<void(int, Engine::RectTransform*)>;

    // Set on the screen object; a new asset's values when absent.
    std::shared_ptr<ListAnimationDataSO> data;
    // The rows of the last call.
    std::vector<Engine::Ref<Engine::RectTransform>> rects;

    // Scrolls the view to the top, then animates the rows. With overrideAnimationTimer every
    // row is shown at full size and reported at once.
    void Animate(Orvalis::Controls::ScrollViewControl* scrollView, const std::vector<Engine::RectTransform*>& rows,
                 OnComplete onComplete, bool overrideAnimationTimer);
    // The same, leaving the scroll position alone.
    void Animate(const std::vector<Engine::RectTransform*>& rows, OnComplete onComplete, bool overrideAnimationTimer);

    bool IsAnimating() const { return RunningRoutineCount() > 0; }

    // Component
    void OnDisable() override;

private:
    Engine::Routine Starter(OnComplete onComplete, bool overrideAnimationTimer);
    Engine::Routine RowRoutine(int index, Engine::Ref<Engine::RectTransform> row, OnComplete onComplete,
                               bool overrideAnimationTimer);
    // Full size for every row of `rows` that `keep` does not hold.
    static void SettleRows(const std::vector<Engine::Ref<Engine::RectTransform>>& rows,
                           const std::vector<Engine::Ref<Engine::RectTransform>>& keep);

    std::shared_ptr<ListAnimationDataSO> defaults_;
};

}  // namespace Nimbrel::UI::Lists
