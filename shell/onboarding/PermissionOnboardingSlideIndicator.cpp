/*
 * Shows a dot's state by activating one of its two images and hiding the other; an unset image is
 * skipped, and without a selected image the dot reads as unselected.
 */
#include "shell/onboarding/PermissionOnboardingSlideIndicator.hpp"

#include "engine/core/SceneObject.hpp"

namespace Orvalis::PermissionOnboarding {

void PermissionOnboardingSlideIndicator::SetSelected(bool selected) {
    if (_selectedImageGO) _selectedImageGO->SetActive(selected);
    if (_unselectedImageGO) _unselectedImageGO->SetActive(!selected);
}

bool PermissionOnboardingSlideIndicator::IsSelected() const {
    return _selectedImageGO && _selectedImageGO->ActiveSelf();
}

}  // namespace Orvalis::PermissionOnboarding
