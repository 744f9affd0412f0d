#pragma once
// Settings asset with the one number a view's fade needs; many views share one.
#include "engine/core/Resources.hpp"

namespace Nimbrel::UI::Views {

class ViewAnimationDataSO : public Engine::Asset {
public:
    ViewAnimationDataSO() = default;
    explicit ViewAnimationDataSO(float duration) : fadeDuration(duration) {}

    float fadeDuration = 0.5f;  // seconds

    float FadeDuration() const { return fadeDuration; }
};

}  // namespace Nimbrel::UI::Views
