#pragma once
// Sizes its own rectangle to the minimum or preferred size of its layout (a text, a group),
// on each axis separately.
#include "engine/core/Component.hpp"
#include "engine/ui/layout/ILayoutController.hpp"

namespace Engine {

class ContentSizeFitter : public Component, public ILayoutSelfController {
public:
    enum class FitMode { Unconstrained, MinSize, PreferredSize };

    FitMode HorizontalFit() const { return horizontalFit_; }
    void SetHorizontalFit(FitMode mode);
    FitMode VerticalFit() const { return verticalFit_; }
    void SetVerticalFit(FitMode mode);

    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void HandleSelfFittingAlongAxis(int axis);
    void SetDirty();

    FitMode horizontalFit_ = FitMode::Unconstrained;
    FitMode verticalFit_ = FitMode::Unconstrained;
};

}  // namespace Engine
