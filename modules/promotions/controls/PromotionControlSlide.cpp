#include "modules/promotions/controls/PromotionControlSlide.hpp"

#include "data/media/VideoPlayerControl.hpp"
#include "data/models/SpecialPromotion.hpp"
#include "engine/image/Sprite.hpp"
#include "engine/ui/widgets/Button.hpp"
#include "modules/promotions/controls/PromotionControl.hpp"

namespace Orvalis::UI::Controls {

void PromotionControlSlide::Awake() {
    if (auto* button = backgroundButton.Get()) {
        button->onClick.AddListener(this, [this] {
            if (auto* carousel = Object()->GetComponentInParent<PromotionControl>(true))
                carousel->ClickButton(specialPromotion);
        });
    }
}

void PromotionControlSlide::OnDestroy() { Detach(); }

bool PromotionControlSlide::VideoPlayerInitialized() const {
    return (_videoPlayerControl && _videoPlayerControl->Initialized()) || downloadEndedEmpty_;
}

void PromotionControlSlide::Detach() {
    if (auto previous = listeningTo_.lock())
        previous->OnBannerImageReady.Unsubscribe(this, &PromotionControlSlide::OnBannerImageReady);
    listeningTo_.reset();
}

void PromotionControlSlide::Initialize(std::shared_ptr<Database::Models::SpecialPromotion> promotion) {
    Detach();
    downloadEndedEmpty_ = false;
    specialPromotion = std::move(promotion);
    if (!specialPromotion) return;
    VideoPlayerControl* player = _videoPlayerControl.Get();
    const std::string video = specialPromotion->BannerVideoPath.value_or("");
    if (specialPromotion->BannerImage) {
        if (player) player->Initialize(specialPromotion->BannerImage, video);
        return;
    }
    // The record's banner download always ends with a picture (the fallback one at worst), so
    // a slide that has neither a picture nor a video that plays waits for it rather than for
    // ever, which would keep the whole carousel from starting.
    specialPromotion->OnBannerImageReady.Subscribe(this, &PromotionControlSlide::OnBannerImageReady);
    listeningTo_ = specialPromotion;
    if (specialPromotion->BannerImagePath.value_or("").empty() && !video.empty() && player)
        player->Initialize(nullptr, video);
}

void PromotionControlSlide::OnBannerImageReady() {
    Detach();
    VideoPlayerControl* player = _videoPlayerControl.Get();
    if (!player || !specialPromotion) return;
    // A video that already plays keeps playing; the picture only matters to one that does not.
    if (player->Initialized()) return;
    player->Initialize(specialPromotion->BannerImage, specialPromotion->BannerVideoPath.value_or(""));
    // A download that ended with no picture at all (not even the fallback) has nothing more to
    // wait for: the slide stays blank rather than holding the carousel back.
    if (!specialPromotion->BannerImage && !player->RenderTexture()) downloadEndedEmpty_ = true;
}

}  // namespace Orvalis::UI::Controls
