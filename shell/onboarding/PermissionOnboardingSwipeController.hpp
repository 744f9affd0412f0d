#pragma once
// Turns horizontal swipes over the carousel into slide changes of the slide-gallery manager:
// a move of at least the dead zone to the left goes forward, to the right back. It acts only
// while enabled; the manager switches it off during every slide change.
#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"
#include "engine/ui/input/EventHandlers.hpp"

namespace Orvalis::PermissionOnboarding {

class PermissionOnboardingSwipeController : public Engine::Component,
                                            public Engine::IPointerDownHandler,
                                            public Engine::IPointerUpHandler {
public:
    float _deadzoneSize = 50;  // screen pixels

    bool Enabled() const { return _enabled; }
    void SetEnabled(bool enabled) { _enabled = enabled; }

    void SwipeEnd(float xDifference);

    void OnPointerDown(Engine::PointerEventData& eventData) override;
    void OnPointerUp(Engine::PointerEventData& eventData) override;

private:
    Engine::Vector2 _dragBeginPosition{0, 0};
    bool _enabled = false;
};

}  // namespace Orvalis::PermissionOnboarding
