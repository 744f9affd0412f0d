/*
 * Adds a state counter on top of a two-valued toggle. A value change of the toggle steps the
 * counter, fades the images so that the current one shows, then raises the event; the silent
 * setter does the same without the event. With fewer than two images the state does not move.
 */
#include "framework/controls/MultiStateToggleControl.hpp"

#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/widgets/Toggle.hpp"

namespace Nimbrel::UI::Controls {

void MultiStateToggleControl::Awake() {
    ToggleControl::Awake();
    Engine::Ref<MultiStateToggleControl> self(this);
    if (toggle) advanceListener_ = toggle->onValueChanged.AddListener(this, [self](bool isOn) {
        if (self) self->AdvanceState(isOn);
    });
}

void MultiStateToggleControl::OnDestroy() {
    ToggleControl::OnDestroy();
    // Zero in advanceListener_ means no listener is registered, so it is tested before removal and
    // reset after.
    if (toggle && advanceListener_) toggle->onValueChanged.RemoveListener(advanceListener_);
    advanceListener_ = 0;
    OnCurrentStateChanged.RemoveAllListeners();
}

// The on/off value is ignored because a flip in either direction counts as one step. With three
// images the states run 0, 1, 2 and then 0 again, as 2 + 1 reaches the count.
void MultiStateToggleControl::AdvanceState(bool /*isOn*/) {
    int n = static_cast<int>(_stateImageList.size());
    if (n < 2) return;
    _currentState = _currentState + 1 >= n ? 0 : _currentState + 1;
    // The state is updated before the fade and the event, so listeners that ask for CurrentState
    // get the new one.
    CrossFadeImages(_crossFadeTimer, false);
    OnCurrentStateChanged.Invoke(this, _currentState);
}

void MultiStateToggleControl::OverrideSetCurrentStateWithoutNotify(int state) {
    int n = static_cast<int>(_stateImageList.size());
    if (state == _currentState || n < 2) return;
    _currentState = state >= 0 && state < n ? state : 0;
    CrossFadeImages(_crossFadeTimer, false);
}

void MultiStateToggleControl::SetToggleHeaderText(const std::string& value) {
    if (_toggleText) _toggleText->SetText(value);
}

void MultiStateToggleControl::CrossFadeImages(float duration, bool ignoreTimeScale) {
    for (std::size_t i = 0; i < _stateImageList.size(); ++i)
        if (Engine::Image* stateImage = _stateImageList[i].Get())
            stateImage->CrossFadeAlpha(static_cast<int>(i) == _currentState ? 1.f : 0.f, duration, ignoreTimeScale);
}

void MultiStateToggleControl::OnAppearanceChangedEventHandler(const Appearance& appearance) {
    ToggleControl::OnAppearanceChangedEventHandler(appearance);
    for (const auto& stateImage : _stateImageList)
        if (stateImage) stateImage->SetColor(appearance.GradientColor1);
    // A zero duration puts the images at the alphas of the current state at once, without a
    // visible fade on a recolour.
    CrossFadeImages(0, true);
}

}  // namespace Nimbrel::UI::Controls
