#pragma once
// The loyalty module's home: the banners and the buttons to the user's cards and apps. Each
// opening asks for the camera step of the onboarding.
#include "engine/core/Ref.hpp"
#include "framework/views/View.hpp"

namespace Nimbrel::UI::Controls {
class ButtonControl;
}
namespace Orvalis::UI::Controls {
class PromotionControl;
}

namespace Orvalis::UI::Views::Loyalty {

class LoyaltyHomeView : public Nimbrel::UI::Views::View {
public:
    static constexpr const char* CAMERA_STEP_TAG = "loyalty_module_home_view";

    // Set on the screen resource.
    Engine::Ref<Controls::PromotionControl> promotionControl;
    Engine::Ref<Nimbrel::UI::Controls::ButtonControl> myCardsButton;
    Engine::Ref<Nimbrel::UI::Controls::ButtonControl> myAppsButton;

    // The start-up record's banners into a carousel (also the tabs'); the record is there
    // before the module's views show.
    static void FillBanners(Controls::PromotionControl* carousel);

    // Component
    void Awake() override;
    void Start() override;

protected:
    void OnViewOpened() override;
};

}  // namespace Orvalis::UI::Views::Loyalty
