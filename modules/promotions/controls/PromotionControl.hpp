#pragma once
// The special-promotion banner carousel that every module shows. So far it keeps the
// promotions it was set up with and its set-up flag, which is what list rows rely on, and
// shows the first banner's picture; slides, dots, the timer and dragging come with the banner
// carousel's own work.
#include <memory>
#include <vector>

#include "engine/core/Event.hpp"
#include "engine/core/Ref.hpp"
#include "framework/controls/Control.hpp"

namespace Engine {
class Image;
}

namespace Orvalis::Database::Models {
class SpecialPromotion;
}

namespace Orvalis::UI::Controls {

class PromotionControl : public Nimbrel::UI::Controls::Control {
public:
    using Promotions = std::vector<std::shared_ptr<Database::Models::SpecialPromotion>>;

    // Set on the screen resource; may be absent.
    Engine::Ref<Engine::Image> bannerImage;

    // False until the first set-up; never reset.
    bool IsInitialized() const { return isInitialized; }
    // Rebuilds the carousel for the given promotions, starting at `initialSlide`.
    void Initialize(Promotions specialPromotions, int initialSlide);

    const Promotions& SpecialPromotions() const { return specialPromotions; }
    int CurrentSlide() const { return currentSlide; }
    int InitializeCount() const { return initializeCount; }

    // Component
    void OnDestroy() override;

private:
    void ShowFirstBanner();
    void StopWaiting();

    Engine::Ref<Database::Models::SpecialPromotion> waitingFor_;
    Engine::Connection bannerConnection_ = 0;
    Promotions specialPromotions;
    int currentSlide = 0;
    bool isInitialized = false;
    int initializeCount = 0;
};

}  // namespace Orvalis::UI::Controls
