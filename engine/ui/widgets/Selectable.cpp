/*
 * Derives one selection state from the interactable flag, the canvas groups and the pointer flags,
 * and shows it as a tint on the target graphic. Event handlers only update flags and then call
 * EvaluateAndTransition, which passes a state to DoStateTransition when it differs from the one
 * last shown. Update repeats that check, and clearing hasShownState_ forces the next check to
 * apply the tint again.
 */
#include "engine/ui/widgets/Selectable.hpp"

#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/input/EventSystem.hpp"

namespace Engine {

void Selectable::SetInteractable(bool value) {
    if (interactable_ == value) return;
    interactable_ = value;
    // A widget that stops being interactable gives up the selection if it holds it, unless the
    // event system is already in the middle of changing the selection.
    if (!value) {
        if (EventSystem* es = EventSystem::Current())
            if (es->CurrentSelectedObject() == Object() && !es->AlreadySelecting()) es->SetSelectedObject(nullptr);
    }
    EvaluateAndTransition(false);
}

bool Selectable::IsInteractable() const { return interactable_ && CanvasGroup::IsInteractable(Object()); }

void Selectable::SetTransition(Transition transition) {
    transition_ = transition;
    // The state itself may be unchanged, so the shown state is forgotten; otherwise
    // EvaluateAndTransition would return early and the new setting would not appear.
    hasShownState_ = false;
    EvaluateAndTransition(true);
}

void Selectable::SetColors(const ColorBlock& colors) {
    colors_ = colors;
    hasShownState_ = false;
    EvaluateAndTransition(true);
}

void Selectable::SetTargetGraphic(Graphic* graphic) {
    targetGraphic_ = graphic;
    hasShownState_ = false;
    EvaluateAndTransition(true);
}

Image* Selectable::GetImage() const { return dynamic_cast<Image*>(targetGraphic_.Get()); }

RectTransform* Selectable::GetRectTransform() const { return GetComponent<RectTransform>(); }

// The order of the tests sets the priority: Disabled hides Pressed, and Pressed hides Highlighted.
// A pointer that slides off while held down still shows Pressed, because leaving clears only the
// inside flag.
Selectable::SelectionState Selectable::CurrentSelectionState() const {
    if (!IsInteractable()) return SelectionState::Disabled;
    if (isPointerDown_) return SelectionState::Pressed;
    if (isPointerInside_) return SelectionState::Highlighted;
    return SelectionState::Normal;
}

bool Selectable::IsPressed() const { return IsActiveAndEnabled() && IsInteractable() && isPointerDown_; }

bool Selectable::IsHighlighted() const { return IsActiveAndEnabled() && IsInteractable() && isPointerInside_; }

void Selectable::Select() {
    EventSystem* es = EventSystem::Current();
    // Selecting from within a running selection change is skipped rather than nested.
    if (!es || es->AlreadySelecting()) return;
    es->SetSelectedObject(Object());
}

void Selectable::OnPointerDown(PointerEventData& eventData) {
    if (eventData.button != 0) return;
    if (IsInteractable()) Select();
    // Recorded even when not interactable; CurrentSelectionState still reports Disabled until
    // interaction is allowed again.
    isPointerDown_ = true;
    EvaluateAndTransition(false);
}

void Selectable::OnPointerUp(PointerEventData& eventData) {
    if (eventData.button != 0) return;
    isPointerDown_ = false;
    EvaluateAndTransition(false);
}

void Selectable::OnPointerEnter(PointerEventData&) {
    isPointerInside_ = true;
    EvaluateAndTransition(false);
}

void Selectable::OnPointerExit(PointerEventData&) {
    isPointerInside_ = false;
    EvaluateAndTransition(false);
}

// Selection is only remembered for HasSelection and plays no part in CurrentSelectionState.
void Selectable::OnSelect(BaseEventData&) { hasSelection_ = true; }

void Selectable::OnDeselect(BaseEventData&) { hasSelection_ = false; }

void Selectable::Awake() {
    // A graphic assigned earlier is kept; the component on the same object is only the fallback.
    if (!targetGraphic_) targetGraphic_ = GetComponent<Graphic>();
}

void Selectable::OnEnable() {
    hasShownState_ = false;
    EvaluateAndTransition(true);
}

// Drops the pointer and selection flags so that none of them carries over to the next enable. The
// normal tint is applied directly because EvaluateAndTransition does nothing while the component
// is inactive.
void Selectable::OnDisable() {
    isPointerDown_ = false;
    isPointerInside_ = false;
    hasSelection_ = false;
    hasShownState_ = false;
    DoStateTransition(SelectionState::Normal, true);
}

void Selectable::Update() { EvaluateAndTransition(false); }

void Selectable::EvaluateAndTransition(bool instant) {
    if (!IsActiveAndEnabled()) return;
    SelectionState state = CurrentSelectionState();
    if (hasShownState_ && state == shownState_) return;
    // Recorded before the transition runs, and also when the transition type is None, so an
    // unchanged state is not processed again each frame.
    shownState_ = state;
    hasShownState_ = true;
    DoStateTransition(state, instant);
}

void Selectable::DoStateTransition(SelectionState state, bool instant) {
    if (transition_ != Transition::ColorTint) return;
    Graphic* graphic = targetGraphic_.Get();
    if (!graphic) return;
    Color tint;
    switch (state) {
        case SelectionState::Normal: tint = colors_.normalColor; break;
        case SelectionState::Highlighted: tint = colors_.highlightedColor; break;
        case SelectionState::Pressed: tint = colors_.pressedColor; break;
        case SelectionState::Disabled: tint = colors_.disabledColor; break;
    }
    graphic->CrossFadeColor(tint * colors_.colorMultiplier, instant ? 0.f : colors_.fadeDuration, true, true);
}

}  // namespace Engine
