#pragma once
// One dot of the carousel's dot row, with a selected and an unselected look.
#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"

namespace Orvalis::PermissionOnboarding {

class PermissionOnboardingSlideIndicator : public Engine::Component {
public:
    // Set on the resource.
    Engine::Ref<Engine::SceneObject> _selectedImageGO;
    Engine::Ref<Engine::SceneObject> _unselectedImageGO;

    void SetSelected(bool selected);
    bool IsSelected() const;
};

}  // namespace Orvalis::PermissionOnboarding
