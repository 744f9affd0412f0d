/*
 * Switches a fitter between covering its parent at the sprite's aspect and being off, depending on
 * whether the sprite has a usable area.
 */
#include "framework/utilities/ProfilePictureFit.hpp"

#include "engine/image/Sprite.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/layout/AspectRatioFitter.hpp"

namespace Orvalis::Utility {

void ProfilePictureFit::Apply(Engine::AspectRatioFitter* fitter, const Engine::Sprite* sprite) {
    if (!fitter) return;
    const Engine::Rect area = sprite ? sprite->GetRect() : Engine::Rect{};
    // Both sides must be positive: this also keeps a zero height out of the division.
    if (area.width > 0 && area.height > 0) {
        fitter->SetAspectRatio(area.width / area.height);
        fitter->SetAspectMode(Engine::AspectRatioFitter::AspectMode::EnvelopeParent);
        return;
    }
    // The fitter is off before the rectangle below is stretched over its whole parent.
    fitter->SetAspectMode(Engine::AspectRatioFitter::AspectMode::None);
    fitter->SetAspectRatio(1);
    if (Engine::RectTransform* rect = Engine::RectTransform::Of(fitter->Object())) {
        rect->SetAnchors({0, 0}, {1, 1});
        rect->SetOffsetMin({0, 0});
        rect->SetOffsetMax({0, 0});
        rect->SetAnchoredPosition({0, 0});
    }
}

}  // namespace Orvalis::Utility
