/*
 * Binds one list row to a retailer and an offer, and can be bound again to others. Initialize
 * drops the waits of the previous binding, resets the row, then fills it; the text and the
 * pictures may arrive later, so each late answer checks that it still belongs to the row. The
 * click handlers read the current retailer and offer, log an event and open the details window or
 * the web page. StopWaiting ends the picture subscriptions, both before a new binding and on
 * destruction.
 */
#include "modules/offers/controls/OfferControl.hpp"

#include "data/analytics/AnalyticsEvent.hpp"
#include "data/controller/BackendConfig.hpp"
#include "data/models/Offer.hpp"
#include "engine/device/Application.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/widgets/Button.hpp"
#include "framework/controls/ButtonControl.hpp"
#include "framework/controls/TextControl.hpp"
#include "framework/utilities/RichTextProcessor.hpp"
#include "modules/offers/controls/ExpiresSoonIcon.hpp"
#include "modules/offers/favorites/OffersFavoritesManager.hpp"
#include "modules/offers/windows/OfferWindow.hpp"
#include "shell/app/ApplicationController.hpp"
#include "shell/app/WindowsController.hpp"

using Orvalis::UI::Windows::OfferWindow;

namespace {

// Only an absolute http or https address goes to the browser; anything else the backend sends
// (a bare word, another scheme) gets no web button.
bool IsOpenable(const std::optional<std::string>& url) {
    return url && Orvalis::Database::Controller::BackendConfig::IsWebAddress(*url);
}

void SetShown(const Engine::Ref<Engine::SceneObject>& object, bool shown) {
    if (Engine::SceneObject* o = object.Get()) o->SetActive(shown);
}

// Counterpart of the reset in Initialize, which disables the images so that a picture of the
// previous binding does not stay visible.
void ShowSprite(const Engine::Ref<Engine::Image>& image, std::shared_ptr<Engine::Sprite> sprite) {
    if (Engine::Image* i = image.Get()) {
        i->SetSprite(std::move(sprite));
        i->SetEnabled(true);
    }
}

// Takes the retailer by reference, so callers have to settle that there is one before they
// dereference it. The retailer's id comes from the offer, its name and client id from the
// retailer.
Orvalis::EventLogging::AnalyticsEventDetails OfferDetails(const Orvalis::Database::Models::Retailer& retailer,
                                                          const Orvalis::Database::Models::Offer& offer) {
    Orvalis::EventLogging::AnalyticsEventDetails details;
    details.clientId = retailer.ClientId;
    details.retailerId = offer.RetailerId;
    details.retailerName = retailer.Name;
    details.offerId = offer.Id;
    details.offerName = offer.Name;
    return details;
}

}  // namespace

void OfferControl::Awake() {
    Control::Awake();
    // The listeners are added once and look up the bound offer at each click, so a new binding
    // needs no new listeners.
    if (Engine::Button* button = openWindowButton.Get()) button->onClick.AddListener([this] { OnOpenWindowClicked(); });
    if (auto* button = gotoUrlButton.Get()) button->OnClick().AddListener([this] { OnGotoUrlClicked(); });
}

void OfferControl::Initialize(std::shared_ptr<Retailer> newRetailer, std::shared_ptr<Offer> newOffer) {
    // Comes first, while retailer and offer still hold the old records, so that their events can
    // be unsubscribed before those pointers are replaced.
    StopWaiting();
    SetShown(topOfferBackground, false);
    SetShown(topOfferForeground, false);
    SetShown(sponsoredOfferBackground, false);
    SetShown(sponsoredOfferForeground, false);
    if (auto* text = detailsText.Get()) text->SetText("");
    if (Engine::Image* image = groupLogoImage.Get()) image->SetEnabled(false);
    if (Engine::Image* image = brandLogoImage.Get()) image->SetEnabled(false);
    if (auto* button = gotoUrlButton.Get()) button->Object()->SetActive(false);
    retailer = std::move(newRetailer);
    offer = std::move(newOffer);
    // A stripping still under way for the previous binding must not show its text here.
    const int binding = ++binding_;
    // A null offer is allowed: the texts, pictures and buttons reset above then stay blank or
    // hidden.
    if (!offer) return;

    if (detailsText) {
        Engine::Ref<OfferControl> self(this);
        const Offer* shown = offer.get();
        Orvalis::Utility::RichTextProcessor::RemoveSizeTagAsync(OfferWindow::OfferText(*offer))
            .Then([self, binding, shown](const std::string& stripped) {
                OfferControl* row = self.Get();
                // The row may be gone or bound again by now. Going from offer A to B and back to A
                // makes the counter 1, 2, 3, so the first text for A is dropped by its number
                // although the offer pointer matches.
                if (!row || row->binding_ != binding || row->offer.get() != shown) return;
                if (auto* text = row->detailsText.Get()) text->SetText(stripped);
            });
    }
    // The two flags are independent, so an offer can show the top and the sponsored decoration
    // together.
    SetShown(topOfferBackground, offer->IsTopOffer);
    SetShown(topOfferForeground, offer->IsTopOffer);
    SetShown(sponsoredOfferBackground, offer->IsSponsored);
    SetShown(sponsoredOfferForeground, offer->IsSponsored);

    if (Retailer* shown = retailer.get()) {
        if (shown->LogoImage) {
            ShowSprite(groupLogoImage, shown->LogoImage);
        } else {
            shown->DownloadLogoImage();
            // The picture is looked for again because it may be there as soon as the call returns;
            // only otherwise does the row wait for the event.
            if (shown->LogoImage) {
                ShowSprite(groupLogoImage, shown->LogoImage);
            } else {
                logoRetailer_ = shown;
                logoConnection_ = shown->OnLogoImageReady.Subscribe(this, [this] {
                    Retailer* waitedFor = logoRetailer_.Get();
                    // The wait serves one picture: the handler unsubscribes and clears its Ref
                    // before it shows anything.
                    if (waitedFor) waitedFor->OnLogoImageReady.Unsubscribe(logoConnection_);
                    logoRetailer_ = nullptr;
                    // Shown only if the retailer waited for is still the one the row is bound to.
                    if (waitedFor && waitedFor == retailer.get()) ShowSprite(groupLogoImage, waitedFor->LogoImage);
                });
            }
        }
    }
    // Only shopping center offers ask for a brand picture; for others the image stays disabled
    // from the reset.
    if (offer->IsShoppingCenter) {
        offer->DownloadBrandImage();
        if (offer->BrandImage) {
            ShowSprite(brandLogoImage, offer->BrandImage);
        } else {
            brandOffer_ = offer.get();
            brandConnection_ = offer->OnBrandImageReady.Subscribe(this, [this] {
                Offer* waitedFor = brandOffer_.Get();
                if (waitedFor) waitedFor->OnBrandImageReady.Unsubscribe(brandConnection_);
                brandOffer_ = nullptr;
                // If the event comes without a picture, the brand image stays disabled.
                if (waitedFor && waitedFor == offer.get() && waitedFor->BrandImage)
                    ShowSprite(brandLogoImage, waitedFor->BrandImage);
            });
        }
    }
    if (auto* button = gotoUrlButton.Get()) button->Object()->SetActive(IsOpenable(offer->WebPageUrl));
    if (ExpiresSoonIcon* icon = expiresSoonIcon.Get()) {
        // Without a favourites manager, or when the offer has no Retailer of its own, the icon is
        // set up as not favourite.
        auto* favorites = Orvalis::User::OffersFavoritesManager::Instance.Get();
        icon->Init(offer->ExpiresSoon, favorites && offer->Retailer && favorites->Contains(offer->Retailer->Id));
    }

    auto* app = Orvalis::ApplicationManagement::ApplicationController::Instance.Get();
    // Logged once per binding, not per click, under the current module's tag; the click events
    // below use the fixed "offers_module". Without a current module or a retailer nothing is
    // logged.
    if (app && app->CurrentModule() && retailer)
        Orvalis::EventLogging::AnalyticsEvent::Log(app->CurrentModuleTag(), "offer_scroll",
                                                   OfferWindow::AnalyticsValue(retailer.get(), *offer),
                                                   OfferDetails(*retailer, *offer));
}

void OfferControl::OnOpenWindowClicked() {
    if (!offer) return;
    // CanLog guards the dereference of retailer below. Opening the window does not depend on it,
    // so an offer that cannot be logged still opens.
    if (OfferWindow::CanLog(retailer.get(), *offer))
        Orvalis::EventLogging::AnalyticsEvent::Log("offers_module", "offer_window_open",
                                                   OfferWindow::AnalyticsValue(retailer.get(), *offer),
                                                   OfferDetails(*retailer, *offer));
    auto* windows = Orvalis::ApplicationManagement::WindowsController::Instance.Get();
    if (OfferWindow* window = windows ? windows->GetWindow<OfferWindow>() : nullptr) window->Open(retailer, offer, true);
}

void OfferControl::OnGotoUrlClicked() {
    if (!offer) return;
    if (OfferWindow::CanLog(retailer.get(), *offer))
        Orvalis::EventLogging::AnalyticsEvent::Log("offers_module", "offer_window_goto_url",
                                                   OfferWindow::AnalyticsValue(retailer.get(), *offer),
                                                   OfferDetails(*retailer, *offer));
    // The address is tested again at the click, so opening it does not rest on the button having
    // been hidden.
    if (IsOpenable(offer->WebPageUrl)) Engine::Application::OpenURL(*offer->WebPageUrl);
}

// A record that no longer exists yields null from its Ref and needs no unsubscribing. The Refs and
// connections are reset as well, so a second call finds nothing to do.
void OfferControl::StopWaiting() {
    if (Retailer* waited = logoRetailer_.Get()) waited->OnLogoImageReady.Unsubscribe(logoConnection_);
    logoRetailer_ = nullptr;
    logoConnection_ = 0;
    if (Offer* waited = brandOffer_.Get()) waited->OnBrandImageReady.Unsubscribe(brandConnection_);
    brandOffer_ = nullptr;
    brandConnection_ = 0;
}

void OfferControl::OnDestroy() {
    // The picture handlers capture this row as a plain pointer, so they must be unsubscribed
    // before it goes away.
    StopWaiting();
    Control::OnDestroy();
}
