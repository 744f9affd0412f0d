#pragma once
// The two-language switch of the main menu: a tap switches to the other language; the half of
// the current language shows the colours swapped.
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Ref.hpp"
#include "shell/localization/Locale.hpp"

namespace Engine {
class Button;
class Image;
class Text;
}  // namespace Engine

namespace Orvalis::ApplicationManagement {
class LocalizationController;
}

namespace Orvalis {

class LocalizationToggleButton : public Engine::Component {
public:
    struct LocaleOption {
        ApplicationManagement::Locale Locale = ApplicationManagement::Locale::HR;
        Engine::Ref<Engine::Image> BackgroundImage;
        Engine::Ref<Engine::Text> Text;
    };

    // Set on the scene.
    Engine::Ref<Engine::Button> button;
    Engine::Color normalColor{1, 1, 1, 1};
    Engine::Color activeColor{1, 1, 1, 1};
    std::vector<LocaleOption> options;

    // Component
    void Awake() override;
    void OnDestroy() override;

private:
    void Paint(ApplicationManagement::Locale locale);
    void OnTap();

    Engine::Ref<ApplicationManagement::LocalizationController> subscribedTo_;
};

}  // namespace Orvalis
