/*
 * Wraps a scroll rect so that callers can use it without testing whether one is set: getters then
 * give null or 0 and setters do nothing. Awake registers for appearance changes if the flag is set
 * at that time. Each change then reaches the scrollbars through SetColor.
 */
#include "framework/controls/ScrollViewControl.hpp"

#include "engine/ui/Graphic.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/widgets/ScrollRect.hpp"
#include "engine/ui/widgets/Scrollbar.hpp"

namespace Orvalis::Controls {

Engine::RectTransform* ScrollViewControl::Content() const { return scrollRect ? scrollRect->Content() : nullptr; }

Engine::RectTransform* ScrollViewControl::Viewport() const { return scrollRect ? scrollRect->Viewport() : nullptr; }

float ScrollViewControl::VerticalNormalizedPosition() const {
    return scrollRect ? scrollRect->VerticalNormalizedPosition() : 0;
}

void ScrollViewControl::SetVerticalNormalizedPosition(float value) {
    if (scrollRect) scrollRect->SetVerticalNormalizedPosition(value);
}

float ScrollViewControl::HorizontalNormalizedPosition() const {
    return scrollRect ? scrollRect->HorizontalNormalizedPosition() : 0;
}

void ScrollViewControl::SetHorizontalNormalizedPosition(float value) {
    if (scrollRect) scrollRect->SetHorizontalNormalizedPosition(value);
}

float ScrollViewControl::ScrollSensitivity() const { return scrollRect ? scrollRect->ScrollSensitivity() : 0; }

void ScrollViewControl::SetScrollSensitivity(float value) {
    if (scrollRect) scrollRect->SetScrollSensitivity(value);
}

// Returns a reference, so a member event stands in when there is no scroll rect. Listeners added
// to that one do not move to a scroll rect assigned later.
Engine::UIEvent<Engine::Vector2>& ScrollViewControl::OnValueChanged() {
    return scrollRect ? scrollRect->onValueChanged : noScrollRectEvent_;
}

void ScrollViewControl::Awake() {
    Control::Awake();
    if (applyAppearanceChanges) RegisterOnAppearanceChangedCallback();
}

void ScrollViewControl::OnAppearanceChangedEventHandler(const Appearance& appearance) {
    Control::OnAppearanceChangedEventHandler(appearance);
    // Goes through the public SetColor, so a colour set there by a caller lasts only until the
    // next appearance change.
    SetColor(appearance.GradientColor1);
}

void ScrollViewControl::SetColor(Engine::Color color) {
    if (!scrollRect) return;
    for (Engine::Scrollbar* bar : {scrollRect->HorizontalScrollbar(), scrollRect->VerticalScrollbar()})
        if (bar && bar->TargetGraphic()) bar->TargetGraphic()->SetColor(color);
}

}  // namespace Orvalis::Controls
