#pragma once
// Splits drags on one area into swipes along one axis and scrolls along the other: a drag that
// begins more across the axis than along it is handed to the scroll rect (when there is one).
#include <cstdint>

#include "engine/core/Component.hpp"
#include "engine/core/Event.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Ref.hpp"
#include "engine/ui/input/EventHandlers.hpp"

namespace Engine {
class ScrollRect;
}

namespace Orvalis::UI::Controls {

enum class SwipeControlType : std::int32_t { Vertical = 0, Horizontal = 1 };

class RectSwipeControl : public Engine::Component,
                         public Engine::IBeginDragHandler,
                         public Engine::IEndDragHandler,
                         public Engine::IDragHandler {
public:
    // Set on the screen object.
    SwipeControlType _swipeControlType = SwipeControlType::Vertical;
    float _swipeDeadzone = 2;
    Engine::Ref<Engine::ScrollRect> _scrollRect;

    Engine::UIEvent<> OnSwipeStarted;
    // The swipe distance along the axis, in screen units.
    Engine::UIEvent<float> OnSwipeDeltaChanged;
    Engine::UIEvent<float> OnSwipeEnded;

    bool Swiping() const { return _swiping; }

    void OnBeginDrag(Engine::PointerEventData& eventData) override;
    void OnEndDrag(Engine::PointerEventData& eventData) override;
    void OnDrag(Engine::PointerEventData& eventData) override;

private:
    float Distance(const Engine::PointerEventData& eventData) const;

    Engine::Vector2 _startSwipePos{0, 0};
    bool _swiping = false;
};

}  // namespace Orvalis::UI::Controls
