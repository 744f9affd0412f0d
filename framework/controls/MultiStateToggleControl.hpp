#pragma once
// A toggle that cycles through two or more states, one image per state, cross-fading between
// them: every click (one value change of the wrapped toggle) moves to the next state.
#include <vector>

#include "engine/core/Event.hpp"
#include "engine/core/Ref.hpp"
#include "framework/controls/ToggleControl.hpp"

namespace Nimbrel::UI::Controls {

class MultiStateToggleControl : public ToggleControl {
public:
    // Set on the screen resource: one image per state, in state order.
    std::vector<Engine::Ref<Engine::Image>> _stateImageList;
    float _crossFadeTimer = 0;  // seconds of scaled time
    Engine::Ref<Engine::Text> _toggleText;

    // (control, state) after every state change a click made.
    Engine::UIEvent<MultiStateToggleControl*, int> OnCurrentStateChanged;

    int CurrentState() const { return _currentState; }
    // Jumps to a state without the event; a state outside the images' range selects 0.
    void OverrideSetCurrentStateWithoutNotify(int state);
    void SetToggleHeaderText(const std::string& value);

    // Control
    void OnAppearanceChangedEventHandler(const Appearance& appearance) override;

    // Component
    void Awake() override;
    void OnDestroy() override;

private:
    void AdvanceState(bool isOn);
    void CrossFadeImages(float duration, bool ignoreTimeScale);

    int _currentState = 0;
    Engine::Connection advanceListener_ = 0;
};

}  // namespace Nimbrel::UI::Controls
