#pragma once
// One row of a ReordableListControl, dragged along the list's axis. While dragged it floats
// under the list control's object, lets touches through to the rows below, and a placeholder
// named after it holds its place under the content.
#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "engine/ui/input/EventHandlers.hpp"

namespace Engine {
class CanvasGroup;
class RectTransform;
}  // namespace Engine

namespace Nimbrel::UI::Controls {

class ReordableListControl;

class ReordableListItem final : public Engine::Component,
                                public Engine::IBeginDragHandler,
                                public Engine::IEndDragHandler,
                                public Engine::IDragHandler {
public:
    int Index() const { return index_; }
    ReordableListControl* Control() const { return control_.Get(); }
    Engine::RectTransform* Holder() const { return holderTransform_.Get(); }

    // Only for a row in no list.
    void Initialize(ReordableListControl* control, int index);
    // Only for a row in a list: its index, and the sibling position of its placeholder (or itself).
    void RefreshIndex(int index);
    void Uninitialize();

    void OnBeginDrag(Engine::PointerEventData& eventData) override;
    void OnEndDrag(Engine::PointerEventData& eventData) override;
    void OnDrag(Engine::PointerEventData& eventData) override;

    // Component
    void OnDestroy() override;

private:
    void DestroyHolder();

    Engine::Ref<ReordableListControl> control_;
    Engine::Ref<Engine::CanvasGroup> canvasGroup_;
    Engine::Ref<Engine::RectTransform> myTransform_;
    Engine::Ref<Engine::RectTransform> holderTransform_;
    int index_ = -1;
};

}  // namespace Nimbrel::UI::Controls
