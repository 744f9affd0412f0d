#pragma once
// A pressable widget: a click on it (press and release on it, without a drag in between)
// raises onClick while it is interactable.
#include "engine/core/Event.hpp"
#include "engine/ui/widgets/Selectable.hpp"

namespace Engine {

class Button : public Selectable, public IPointerClickHandler {
public:
    UIEvent<> onClick;

    // Raises onClick as a click would (nothing while not interactable or inactive).
    void Press();

    void OnPointerClick(PointerEventData& eventData) override;
};

}  // namespace Engine
