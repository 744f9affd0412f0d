#pragma once
// The title bar on a window's object: a title, a close button and an apply-and-close button,
// wired to the window on the same object when it is created.
#include <string>

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"

namespace Nimbrel::UI::Controls {
class ButtonControl;
class TextControl;
}  // namespace Nimbrel::UI::Controls

namespace Nimbrel::UI::Views {

class WindowHeader : public Engine::Component {
public:
    // Set on the screen resource; each may be absent.
    Engine::Ref<Controls::TextControl> titleText;
    Engine::Ref<Controls::ButtonControl> closeButton;
    Engine::Ref<Controls::ButtonControl> applyAndCloseButton;

    std::string TitleText() const;
    void SetTitleText(const std::string& title);
    Controls::ButtonControl* CloseButton() const { return closeButton.Get(); }
    Controls::ButtonControl* ApplyAndCloseButton() const { return applyAndCloseButton.Get(); }

    // Component
    void Awake() override;
};

}  // namespace Nimbrel::UI::Views
