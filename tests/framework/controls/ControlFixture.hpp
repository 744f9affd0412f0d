/*
 * Builds button controls with chosen options and registers two modules whose main colours the
 * tests recognise. The constructor registers the modules, but the controller appears only when a
 * test calls StartApp, so a test decides whether its buttons are made before or after it.
 */
#pragma once
// A bare application controller (no backend, no main scene) and module resources of known
// colours, so that controls can be built and modules opened on the virtual clock.
#include <string>

#include "engine/core/Resources.hpp"
#include "engine/image/Sprite.hpp"
#include "engine/image/Texture2D.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/widgets/Button.hpp"
#include "engine/ui/widgets/Toggle.hpp"
#include "framework/controls/ButtonControl.hpp"
#include "framework/controls/ToggleControl.hpp"
#include "shell/app/ApplicationController.hpp"
#include "shell/modules/Module.hpp"
#include "shell/modules/ModuleRoot.hpp"
#include "support/PlayerFixture.hpp"

namespace ControlTesting {

using Nimbrel::UI::Controls::ButtonControl;
using Nimbrel::UI::Controls::ToggleControl;
using Orvalis::ApplicationManagement::ApplicationController;
using Orvalis::ApplicationManagement::Modules::Appearance;
using Orvalis::ApplicationManagement::Modules::Module;

// All four colours differ, so a background colour tells whether it came from a module, the button
// itself or the disabled tint.
inline constexpr Engine::Color RED{1, 0, 0, 1};
inline constexpr Engine::Color BLUE{0, 0, 1, 1};
inline constexpr Engine::Color OWN{0.2f, 0.3f, 0.4f, 1};
inline constexpr Engine::Color GREY_TINT{0.5f, 0.5f, 0.5f, 1};

// Each call creates a new sprite, so tests can tell sprites apart by pointer.
inline std::shared_ptr<Engine::Sprite> MakeSprite(const std::string& name) {
    auto sprite = Engine::Sprite::Create(std::make_shared<Engine::Texture2D>(4, 4));
    sprite->SetName(name);
    return sprite;
}

struct ButtonOptions {
    Engine::Color imageColor = OWN;
    bool applyAppearanceChanges = true;
    bool applyDisabledColor = false;
    bool withImage = true;
    bool withIcon = false;
};

class ControlFixture : public Testing::PlayerFixture {
protected:
    ControlFixture() {
        RegisterModule("RedModule", RED);
        RegisterModule("BlueModule", BLUE);
    }
    // The resource store is reached through static calls and outlives the fixture object, so it is
    // emptied here for the next test.
    ~ControlFixture() override { Engine::Resources::Clear(); }

    // `app` is null until this runs; tests that open modules must call it first.
    void StartApp() { app = MakeObject("ApplicationController")->AddComponent<ApplicationController>(); }

    // Only GradientColor1 is set, and that is the colour the tests expect on a button's
    // background. The name serves as the tag too.
    static void RegisterModule(const std::string& name, Engine::Color main) {
        Appearance appearance;
        appearance.GradientColor1 = main;
        Orvalis::ApplicationManagement::Modules::RegisterModuleScreen(
            {.name = name, .tag = name, .appearance = appearance});
    }

    ButtonControl* MakeButton(const ButtonOptions& options = {}, Engine::SceneObject* parent = nullptr) {
        // The control is added before its button, image and options are assigned. The scope delays
        // waking until the function returns, or until a scope opened by the caller ends, so the
        // control wakes with its fields filled in.
        Engine::BuildScope scope;
        Engine::SceneObject* object = Engine::RectTransform::Create("Button", parent)->Object();
        auto* control = object->AddComponent<ButtonControl>();
        control->button = object->AddComponent<Engine::Button>();
        control->applyAppearanceChanges = options.applyAppearanceChanges;
        control->applyDisabledColor = options.applyDisabledColor;
        control->disabledColor = GREY_TINT;
        if (options.withImage) {
            control->image = object->AddComponent<Engine::Image>();
            control->image->SetColor(options.imageColor);
        }
        if (options.withIcon) {
            // The icon gets a child object of its own, so hiding it does not deactivate the
            // button.
            Engine::SceneObject* iconObject = Engine::RectTransform::Create("Icon", object)->Object();
            control->icon = iconObject->AddComponent<Engine::Image>();
        }
        return control;
    }

    ApplicationController* app = nullptr;
};

}  // namespace ControlTesting
