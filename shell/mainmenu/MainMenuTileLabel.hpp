#pragma once
// The name of one module drawn over its 3D object in the main menu: a 2D text of the overlay
// that follows the object on screen as it moves, in the app's current language.
#include <string>

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "shell/localization/Locale.hpp"

namespace Engine {
class Camera3D;
class RectTransform;
class Text;
class Transform3D;
}  // namespace Engine

namespace Orvalis::ApplicationManagement {
class LocalizationController;
}

namespace Orvalis::ApplicationManagement::MainMenu {

class MainMenuTileLabel : public Engine::Component {
public:
    static constexpr const char* TABLE = "General";

    // Set on the scene.
    Engine::Ref<Engine::Text> text;
    Engine::Ref<Engine::RectTransform> rect;
    Engine::Ref<Engine::Transform3D> tile;
    Engine::Ref<Engine::Camera3D> menuCamera;
    std::string entry;

    // Component
    void Awake() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    void Paint(Locale locale);

    Engine::Ref<LocalizationController> subscribedTo_;
};

}  // namespace Orvalis::ApplicationManagement::MainMenu
