#pragma once
// Keeps at most one of its toggles on; unless switching off is allowed, also at least one.
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"

namespace Engine {

class Toggle;

class ToggleGroup : public Component {
public:
    bool AllowSwitchOff() const { return allowSwitchOff_; }
    void SetAllowSwitchOff(bool value) { allowSwitchOff_ = value; }

    // Turns every other toggle of the group off (they notify when sendCallback).
    void NotifyToggleOn(Toggle* toggle, bool sendCallback = true);
    void RegisterToggle(Toggle* toggle);
    void UnregisterToggle(Toggle* toggle);
    bool AnyTogglesOn() const;
    std::vector<Toggle*> ActiveToggles() const;
    Toggle* GetFirstActiveToggle() const;
    std::vector<Toggle*> Toggles() const;
    void SetAllTogglesOff(bool sendCallback = true);
    // With switching off not allowed: turns the first toggle on when none is, and all but the
    // first that is on off when several are.
    void EnsureValidState();

    void Start() override;
    void OnEnable() override;

private:
    bool allowSwitchOff_ = false;
    std::vector<Ref<Toggle>> toggles_;
};

}  // namespace Engine
