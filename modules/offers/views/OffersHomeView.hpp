#pragma once
// The offers module's home view: the module's banner carousel and up to six kind buttons (top
// offers, shopping centres, stores, online stores, coupons, season). Which buttons show comes
// from the start-up record at every opening; each opens the offer list for its kind. The
// offers introduction tutorial points at the first four.
#include "engine/core/Ref.hpp"
#include "engine/core/Routine.hpp"
#include "framework/views/View.hpp"
#include "shell/onboarding/OnboardingTutorialTargets.hpp"

namespace Engine {
class Image;
class SceneObject;
}  // namespace Engine
namespace Nimbrel::UI::Controls {
class ButtonControl;
}
namespace Orvalis::UI::Controls {
class PromotionControl;
}

namespace Orvalis::UI::Views::Offers {

class OffersHomeView : public Nimbrel::UI::Views::View, public PermissionOnboarding::IOffersHomeTutorialTargets {
public:
    // Seconds between opening the top-offers list from outside and switching its radius off.
    static constexpr float OVERRIDE_RESET_DELAY = 0.25f;

    // Set on the screen resource.
    Engine::Ref<Controls::PromotionControl> promotionControl;  // optional
    Engine::Ref<Nimbrel::UI::Controls::ButtonControl> topOffersButton;
    Engine::Ref<Nimbrel::UI::Controls::ButtonControl> shoppingCentersButton;
    Engine::Ref<Nimbrel::UI::Controls::ButtonControl> storesButton;
    Engine::Ref<Nimbrel::UI::Controls::ButtonControl> onlineStoresButton;
    Engine::Ref<Nimbrel::UI::Controls::ButtonControl> couponsButton;
    Engine::Ref<Nimbrel::UI::Controls::ButtonControl> seasonButton;
    Engine::Ref<Engine::Image> seasonImage;  // the season's picture on its button

    // The anchors of the offers introduction tutorial.
    Engine::SceneObject* TopOffersButtonGO() const override;
    Engine::SceneObject* ShoppingCentersButtonGO() const override;
    Engine::SceneObject* StoresButtonGO() const override;
    Engine::SceneObject* OnlineStoresButtonGO() const override;

    // The six buttons' handlers: the list gets the button's title and its kind, then shows.
    void OnTopOffersClicked();
    void OnShoppingCentersClicked();
    void OnStoresClicked();
    void OnOnlineStoresClicked();
    void OnCouponsClicked();
    void OnSeasonClicked();

    // What a push message does once the module is open: the top-offers list, whose radius
    // filter is then switched off.
    void OverrideOpenTopOffers();

    // Component
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

protected:
    void OnViewOpened() override;

private:
    enum class Kind { TopOffer, ShoppingCenter, Store, OnlineStore, Coupon, Season };
    // Opens the list for one kind; false when the module has no list.
    bool OpenList(Kind kind);
    void ApplyDisplaySettings();
    void OnSeasonImageReady();
    void StopWaitingForSeasonImage();
    void FillCarousel();
    Engine::Routine WaitForRecord();

    Engine::Ref<Engine::Lifetime> seasonSettings_;  // whose picture the view waits for
    bool carouselFilled_ = false;  // the carousel has the record's banners
    bool started_ = false;
    Engine::RoutineHandle recordWait_;
};

}  // namespace Orvalis::UI::Views::Offers
