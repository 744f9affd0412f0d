/*
 * Remembers where the pointer went down and compares only x when it comes up, so vertical travel
 * plays no part.
 */
#include "shell/onboarding/PermissionOnboardingSwipeController.hpp"

#include <cmath>

#include "shell/onboarding/OnboardingManagerSingleton.hpp"

namespace Orvalis::PermissionOnboarding {

void PermissionOnboardingSwipeController::OnPointerDown(Engine::PointerEventData& eventData) {
    _dragBeginPosition = eventData.position;
}

void PermissionOnboardingSwipeController::OnPointerUp(Engine::PointerEventData& eventData) {
    float xDifference = eventData.position.x - _dragBeginPosition.x;
    // With the default of 50, a press at x 300 released at 240 gives -60 and moves to the next
    // slide; released at 349 it does nothing. Exactly 50 counts.
    if (std::abs(xDifference) >= _deadzoneSize) SwipeEnd(xDifference);
}

void PermissionOnboardingSwipeController::SwipeEnd(float xDifference) {
    if (!_enabled) return;
    OnboardingManagerSingleton* manager = OnboardingManagerSingleton::Instance.Get();
    if (!manager) return;
    if (xDifference < 0)
        manager->NextSlide();
    else
        manager->PreviousSlide();
}

}  // namespace Orvalis::PermissionOnboarding
