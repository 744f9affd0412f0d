/*
 * Hands a carousel page's picture to its image; without an image, the picture is released on
 * return.
 */
#include "shell/onboarding/PermissionOnboardingSlide.hpp"

#include "engine/image/Sprite.hpp"
#include "engine/ui/Image.hpp"

namespace Orvalis::PermissionOnboarding {

void PermissionOnboardingSlide::SetImage(std::shared_ptr<Engine::Sprite> picture) {
    if (_slideImage) _slideImage->SetSprite(std::move(picture));
}

}  // namespace Orvalis::PermissionOnboarding
