#pragma once
// Keeps its own rectangle at a width-to-height ratio: one side follows the other, or the
// rectangle fits inside its parent (letterboxed) or covers it (cut off), centred. Camera
// previews and pictures of any shape keep their proportions with it. The rectangle follows
// the parent's size each frame; a ratio of 0 or less leaves it as it is.
#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"
#include "engine/ui/layout/ILayoutController.hpp"

namespace Engine {

class AspectRatioFitter : public Component, public ILayoutSelfController {
public:
    enum class AspectMode { None, WidthControlsHeight, HeightControlsWidth, FitInParent, EnvelopeParent };

    AspectMode Mode() const { return mode_; }
    void SetAspectMode(AspectMode mode);
    // Width divided by height.
    float AspectRatio() const { return aspectRatio_; }
    void SetAspectRatio(float ratio);

    void SetLayoutHorizontal() override { UpdateRect(); }
    void SetLayoutVertical() override { UpdateRect(); }

    void Awake() override;
    void OnEnable() override { UpdateRect(); }
    void Update() override;

private:
    void UpdateRect();

    AspectMode mode_ = AspectMode::None;
    float aspectRatio_ = 1;
    Vector2 lastParentSize_{-1, -1};
};

}  // namespace Engine
