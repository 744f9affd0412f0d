#pragma once
// Base of the widgets that take pointer input: the interactable flag (combined with every
// canvas group above), the selection state that follows the pointer, and the colour-tint
// transition that shows that state on a target graphic.
#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Ref.hpp"
#include "engine/ui/input/EventHandlers.hpp"

namespace Engine {

class Graphic;
class Image;
class RectTransform;

class Selectable : public Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public ISelectHandler,
                   public IDeselectHandler {
public:
    enum class Transition { None, ColorTint };
    enum class SelectionState { Normal, Highlighted, Pressed, Disabled };

    // Tints multiplied on the target graphic's colour in each state.
    struct ColorBlock {
        Color normalColor{1, 1, 1, 1};
        Color highlightedColor{0.9608f, 0.9608f, 0.9608f, 1};
        Color pressedColor{0.7843f, 0.7843f, 0.7843f, 1};
        Color disabledColor{0.7843f, 0.7843f, 0.7843f, 0.502f};
        float colorMultiplier = 1;
        float fadeDuration = 0.1f;  // seconds of unscaled time
    };

    bool Interactable() const { return interactable_; }
    void SetInteractable(bool value);
    // The own flag and every canvas group above allow interaction, and the component is active.
    bool IsInteractable() const;

    Transition GetTransition() const { return transition_; }
    void SetTransition(Transition transition);
    const ColorBlock& Colors() const { return colors_; }
    void SetColors(const ColorBlock& colors);
    Graphic* TargetGraphic() const { return targetGraphic_.Get(); }
    void SetTargetGraphic(Graphic* graphic);
    // The target graphic when it is an image.
    Image* GetImage() const;
    RectTransform* GetRectTransform() const;

    SelectionState CurrentSelectionState() const;
    bool IsPressed() const;
    bool IsHighlighted() const;
    // Makes this the event system's selected object.
    void Select();

    // Pointer handlers: overrides call these first.
    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;
    void OnPointerEnter(PointerEventData& eventData) override;
    void OnPointerExit(PointerEventData& eventData) override;
    void OnSelect(BaseEventData& eventData) override;
    void OnDeselect(BaseEventData& eventData) override;

    // Component hooks: overrides call these.
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    // Group changes above are not announced, so the state is looked at every frame.
    void Update() override;

protected:
    virtual void DoStateTransition(SelectionState state, bool instant);
    void EvaluateAndTransition(bool instant);
    bool HasSelection() const { return hasSelection_; }

private:
    bool interactable_ = true;
    Transition transition_ = Transition::ColorTint;
    ColorBlock colors_;
    Ref<Graphic> targetGraphic_;
    bool isPointerInside_ = false;
    bool isPointerDown_ = false;
    bool hasSelection_ = false;
    bool hasShownState_ = false;
    SelectionState shownState_ = SelectionState::Normal;
};

}  // namespace Engine
