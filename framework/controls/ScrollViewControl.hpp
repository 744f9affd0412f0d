#pragma once
// The app's standard scroll view: a control around a scroll rect whose properties it passes
// through; its scrollbars take the open module's colour.
#include "engine/core/Event.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Ref.hpp"
#include "framework/controls/Control.hpp"

namespace Engine {
class RectTransform;
class ScrollRect;
}  // namespace Engine

namespace Orvalis::Controls {

class ScrollViewControl : public Nimbrel::UI::Controls::Control {
public:
    // Set on the screen object.
    Engine::Ref<Engine::ScrollRect> scrollRect;
    bool applyAppearanceChanges = true;

    Engine::RectTransform* Content() const;
    Engine::RectTransform* Viewport() const;
    // 1 = top, 0 = bottom.
    float VerticalNormalizedPosition() const;
    void SetVerticalNormalizedPosition(float value);
    // 0 = left.
    float HorizontalNormalizedPosition() const;
    void SetHorizontalNormalizedPosition(float value);
    float ScrollSensitivity() const;
    void SetScrollSensitivity(float value);
    // The scroll rect's value-changed event (an unused one without a scroll rect).
    Engine::UIEvent<Engine::Vector2>& OnValueChanged();
    // Tints the target graphic of both scrollbars, where present.
    void SetColor(Engine::Color color);

    // Control
    void OnAppearanceChangedEventHandler(const Appearance& appearance) override;

    // Component
    void Awake() override;

private:
    Engine::UIEvent<Engine::Vector2> noScrollRectEvent_;
};

}  // namespace Orvalis::Controls
