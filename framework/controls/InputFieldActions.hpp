#pragma once
// A copy and paste pop-up for an input field, shown after a long press on the field and
// hidden by a press outside it, a copy or a paste. Sits on the field's object beside its
// InputFieldControl.
#include "engine/core/Ref.hpp"
#include "engine/core/Routine.hpp"
#include "engine/ui/input/EventHandlers.hpp"
#include "framework/controls/Control.hpp"

namespace Engine {
class CanvasGroup;
class RectTransform;
}  // namespace Engine

namespace Nimbrel::UI::Controls {

class ButtonControl;
class InputFieldControl;

class InputFieldActions : public Engine::Component, public Engine::IPointerDownHandler, public Engine::IPointerUpHandler {
public:
    // Set on the screen resource.
    Engine::Ref<Engine::RectTransform> popupTransform;
    Engine::Ref<Engine::CanvasGroup> canvasGroup;
    float fadeDuration = 0.25f;
    Engine::Ref<ButtonControl> copyButton;
    Engine::Ref<ButtonControl> pasteButton;
    float holdDuration = 0.5f;

    void Show();
    void Hide();
    // The field's whole text to the clipboard (never a hidden password's).
    void Copy();
    // The clipboard's text in place of the field's, through the field's change and end-edit
    // listeners, so that its checks run on it.
    void Paste();

    bool IsShown() const { return shown_; }
    InputFieldControl* Field() const { return inputFieldControl.Get(); }

    void OnPointerDown(Engine::PointerEventData& eventData) override;
    void OnPointerUp(Engine::PointerEventData& eventData) override;

    // Component
    void Awake() override;

private:
    Engine::Routine Hold();
    Engine::Routine Fade(float target);
    Engine::Routine WhileActive();
    bool FieldIsHidden() const;

    Engine::Ref<InputFieldControl> inputFieldControl;
    Engine::RoutineHandle holdRoutine;
    Engine::RoutineHandle fadeRoutine;
    Engine::RoutineHandle whileActiveRoutine;
    bool shown_ = false;
};

}  // namespace Nimbrel::UI::Controls
