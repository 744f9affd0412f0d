#include "modules/promotions/controls/PromotionControl.hpp"

#include <algorithm>

#include "data/models/SpecialPromotion.hpp"
#include "engine/ui/Image.hpp"

namespace Orvalis::UI::Controls {

void PromotionControl::Initialize(Promotions promotions, int initialSlide) {
    specialPromotions = std::move(promotions);
    int last = std::max(0, static_cast<int>(specialPromotions.size()) - 1);
    currentSlide = std::clamp(initialSlide, 0, last);
    ++initializeCount;
    isInitialized = true;
    ShowFirstBanner();
}

void PromotionControl::ShowFirstBanner() {
    StopWaiting();
    Engine::Image* image = bannerImage.Get();
    if (!image) return;
    Database::Models::SpecialPromotion* first = specialPromotions.empty() ? nullptr : specialPromotions[0].get();
    image->SetSprite(first ? first->BannerImage : nullptr);
    image->SetEnabled(first && first->BannerImage);
    if (!first || first->BannerImage) return;
    waitingFor_ = first;
    bannerConnection_ = first->OnBannerImageReady.Subscribe(this, [this] { ShowFirstBanner(); });
}

void PromotionControl::StopWaiting() {
    if (auto* promotion = waitingFor_.Get()) promotion->OnBannerImageReady.Unsubscribe(bannerConnection_);
    waitingFor_ = nullptr;
    bannerConnection_ = 0;
}

void PromotionControl::OnDestroy() {
    StopWaiting();
    Control::OnDestroy();
}

}  // namespace Orvalis::UI::Controls
