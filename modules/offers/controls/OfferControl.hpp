#pragma once
// One offer row of the retailer's offer list: the offer text, the retailer's logo, the brand
// logo of shopping-centre offers, the top and sponsored marks, the expiring-soon icon, and
// the buttons to the offer window and to the offer's web page.
#include <memory>

#include "engine/core/Event.hpp"
#include "engine/core/Ref.hpp"
#include "framework/controls/Control.hpp"

namespace Engine {
class Button;
class Image;
class SceneObject;
}  // namespace Engine
namespace Nimbrel::UI::Controls {
class ButtonControl;
class TextControl;
}  // namespace Nimbrel::UI::Controls
namespace Orvalis::Database::Models {
class Offer;
class Retailer;
}  // namespace Orvalis::Database::Models
class ExpiresSoonIcon;

class OfferControl : public Nimbrel::UI::Controls::Control {
public:
    using Offer = Orvalis::Database::Models::Offer;
    using Retailer = Orvalis::Database::Models::Retailer;

    // Set on the screen resource.
    Engine::Ref<Nimbrel::UI::Controls::TextControl> detailsText;
    Engine::Ref<Engine::Image> groupLogoImage;
    Engine::Ref<Engine::Image> brandLogoImage;
    Engine::Ref<Engine::Button> openWindowButton;
    Engine::Ref<Nimbrel::UI::Controls::ButtonControl> gotoUrlButton;
    Engine::Ref<Engine::SceneObject> topOfferBackground;
    Engine::Ref<Engine::SceneObject> topOfferForeground;
    Engine::Ref<Engine::SceneObject> sponsoredOfferBackground;
    Engine::Ref<Engine::SceneObject> sponsoredOfferForeground;
    Engine::Ref<ExpiresSoonIcon> expiresSoonIcon;

    void Initialize(std::shared_ptr<Retailer> retailer, std::shared_ptr<Offer> offer);
    void OnOpenWindowClicked();
    void OnGotoUrlClicked();

    const std::shared_ptr<Offer>& GetOffer() const { return offer; }
    const std::shared_ptr<Retailer>& GetRetailer() const { return retailer; }

    // Component
    void Awake() override;
    void OnDestroy() override;

private:
    void StopWaiting();

    std::shared_ptr<Retailer> retailer;
    std::shared_ptr<Offer> offer;
    Engine::Ref<Retailer> logoRetailer_;
    Engine::Connection logoConnection_ = 0;
    Engine::Ref<Offer> brandOffer_;
    Engine::Connection brandConnection_ = 0;
    int binding_ = 0;  // counts the Initialize calls
};
