#pragma once
// An on/off switch: a click flips it, its check graphic fades in while on, and onValueChanged
// is raised only when the state really changes. In a group, at most one toggle is on.
#include "engine/core/Event.hpp"
#include "engine/core/Ref.hpp"
#include "engine/ui/widgets/Selectable.hpp"

namespace Engine {

class ToggleGroup;

class Toggle : public Selectable, public IPointerClickHandler {
public:
    enum class ToggleTransition { None, Fade };
    static constexpr float FADE_DURATION = 0.1f;  // seconds of unscaled time

    UIEvent<bool> onValueChanged;

    bool IsOn() const { return isOn_; }
    void SetIsOn(bool value) { Set(value, true); }
    void SetIsOnWithoutNotify(bool value) { Set(value, false); }

    // The check mark shown while on.
    Graphic* GetGraphic() const { return graphic_.Get(); }
    void SetGraphic(Graphic* graphic);
    ToggleTransition GetToggleTransition() const { return toggleTransition_; }
    void SetToggleTransition(ToggleTransition transition) { toggleTransition_ = transition; }

    ToggleGroup* Group() const { return group_.Get(); }
    void SetGroup(ToggleGroup* group);

    void OnPointerClick(PointerEventData& eventData) override;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void Set(bool value, bool sendCallback);
    void PlayEffect(bool instant);
    void JoinGroup(ToggleGroup* group);
    void LeaveGroup();

    bool isOn_ = false;
    Ref<Graphic> graphic_;
    ToggleTransition toggleTransition_ = ToggleTransition::Fade;
    Ref<ToggleGroup> group_;
};

}  // namespace Engine
