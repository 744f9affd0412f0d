/*
 * Runs a small pop-up from three routines: one times the press, one fades the pop-up, one watches
 * for a press elsewhere. A pointer press starts the timing and a release cancels it; if it runs
 * out, Show starts the fade and the watcher. Copy, Paste and an outside press all end in Hide,
 * which stops the watcher and fades back. Each routine has a handle, and a running one is stopped
 * before its successor starts, so two fades do not write the same alpha.
 */
#include "framework/controls/InputFieldActions.hpp"

#include <algorithm>

#include "engine/core/SceneObject.hpp"
#include "engine/core/Time.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/input/Clipboard.hpp"
#include "engine/ui/input/Input.hpp"
#include "engine/ui/widgets/InputField.hpp"
#include "framework/controls/ButtonControl.hpp"
#include "framework/controls/InputFieldControl.hpp"

namespace Nimbrel::UI::Controls {

void InputFieldActions::Awake() {
    inputFieldControl = Object()->GetComponent<InputFieldControl>();
    if (Engine::CanvasGroup* group = canvasGroup.Get()) group->SetAlpha(0);
    if (Engine::RectTransform* popup = popupTransform.Get()) popup->Object()->SetActive(false);
    // The listeners hold a Ref and test it, so a click that arrives after this component is gone
    // does nothing.
    Engine::Ref<InputFieldActions> self(this);
    if (ButtonControl* copy = copyButton.Get()) copy->OnClick().AddListener(this, [self] {
        if (self) self->Copy();
    });
    if (ButtonControl* paste = pasteButton.Get()) paste->OnClick().AddListener(this, [self] {
        if (self) self->Paste();
    });
}

void InputFieldActions::OnPointerDown(Engine::PointerEventData& /*eventData*/) {
    if (holdRoutine.IsRunning()) StopRoutine(holdRoutine);
    holdRoutine = StartRoutine(Hold(), "Hold");
}

// Releasing early cancels the hold. Once Hold has finished its handle is empty, so the release
// that ends a long press leaves the pop-up open.
void InputFieldActions::OnPointerUp(Engine::PointerEventData& /*eventData*/) {
    if (holdRoutine.IsRunning()) StopRoutine(holdRoutine);
    holdRoutine = {};
}

Engine::Routine InputFieldActions::Hold() {
    float timer = 0;
    // Time is added after each frame: at 0.2 s a frame and a hold of 0.5, the timer reads 0.2,
    // 0.4, 0.6 and the pop-up opens on the third frame.
    while (timer < holdDuration) {
        co_await Engine::NextFrame();
        timer += Engine::Time::DeltaTime();
    }
    holdRoutine = {};
    Show();
}

bool InputFieldActions::FieldIsHidden() const {
    InputFieldControl* control = inputFieldControl.Get();
    Engine::InputField* field = control ? control->InputField() : nullptr;
    return field && field->GetContentType() == Engine::InputField::ContentType::Password;
}

void InputFieldActions::Show() {
    shown_ = true;
    // Both buttons are judged at the moment of opening; a clipboard that changes while the pop-up
    // is up does not update Paste.
    if (ButtonControl* paste = pasteButton.Get()) paste->SetInteractable(!Engine::Clipboard::GetText().empty());
    if (ButtonControl* copy = copyButton.Get()) copy->SetInteractable(!FieldIsHidden());
    if (fadeRoutine.IsRunning()) StopRoutine(fadeRoutine);
    fadeRoutine = StartRoutine(Fade(1), "Fade");
    if (whileActiveRoutine.IsRunning()) StopRoutine(whileActiveRoutine);
    whileActiveRoutine = StartRoutine(WhileActive(), "WhileActive");
}

void InputFieldActions::Hide() {
    shown_ = false;
    if (fadeRoutine.IsRunning()) StopRoutine(fadeRoutine);
    fadeRoutine = StartRoutine(Fade(0), "Fade");
    if (whileActiveRoutine.IsRunning()) StopRoutine(whileActiveRoutine);
    whileActiveRoutine = {};
}

// Starts from the current alpha, so a fade that interrupts another does not jump. Interrupted at
// 0.4 and sent to 0 over 0.25 s, it stands at 0.2 after 0.125 s. The full duration is used however
// short the distance.
Engine::Routine InputFieldActions::Fade(float target) {
    Engine::CanvasGroup* group = canvasGroup.Get();
    float from = group ? group->Alpha() : 0;
    if (Engine::RectTransform* popup = popupTransform.Get()) popup->Object()->SetActive(true);
    float timer = 0;
    while (timer < fadeDuration) {
        if (Engine::CanvasGroup* g = canvasGroup.Get()) g->SetAlpha(from + std::clamp(timer / fadeDuration, 0.f, 1.f) * (target - from));
        co_await Engine::NextFrame();
        timer += Engine::Time::DeltaTime();
    }
    // The loop ends without having drawn the last step, so the exact target is set here.
    if (Engine::CanvasGroup* g = canvasGroup.Get()) g->SetAlpha(target);
    // Switched off only after fading out, so the fade stays visible to its end.
    if (target == 0)
        if (Engine::RectTransform* popup = popupTransform.Get()) popup->Object()->SetActive(false);
    fadeRoutine = {};
}

Engine::Routine InputFieldActions::WhileActive() {
    while (true) {
        // Waiting a frame before the first test keeps a press in the opening frame from closing
        // the pop-up.
        co_await Engine::NextFrame();
        if (!Engine::Input::GetMouseButtonDown(0)) continue;
        Engine::RectTransform* popup = popupTransform.Get();
        // Presses inside are left to the buttons, which hide the pop-up themselves.
        if (popup && popup->ContainsScreenPoint(Engine::Input::MousePosition())) continue;
        Hide();
        co_return;
    }
}

void InputFieldActions::Copy() {
    InputFieldControl* control = inputFieldControl.Get();
    Engine::InputField* field = control ? control->InputField() : nullptr;
    // A hidden password is not offered for copying: the clipboard is open to every app.
    if (field && !FieldIsHidden()) Engine::Clipboard::SetText(field->GetText());
    Hide();
}

void InputFieldActions::Paste() {
    InputFieldControl* control = inputFieldControl.Get();
    if (Engine::InputField* field = control ? control->InputField() : nullptr) {
        field->SetText(Engine::Clipboard::GetText());
        field->MoveTextEnd();
        // The text is read back from the field, not from the clipboard, since the change listeners
        // run by SetText may have replaced it.
        field->onEndEdit.Invoke(field->GetText());
    }
    Hide();
}

}  // namespace Nimbrel::UI::Controls
