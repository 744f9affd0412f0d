/*
 * Keeps a list of registered toggles and enforces that at most one is on, and at least one unless
 * switching off is allowed. It works together with Toggle::Set, which calls NotifyToggleOn and
 * asks AnyTogglesOn, so switching a toggle here re-enters the group.
 */
#include "engine/ui/widgets/ToggleGroup.hpp"

#include <algorithm>

#include "engine/ui/widgets/Toggle.hpp"

namespace Engine {

// Returns a copy in registration order without expired references, so callbacks that register or
// unregister toggles do not disturb a loop over it.
std::vector<Toggle*> ToggleGroup::Toggles() const {
    std::vector<Toggle*> out;
    for (const auto& ref : toggles_)
        if (Toggle* t = ref.Get()) out.push_back(t);
    return out;
}

void ToggleGroup::NotifyToggleOn(Toggle* toggle, bool sendCallback) {
    for (Toggle* other : Toggles()) {
        if (other == toggle) continue;
        if (sendCallback)
            other->SetIsOn(false);
        else
            other->SetIsOnWithoutNotify(false);
    }
}

void ToggleGroup::RegisterToggle(Toggle* toggle) {
    // Expired references are cleared out here, and registering the same toggle twice has no
    // effect.
    std::erase_if(toggles_, [](const Ref<Toggle>& r) { return !r; });
    for (const auto& ref : toggles_)
        if (ref.Get() == toggle) return;
    toggles_.emplace_back(toggle);
}

void ToggleGroup::UnregisterToggle(Toggle* toggle) {
    std::erase_if(toggles_, [toggle](const Ref<Toggle>& r) { return !r || r.Get() == toggle; });
}

bool ToggleGroup::AnyTogglesOn() const { return GetFirstActiveToggle() != nullptr; }

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> out;
    for (Toggle* t : Toggles())
        if (t->IsOn()) out.push_back(t);
    return out;
}

Toggle* ToggleGroup::GetFirstActiveToggle() const {
    for (Toggle* t : Toggles())
        if (t->IsOn()) return t;
    return nullptr;
}

void ToggleGroup::SetAllTogglesOff(bool sendCallback) {
    bool old = allowSwitchOff_;
    // Without this, Toggle::Set would turn the last toggle back on. The previous setting is
    // restored after the loop.
    allowSwitchOff_ = true;
    for (Toggle* t : Toggles()) {
        if (sendCallback)
            t->SetIsOn(false);
        else
            t->SetIsOnWithoutNotify(false);
    }
    allowSwitchOff_ = old;
}

void ToggleGroup::EnsureValidState() {
    std::vector<Toggle*> toggles = Toggles();
    if (!allowSwitchOff_ && !AnyTogglesOn() && !toggles.empty()) {
        toggles.front()->SetIsOn(true);
        // Toggle::Set notifies the group only when both are active, so this call covers the other
        // cases.
        NotifyToggleOn(toggles.front());
    }
    std::vector<Toggle*> on = ActiveToggles();
    // If several are on, the earliest registered one stays on.
    if (on.size() > 1) {
        Toggle* first = on.front();
        for (Toggle* t : on)
            if (t != first) t->SetIsOn(false);
    }
}

void ToggleGroup::Start() { EnsureValidState(); }

void ToggleGroup::OnEnable() { EnsureValidState(); }

}  // namespace Engine
