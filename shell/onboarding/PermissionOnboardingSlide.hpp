#pragma once
// One page of the onboarding carousel: the image that shows its picture.
#include <memory>

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"

namespace Engine {
class Image;
class Sprite;
}  // namespace Engine

namespace Orvalis::PermissionOnboarding {

class PermissionOnboardingSlide : public Engine::Component {
public:
    // Set on the resource.
    Engine::Ref<Engine::Image> _slideImage;

    // An empty picture leaves the image without one.
    void SetImage(std::shared_ptr<Engine::Sprite> picture);
};

}  // namespace Orvalis::PermissionOnboarding
