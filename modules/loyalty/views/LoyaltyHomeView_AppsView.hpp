#pragma once
// The apps tab: the user's app grid and the catalogue of all apps as its two sub-views, and
// the banners.
#include "engine/core/Ref.hpp"
#include "framework/views/View.hpp"

namespace Orvalis::UI::Controls {
class PromotionControl;
}

namespace Orvalis::UI::Views::Loyalty {

class LoyaltyHomeView_AppsView : public Nimbrel::UI::Views::View {
public:
    // Set on the screen resource.
    Engine::Ref<Controls::PromotionControl> promotionControl;

    // Also takes back the header buttons its sub-views lent the module header.
    void Close(bool fade) override;
    using View::Open;

    // Component
    void Start() override;
};

}  // namespace Orvalis::UI::Views::Loyalty
