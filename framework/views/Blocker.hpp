#pragma once
// A full-area touch catcher: every pointer-down on it raises OnClicked, whose listeners the
// screen object assigns (the side menu closes itself through it).
#include "engine/core/Component.hpp"
#include "engine/core/Event.hpp"
#include "engine/ui/input/EventHandlers.hpp"

namespace Nimbrel::UI::Views {

class Blocker : public Engine::Component, public Engine::IPointerDownHandler {
public:
    Engine::UIEvent<> OnClicked;

    void OnPointerDown(Engine::PointerEventData& eventData) override;
};

}  // namespace Nimbrel::UI::Views
