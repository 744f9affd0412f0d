/*
 * Raises onClick for a click with button 0 or a Press call while usable.
 */
#include "engine/ui/widgets/Button.hpp"

namespace Engine {

void Button::Press() {
    if (!IsActiveAndEnabled() || !IsInteractable()) return;
    onClick.Invoke();
}

void Button::OnPointerClick(PointerEventData& eventData) {
    if (eventData.button != 0) return;
    Press();
}

}  // namespace Engine
