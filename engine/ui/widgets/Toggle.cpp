/*
 * Holds an on/off state, fades the check graphic to match and keeps its group informed. Clicks and
 * setters go through Set, which lets an active group overrule a switch-off and turn the other
 * toggles off. Membership follows the enabled state: the toggle registers on enable and
 * unregisters on disable.
 */
#include "engine/ui/widgets/Toggle.hpp"

#include "engine/ui/Graphic.hpp"
#include "engine/ui/widgets/ToggleGroup.hpp"

namespace Engine {

void Toggle::SetGraphic(Graphic* graphic) {
    graphic_ = graphic;
    PlayEffect(true);
}

void Toggle::SetGroup(ToggleGroup* group) {
    // Must come before group_ is replaced, since LeaveGroup unregisters from whatever group_
    // refers to.
    LeaveGroup();
    group_ = group;
    if (IsActiveAndEnabled()) JoinGroup(group);
}

void Toggle::JoinGroup(ToggleGroup* group) {
    if (!group) return;
    group->RegisterToggle(this);
    if (isOn_) group->NotifyToggleOn(this);
}

// group_ itself is kept, so OnEnable can join the same group again after a disable.
void Toggle::LeaveGroup() {
    if (ToggleGroup* group = group_.Get()) group->UnregisterToggle(this);
}

void Toggle::Set(bool value, bool sendCallback) {
    if (isOn_ == value) return;
    bool previous = isOn_;
    // Stored before the group is consulted: AnyTogglesOn then sees the new state, and the toggles
    // switched off by NotifyToggleOn find this one on and so do not refuse.
    isOn_ = value;
    ToggleGroup* group = group_.Get();
    if (group && group->IsActiveAndEnabled() && IsActiveAndEnabled()) {
        // A group that must keep one toggle on refuses to switch its last one off.
        if (isOn_ || (!group->AnyTogglesOn() && !group->AllowSwitchOff())) {
            isOn_ = true;
            group->NotifyToggleOn(this, sendCallback);
        }
    }
    PlayEffect(toggleTransition_ == ToggleTransition::None);
    // A refused switch-off has put isOn_ back to its previous value, so no event is raised for it.
    if (sendCallback && isOn_ != previous) onValueChanged.Invoke(isOn_);
}

void Toggle::PlayEffect(bool instant) {
    Graphic* graphic = graphic_.Get();
    if (!graphic) return;
    graphic->CrossFadeAlpha(isOn_ ? 1.f : 0.f, instant ? 0.f : FADE_DURATION, true);
}

void Toggle::OnPointerClick(PointerEventData& eventData) {
    if (eventData.button != 0) return;
    if (!IsActiveAndEnabled() || !IsInteractable()) return;
    SetIsOn(!isOn_);
}

void Toggle::OnEnable() {
    Selectable::OnEnable();
    JoinGroup(group_.Get());
    PlayEffect(true);
}

void Toggle::OnDisable() {
    LeaveGroup();
    Selectable::OnDisable();
}

void Toggle::OnDestroy() { LeaveGroup(); }

}  // namespace Engine
