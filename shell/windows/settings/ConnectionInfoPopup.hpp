#pragma once
// A connectivity notice that slides over the screen. The app makes no connectivity check, so
// nothing shows it; it only keeps its hidden state and forgets a manual hide when a module
// closes.
#include <string>

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"

namespace Engine {
class RectTransform;
}
namespace Nimbrel::UI::Controls {
class ButtonControl;
class TextControl;
}  // namespace Nimbrel::UI::Controls
namespace Orvalis::ApplicationManagement {
class ApplicationController;
}

namespace Orvalis {

class ConnectionInfoPopup : public Engine::Component {
public:
    // Set on the resource.
    std::string pingAddress;
    float pingIntervalInSeconds = 10;
    float popupSlideDuration = 0.4f;
    Engine::Ref<Engine::RectTransform> root;
    Engine::Ref<Nimbrel::UI::Controls::TextControl> infoText;
    Engine::Ref<Nimbrel::UI::Controls::ButtonControl> closeButton;

    bool IsManualHide() const { return isManualHide; }
    void HidePopup() {}

    // Component
    void Awake() override;
    void OnDestroy() override;

private:
    void OnModuleClosed() { isManualHide = false; }

    bool isManualHide = false;
    Engine::Ref<ApplicationManagement::ApplicationController> subscribedTo_;
};

}  // namespace Orvalis
