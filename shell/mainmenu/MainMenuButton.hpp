#pragma once
// One module's object in the 3D main menu: the module resource it opens, whether it takes
// taps, and the scale it rests at (the open transition zooms it from there).
#include <string>

#include "engine/core/Component.hpp"
#include "engine/core/Event.hpp"
#include "engine/core/Math.hpp"

namespace Orvalis::ApplicationManagement::MainMenu {

class MainMenuButton : public Engine::Component {
public:
    // Set on the scene.
    std::string moduleResourceName;
    bool isEnabled = true;

    Engine::Event<MainMenuButton*> OnClick;

    const std::string& ModuleResourceName() const { return moduleResourceName; }
    Engine::Vector3 InitialLocalScale() const { return initialLocalScale_; }
    void SetInitialLocalScale(Engine::Vector3 scale) { initialLocalScale_ = scale; }

    // Raises OnClick when the button is enabled (for scene bindings).
    void Click();

    // Component
    void Awake() override;

private:
    Engine::Vector3 initialLocalScale_ = Engine::Vector3::One();
};

}  // namespace Orvalis::ApplicationManagement::MainMenu
