/*
 * Shows one offer in a window that is reused from offer to offer. Open first ends the waits and
 * hides what the previous offer left, then fills in the text, logos, media, link button and expiry
 * icon. A picture that is not there yet is subscribed to on the retailer or offer that will have
 * it, and the window remembers that source so that it can unsubscribe and can tell whether the
 * source is still the one shown. The link button logs the click, where the names allow it, and
 * opens the offer's page.
 */
#include "modules/offers/windows/OfferWindow.hpp"

#include "data/analytics/AnalyticsEvent.hpp"
#include "data/controller/BackendConfig.hpp"
#include "data/media/VideoPlayerControl.hpp"
#include "data/models/Offer.hpp"
#include "engine/device/Application.hpp"
#include "engine/ui/Image.hpp"
#include "framework/controls/ButtonControl.hpp"
#include "framework/controls/TextControl.hpp"
#include "modules/offers/controls/ExpiresSoonIcon.hpp"
#include "modules/offers/favorites/OffersFavoritesManager.hpp"

namespace Orvalis::UI::Windows {

namespace {

bool IsBlank(const std::string& text) { return text.find_first_not_of(" \t\r\n") == std::string::npos; }

std::string Trimmed(const std::string& text) {
    auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return "";
    auto last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

void SetShown(const Engine::Ref<Engine::SceneObject>& object, bool shown) {
    if (Engine::SceneObject* o = object.Get()) o->SetActive(shown);
}

void ShowSprite(const Engine::Ref<Engine::Image>& image, std::shared_ptr<Engine::Sprite> sprite) {
    if (Engine::Image* i = image.Get()) {
        i->SetSprite(std::move(sprite));
        i->SetEnabled(true);
    }
}

// Favorites are kept by retailer, so an offer counts as one through its own retailer's id; without
// a retailer or a manager it does not.
bool IsFavorite(const Database::Models::Offer& offer) {
    auto* favorites = User::OffersFavoritesManager::Instance.Get();
    return favorites && offer.Retailer && favorites->Contains(offer.Retailer->Id);
}

}  // namespace

std::string OfferWindow::OfferText(const Offer& offer) {
    // The header is optional and is trimmed, so "  Sale " shows as "Sale"; a blank one is left out
    // together with its line break, and the description follows the dates directly.
    std::string text = "<b>" + offer.Name + "</b>\n" + offer.GetAvailabilityDateAsString() + "\n\n";
    if (offer.DescriptionHeader && !IsBlank(*offer.DescriptionHeader))
        text += "<b><color=#CC3024>" + Trimmed(*offer.DescriptionHeader) + "</color></b>\n";
    return text + offer.Description.value_or("");
}

std::string OfferWindow::AnalyticsValue(const Retailer* retailer, const Offer& offer) {
    // Missing parts keep their brackets, so the value has three fields in every case: retailer
    // "Shop" and offer "Milk" without a header give "[Shop] [Milk] []".
    return "[" + (retailer ? retailer->Name : std::string()) + "] [" + offer.Name + "] [" +
           offer.DescriptionHeader.value_or("") + "]";
}

bool OfferWindow::CanLog(const Retailer* retailer, const Offer& offer) {
    return retailer && !retailer->Name.empty() && !offer.Name.empty();
}

bool OfferWindow::HasWebPage(const Offer& offer) {
    return offer.WebPageUrl && Database::Controller::BackendConfig::IsWebAddress(*offer.WebPageUrl);
}

void OfferWindow::Awake() {
    Window::Awake();
    if (auto* button = gotoUrlButton.Get()) button->OnClick().AddListener([this] { OnGotoUrlClicked(); });
}

void OfferWindow::Open(std::shared_ptr<Retailer> newRetailer, std::shared_ptr<Offer> newOffer, bool fade) {
    Window::Open(fade);
    // Must come before the new subscriptions below, which overwrite the stored connections; an old
    // one could then no longer be unsubscribed.
    StopWaiting();
    // A reused window never keeps the previous offer's picture or video.
    ResetMedia();
    // Everything that depends on the offer is hidden or emptied before the new one is looked at,
    // so a null offer leaves a blank window and a missing logo does not leave the old one
    // standing.
    SetShown(topOfferBackground, false);
    SetShown(topOfferForeground, false);
    if (auto* text = detailsText.Get()) text->SetText("");
    if (Engine::Image* image = groupLogoImage.Get()) image->SetEnabled(false);
    if (Engine::Image* image = brandLogoImage.Get()) image->SetEnabled(false);
    if (auto* button = gotoUrlButton.Get()) button->Object()->SetActive(false);
    offer = std::move(newOffer);
    retailer = std::move(newRetailer);
    if (!offer) return;

    if (auto* text = detailsText.Get()) text->SetText(OfferText(*offer));
    SetShown(topOfferBackground, offer->IsTopOffer);
    SetShown(topOfferForeground, offer->IsTopOffer);

    // The window shows what the tile has downloaded or is downloading; it asks for nothing.
    if (Retailer* shown = retailer.get()) {
        if (shown->LogoImage) {
            ShowSprite(groupLogoImage, shown->LogoImage);
        } else {
            logoRetailer_ = shown;
            logoConnection_ = shown->OnLogoImageReady.Subscribe(this, [this] {
                Retailer* waitedFor = logoRetailer_.Get();
                StopWaiting();
                if (waitedFor && waitedFor == retailer.get()) ShowSprite(groupLogoImage, waitedFor->LogoImage);
            });
        }
    }
    if (offer->IsShoppingCenter) {
        // Unlike the other pictures, the brand picture is asked for here. It is tested only after
        // the request, so one that is there by then shows at once and needs no subscription.
        offer->DownloadBrandImage();
        if (offer->BrandImage) {
            ShowSprite(brandLogoImage, offer->BrandImage);
        } else {
            brandOffer_ = offer.get();
            brandConnection_ = offer->OnBrandImageReady.Subscribe(this, [this] {
                Offer* waitedFor = brandOffer_.Get();
                // The wait ends with the first report, even one that brings no picture. The
                // picture is shown only if the offer waited for is still the window's offer.
                if (waitedFor) waitedFor->OnBrandImageReady.Unsubscribe(brandConnection_);
                brandOffer_ = nullptr;
                if (waitedFor && waitedFor == offer.get() && waitedFor->BrandImage)
                    ShowSprite(brandLogoImage, waitedFor->BrandImage);
            });
        }
    }
    // The window does not ask for the picture: the group tile has started every offer's
    // download. A video shows at once over whatever picture there is.
    const bool hasImage = offer->ImagePath && !offer->ImagePath->empty();
    const bool hasVideo = offer->VideoPath && !offer->VideoPath->empty();
    if (hasImage || hasVideo) {
        // Only an offer with a picture path, no picture yet and no video waits. With a video the
        // player takes the picture as it stands, possibly none, and a later one is not waited for.
        if (offer->Image || hasVideo) {
            ShowMedia();
        } else {
            imageOffer_ = offer.get();
            imageConnection_ = offer->OnImageReady.Subscribe(this, [this](std::shared_ptr<Engine::Sprite> image) { OnImageReady(std::move(image)); });
        }
    }
    if (auto* button = gotoUrlButton.Get()) button->Object()->SetActive(HasWebPage(*offer));
    if (ExpiresSoonIcon* icon = expiresSoonIcon.Get()) icon->Init(offer->ExpiresSoon, IsFavorite(*offer));
}

void OfferWindow::OnImageReady(std::shared_ptr<Engine::Sprite>) {
    // The sprite passed in is not used, as ShowMedia reads the picture from the offer. The source
    // is taken out before the fields are cleared, because the comparison below still needs it.
    Offer* waitedFor = imageOffer_.Get();
    if (waitedFor) waitedFor->OnImageReady.Unsubscribe(imageConnection_);
    imageOffer_ = nullptr;
    imageConnection_ = 0;
    if (waitedFor && waitedFor == offer.get()) ShowMedia();
}

void OfferWindow::ResetMedia() {
    // Both players are reset, since the previous offer may have used either one or both.
    for (VideoPlayerControl* player : {_aboveTextVideoPlayerControl.Get(), _belowTextVideoPlayerControl.Get()}) {
        if (!player) continue;
        player->ResetVideoPlayer();
        player->Object()->SetActive(false);
    }
}

void OfferWindow::ShowMedia() {
    if (!offer) return;
    const std::string video = offer->VideoPath.value_or("");
    auto show = [this, &video](const Engine::Ref<VideoPlayerControl>& control) {
        if (VideoPlayerControl* player = control.Get()) {
            player->Object()->SetActive(true);
            player->Initialize(offer->Image, video);
        }
    };
    // TopAndBottom gives both players the same picture and video. A position other than these
    // three shows neither player.
    switch (offer->ImagePosition) {
        case ImagePosition::Top: show(_aboveTextVideoPlayerControl); break;
        case ImagePosition::Bottom: show(_belowTextVideoPlayerControl); break;
        case ImagePosition::TopAndBottom:
            show(_aboveTextVideoPlayerControl);
            show(_belowTextVideoPlayerControl);
            break;
        default: break;
    }
}

void OfferWindow::OnGotoUrlClicked() {
    if (!offer) return;
    // CanLog is false for a null retailer, which is what allows the details below to read it. A
    // missing name prevents only the logging; the page still opens.
    if (CanLog(retailer.get(), *offer)) {
        EventLogging::AnalyticsEventDetails details;
        details.clientId = retailer->ClientId;
        details.retailerId = retailer->Id;
        details.retailerName = retailer->Name;
        details.offerId = offer->Id;
        details.offerName = offer->Name;
        EventLogging::AnalyticsEvent::Log("offers_module", "offer_window_goto_url", AnalyticsValue(retailer.get(), *offer),
                                          details);
    }
    // The same test that shows the button also guards the optional address before it is read.
    if (HasWebPage(*offer)) Engine::Application::OpenURL(*offer->WebPageUrl);
}

void OfferWindow::StopWaiting() {
    // A source that no longer exists is passed over. Clearing the Refs and connections makes a
    // second call do nothing, so Open and OnDestroy can both call this whether or not a wait is
    // running.
    if (Retailer* waited = logoRetailer_.Get()) waited->OnLogoImageReady.Unsubscribe(logoConnection_);
    logoRetailer_ = nullptr;
    logoConnection_ = 0;
    if (Offer* waited = brandOffer_.Get()) waited->OnBrandImageReady.Unsubscribe(brandConnection_);
    brandOffer_ = nullptr;
    brandConnection_ = 0;
    if (Offer* waited = imageOffer_.Get()) waited->OnImageReady.Unsubscribe(imageConnection_);
    imageOffer_ = nullptr;
    imageConnection_ = 0;
}

void OfferWindow::OnDestroy() {
    // The callbacks capture this window, while the offers and retailers they hang on are shared
    // and can outlive it; a report after the window is gone must not reach them.
    StopWaiting();
    Window::OnDestroy();
}

}  // namespace Orvalis::UI::Windows
