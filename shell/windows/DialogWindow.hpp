#pragma once
// A window that offers a choice: a title and a column of buttons, each with a label, an icon
// and an action, made at run time from a hidden template. The caller clears it, sets the
// title, adds the buttons in order and opens it.
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Ref.hpp"
#include "framework/windows/Window.hpp"

namespace Engine {
class RectTransform;
class Sprite;
}  // namespace Engine
namespace Nimbrel::UI::Controls {
class ButtonControl;
}

namespace Orvalis::UI::Windows {

class DialogWindow : public Nimbrel::UI::Views::Window {
public:
    using ButtonBuilder = std::function<Nimbrel::UI::Controls::ButtonControl*(Engine::SceneObject* parent)>;

    // Set on the screen resource: the holder of the buttons, the hidden template, and the
    // builder that made the template (a clone is another run of it).
    Engine::Ref<Engine::RectTransform> buttonsHolder;
    Engine::Ref<Nimbrel::UI::Controls::ButtonControl> buttonTemplate;
    ButtonBuilder buttonTemplateBuilder;

    // Empties the title and removes every button added before (at the end of the frame).
    void Clear();
    void SetTitle(const std::string& title);
    // Appends a button under the holder, as its last child.
    Nimbrel::UI::Controls::ButtonControl* AddButton(const std::string& label, std::shared_ptr<Engine::Sprite> icon,
                                                    std::function<void()> onClick);

    // Component
    void Awake() override;
};

}  // namespace Orvalis::UI::Windows
