#include "modules/promotions/controls/PromotionControl.hpp"

#include <algorithm>

namespace Orvalis::UI::Controls {

void PromotionControl::Initialize(Promotions promotions, int initialSlide) {
    specialPromotions = std::move(promotions);
    int last = std::max(0, static_cast<int>(specialPromotions.size()) - 1);
    currentSlide = std::clamp(initialSlide, 0, last);
    ++initializeCount;
    isInitialized = true;
}

}  // namespace Orvalis::UI::Controls
