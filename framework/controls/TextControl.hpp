#pragma once
// A text component behind a control; it can take the open module's main colour.
#include <string>

#include "engine/core/Math.hpp"
#include "engine/core/Ref.hpp"
#include "framework/controls/Control.hpp"

namespace Engine {
class Text;
}

namespace Nimbrel::UI::Controls {

class TextControl final : public Control {
public:
    // Set on the screen resource.
    Engine::Ref<Engine::Text> text;
    bool applyAppearanceChanges = false;

    std::string Text() const;
    void SetText(const std::string& value);
    Engine::Color TextColor() const;
    void SetTextColor(Engine::Color color);
    Engine::Text* TextComponent() const { return text.Get(); }

    // Control
    void OnAppearanceChangedEventHandler(const Appearance& appearance) override;

    // Component
    void Awake() override;
};

}  // namespace Nimbrel::UI::Controls
