#pragma once
// The older detail window of a special promotion, built on the animated-image player and the
// text-and-image viewer. It is registered but nothing opens it.
#include <memory>

#include "engine/core/Ref.hpp"
#include "framework/windows/Window.hpp"

namespace Nimbrel::UI::Controls {
class ButtonControl;
}
namespace Orvalis::Database::Models {
class SpecialPromotion;
}
namespace Orvalis {
class GifPlayer;
class TextAndImageViewerControl;
}  // namespace Orvalis

namespace Orvalis::UI::Windows {

class SpecialPromotionWindow : public Nimbrel::UI::Views::Window {
public:
    // Set on the screen resource.
    Engine::Ref<GifPlayer> bannerGifPlayer;
    Engine::Ref<TextAndImageViewerControl> scrollView;
    Engine::Ref<Nimbrel::UI::Controls::ButtonControl> openUrlButton;

    using Window::Open;
    void Open(std::shared_ptr<Database::Models::SpecialPromotion> specialPromotion, bool fade);
    const std::shared_ptr<Database::Models::SpecialPromotion>& Promotion() const { return specialPromotion; }

    // Component
    void OnDestroy() override;

private:
    void OnBannerReady();
    void Detach();

    std::shared_ptr<Database::Models::SpecialPromotion> specialPromotion;
    std::weak_ptr<Database::Models::SpecialPromotion> listeningTo_;
};

}  // namespace Orvalis::UI::Windows
