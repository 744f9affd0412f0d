/*
 * Fills a dialog with buttons built at run time and removes them again. Awake hides the template,
 * AddButton runs the builder for each new button, and Clear tells the template from the added
 * buttons so that it survives reuse.
 */
#include "shell/windows/DialogWindow.hpp"

#include "engine/core/Log.hpp"
#include "engine/ui/RectTransform.hpp"
#include "framework/controls/ButtonControl.hpp"
#include "framework/windows/WindowHeader.hpp"

namespace Orvalis::UI::Windows {

using Nimbrel::UI::Controls::ButtonControl;

void DialogWindow::Awake() {
    Window::Awake();
    if (buttonTemplate) buttonTemplate->Object()->SetActive(false);
}

void DialogWindow::Clear() {
    if (Nimbrel::UI::Views::WindowHeader* header = Header()) header->SetTitleText("");
    if (!buttonsHolder) return;
    // Looked at by each button's own flag, so that a closed (inactive) window is cleared too.
    Engine::SceneObject* templateObject = buttonTemplate ? buttonTemplate->Object() : nullptr;
    for (Engine::SceneObject* child : buttonsHolder->Object()->Children()) {
        // Destruction is deferred, so buttons from an earlier Clear in the same frame may still be
        // listed and are skipped. Buttons whose own flag is off stay as well.
        if (child == templateObject || !child->ActiveSelf() || child->IsDestroyPending()) continue;
        // Children without a ButtonControl, such as decoration in the holder, are kept.
        if (child->GetComponent<ButtonControl>()) Engine::Destroy(child);
    }
}

void DialogWindow::SetTitle(const std::string& title) {
    if (Nimbrel::UI::Views::WindowHeader* header = Header()) header->SetTitleText(title);
}

// Returns null when the holder or builder is unset, or when the builder yields nothing, so callers
// must check the result before using it.
ButtonControl* DialogWindow::AddButton(const std::string& label, std::shared_ptr<Engine::Sprite> icon,
                                       std::function<void()> onClick) {
    if (!buttonsHolder || !buttonTemplateBuilder) {
        Engine::Log::Error("DialogWindow: no button template to add \"" + label + "\" from", Object());
        return nullptr;
    }
    ButtonControl* clone = buttonTemplateBuilder(buttonsHolder->Object());
    if (!clone) return nullptr;
    clone->Object()->SetAsLastSibling();
    clone->Object()->SetActive(true);
    clone->SetText(label);
    clone->SetIcon(std::move(icon));
    // An empty action adds no listener; the button still appears.
    if (onClick) clone->OnClick().AddListener(clone, std::move(onClick));
    return clone;
}

}  // namespace Orvalis::UI::Windows
