/*
 * Connects the title bar's buttons to the window on the same object: clicks call its Close or
 * ApplyAndClose. Without a title control, the title reads as empty and setting it does nothing.
 */
#include "framework/windows/WindowHeader.hpp"

#include "framework/controls/ButtonControl.hpp"
#include "framework/controls/TextControl.hpp"
#include "framework/windows/Window.hpp"

namespace Nimbrel::UI::Views {

std::string WindowHeader::TitleText() const { return titleText ? titleText->Text() : std::string(); }

void WindowHeader::SetTitleText(const std::string& title) {
    if (titleText) titleText->SetText(title);
}

void WindowHeader::Awake() {
    Window* window = Object()->GetComponent<Window>();
    if (!window) return;
    // Captured by both listeners and tested on each click before the window is used.
    Engine::Ref<Window> target(window);
    if (closeButton)
        closeButton->OnClick().AddListener(this, [target] {
            if (target) target->Close(true);
        });
    if (applyAndCloseButton)
        applyAndCloseButton->OnClick().AddListener(this, [target] {
            if (target) target->ApplyAndClose(true);
        });
}

}  // namespace Nimbrel::UI::Views
