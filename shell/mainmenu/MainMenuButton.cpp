/*
 * Takes the resting scale from the transform at Awake, leaving it at one if there is no transform,
 * and raises OnClick only while enabled.
 */
#include "shell/mainmenu/MainMenuButton.hpp"

#include "engine/core/SceneObject.hpp"
#include "engine/spatial/Transform3D.hpp"

namespace Orvalis::ApplicationManagement::MainMenu {

void MainMenuButton::Awake() {
    if (auto* transform = Object()->GetComponent<Engine::Transform3D>()) initialLocalScale_ = transform->LocalScale();
}

void MainMenuButton::Click() {
    if (isEnabled) OnClick.Raise(this);
}

}  // namespace Orvalis::ApplicationManagement::MainMenu
