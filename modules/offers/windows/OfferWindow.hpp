#pragma once
// The detail window of one offer: its text with the availability and headline, the
// retailer's logo, the brand logo of shopping-centre offers, the top-offer marks, the
// expiring-soon icon and the button to the offer's web page.
#include <memory>
#include <string>

#include "engine/core/Event.hpp"
#include "engine/core/Ref.hpp"
#include "framework/windows/Window.hpp"

namespace Engine {
class Image;
class SceneObject;
class Sprite;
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
class VideoPlayerControl;

namespace Orvalis::UI::Windows {

class OfferWindow : public Nimbrel::UI::Views::Window {
public:
    using Offer = Database::Models::Offer;
    using Retailer = Database::Models::Retailer;

    // Set on the screen resource.
    Engine::Ref<Nimbrel::UI::Controls::TextControl> detailsText;
    Engine::Ref<Engine::Image> groupLogoImage;
    Engine::Ref<Engine::Image> brandLogoImage;
    Engine::Ref<Nimbrel::UI::Controls::ButtonControl> gotoUrlButton;
    Engine::Ref<Engine::SceneObject> topOfferBackground;
    Engine::Ref<Engine::SceneObject> topOfferForeground;
    Engine::Ref<ExpiresSoonIcon> expiresSoonIcon;
    Engine::Ref<VideoPlayerControl> _aboveTextVideoPlayerControl;  // the media above the text
    Engine::Ref<VideoPlayerControl> _belowTextVideoPlayerControl;  // and below it

    // The text the offer row and this window show: the name in bold, the availability, then
    // the trimmed headline in red (when there is one) and the description.
    static std::string OfferText(const Offer& offer);
    // "[retailer] [offer] [headline]", the analytics value of an offer.
    static std::string AnalyticsValue(const Retailer* retailer, const Offer& offer);
    // Whether the retailer exists and both names are non-empty: only then offer events are logged.
    static bool CanLog(const Retailer* retailer, const Offer& offer);
    // Whether the offer's web address is one the browser may open: absolute http or https.
    static bool HasWebPage(const Offer& offer);

    void Open(std::shared_ptr<Retailer> retailer, std::shared_ptr<Offer> offer, bool fade);
    using Window::Open;

    const std::shared_ptr<Offer>& GetOffer() const { return offer; }
    const std::shared_ptr<Retailer>& GetRetailer() const { return retailer; }
    void OnGotoUrlClicked();

    // Component
    void Awake() override;
    void OnDestroy() override;

private:
    void StopWaiting();
    void ResetMedia();
    void ShowMedia();
    void OnImageReady(std::shared_ptr<Engine::Sprite> image);

    std::shared_ptr<Offer> offer;
    std::shared_ptr<Retailer> retailer;
    Engine::Ref<Retailer> logoRetailer_;
    Engine::Connection logoConnection_ = 0;
    Engine::Ref<Offer> brandOffer_;
    Engine::Connection brandConnection_ = 0;
    Engine::Ref<Offer> imageOffer_;  // whose picture the window waits for
    Engine::Connection imageConnection_ = 0;
};

}  // namespace Orvalis::UI::Windows
