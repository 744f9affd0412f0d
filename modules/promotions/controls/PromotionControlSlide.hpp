#pragma once
// One slide of the banner carousel: the promotion's banner image, or its video over the image,
// and a slide-wide button that opens the promotion.
#include <memory>

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"

namespace Engine {
class Button;
}
namespace Orvalis::Database::Models {
class SpecialPromotion;
}
class VideoPlayerControl;

namespace Orvalis::UI::Controls {

class PromotionControlSlide : public Engine::Component {
public:
    // Set on the screen object.
    Engine::Ref<Engine::Button> backgroundButton;
    Engine::Ref<VideoPlayerControl> _videoPlayerControl;

    const std::shared_ptr<Database::Models::SpecialPromotion>& SpecialPromotion() const { return specialPromotion; }
    // True once the image shows with no video to prepare, or once the video plays.
    bool VideoPlayerInitialized() const;

    void Initialize(std::shared_ptr<Database::Models::SpecialPromotion> promotion);

    // Component
    void Awake() override;
    void OnDestroy() override;

private:
    void OnBannerImageReady();
    void Detach();

    std::shared_ptr<Database::Models::SpecialPromotion> specialPromotion;
    std::weak_ptr<Database::Models::SpecialPromotion> listeningTo_;
    bool downloadEndedEmpty_ = false;
};

}  // namespace Orvalis::UI::Controls
