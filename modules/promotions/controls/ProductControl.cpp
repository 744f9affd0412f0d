/*
 * Fills one product tile from a product: logo, picture, name, prices, sale badge and favorite
 * toggle, and opens a detail window on tap. Initialize stores the display style and callback, then
 * hands over to Refresh, which stops work left from the previous product before showing the new
 * one. Pictures that are not loaded yet arrive later through one-shot subscriptions, and texts are
 * written at once or queued for TextCRT, one per frame. Favorite changes come from the tile's
 * toggle or from the opened window, and both end in the stored callback. The current product is
 * shared state, so late handlers check it before drawing.
 */
#include "modules/promotions/controls/ProductControl.hpp"

#include <algorithm>
#include <utility>

#include "data/analytics/AnalyticsEvent.hpp"
#include "data/controller/ILocaleReader.hpp"
#include "data/models/Product.hpp"
#include "data/models/Retailer.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/widgets/Button.hpp"
#include "framework/controls/ToggleControl.hpp"
#include "framework/misc/LoadingIndicator.hpp"
#include "framework/utilities/AmountFormatter.hpp"
#include "modules/promotions/favorites/FavoritesManager.hpp"
#include "modules/promotions/windows/ProductWindow.hpp"
#include "modules/promotions/windows/SponsoredProductWindow.hpp"
#include "shell/app/ApplicationController.hpp"
#include "shell/app/WindowsController.hpp"
#include "shell/localization/LocalizationController.hpp"
#include "shell/windows/MessageWindow.hpp"

namespace Orvalis::UI::Controls {

using Database::Models::LayoutDesignType;
using Database::Models::Retailer;

namespace {

void SetShown(Engine::SceneObject* object, bool shown) {
    if (object) object->SetActive(shown);
}
void SetShown(const Engine::Ref<Engine::SceneObject>& object, bool shown) { SetShown(object.Get(), shown); }
// Switches the component's whole scene object, unlike SetEnabled, which leaves the object active
// and turns off only the component.
template <class C>
void SetShown(const Engine::Ref<C>& component, bool shown) {
    if (C* c = component.Get()) c->Object()->SetActive(shown);
}

void ShowIndicator(const Engine::Ref<Misc::LoadingIndicator>& indicator, bool shown) {
    if (Misc::LoadingIndicator* i = indicator.Get()) i->Show(shown);
}

void ClearImage(const Engine::Ref<Engine::Image>& image) {
    if (Engine::Image* i = image.Get()) {
        i->SetSprite(nullptr);
        i->SetEnabled(false);
    }
}

// Falls back to the plain English word when there is no localization controller.
std::string SponsoredHeader() {
    auto* localization = ApplicationManagement::LocalizationController::Instance.Get();
    return localization ? localization->GetLocalizedString("General", "Sponsored") : "Sponsored";
}

// Without a localization controller the lookup key itself becomes the message text.
std::string ProductInfoText() {
    auto* localization = ApplicationManagement::LocalizationController::Instance.Get();
    return localization ? localization->GetLocalizedString("PromotionsModule", "ProductInfo_RegularPrice")
                        : "ProductInfo_RegularPrice";
}

}  // namespace

void ProductControl::Awake() {
    Control::Awake();
    if (Engine::Button* button = backgroundButton.Get()) button->onClick.AddListener(this, [this] { OnTap(); });
    if (auto* toggle = promoListToggle.Get())
        toggle->OnValueChanged().AddListener(this, [this](bool isOn) { OnFavoriteToggleChanged(isOn); });
    if (Engine::Button* button = infoButton.Get()) {
        button->onClick.AddListener(this, [this] { OnInfoButtonClick(); });
        // Hidden until Refresh finds a product that has a promo price but neither a regular price
        // nor a sale percentage.
        button->Object()->SetActive(false);
    }
}

void ProductControl::OnEnable() {
    Control::OnEnable();
    if (!product) return;
    // The favorite may have changed while the tile was disabled, so it is read again. Setting it
    // without notification keeps OnFavoriteToggleChanged from treating this as a user's choice.
    if (auto* toggle = promoListToggle.Get()) toggle->SetIsOnWithoutNotify(IsFavorite());
}

void ProductControl::OnDestroy() {
    // The picture handlers capture this, so they must be unsubscribed before the tile goes away.
    StopWaitingForPictures();
    Control::OnDestroy();
}

// Entry point for giving the tile a product. A null value empties the tile and hides its
// background button; the earlier style and callback are then left as they were.
void ProductControl::Initialize(std::shared_ptr<Database::Models::Product> value, std::function<void()> callback,
                                DisplayStyle style) {
    if (!value) {
        Refresh(nullptr);
        // Refresh(nullptr) does not touch the indicator, so it is switched off here.
        ShowIndicator(loadingIndicator, false);
        SetShown(backgroundButton, false);
        return;
    }
    // Stays on until ShowLogo runs, or until Refresh finds that the product has no known retailer.
    // It follows the logo, not the product picture.
    ShowIndicator(loadingIndicator, true);
    SetShown(backgroundButton, true);
    const Retailer* retailer = value->Retailer.Get();
    // A product whose retailer the module does not know takes no tap.
    if (Engine::Button* button = backgroundButton.Get())
        button->SetEnabled(retailer && retailer->EnableExtendedDetailsWindow);

    // Must be set before Refresh, because ShowLogo reads it to decide whether the logo is visible.
    displayStyle = style;
    if (style == DisplayStyle::PromoList) {
        if (auto* toggle = promoListToggle.Get()) {
            if (trashSprite) toggle->SetSprite(trashSprite);
            if (Engine::Image* image = toggle->Image(); image && image->Object()->Parent())
                if (auto* behind = image->Object()->Parent()->GetComponent<Engine::Image>()) behind->SetEnabled(false);
        }
    }
    onPromoListStatusChangedCallback = std::move(callback);

    // An id already in shownIds is not logged again, so scrolling the same product back into view
    // adds no second event.
    if (analyticsEnabled && std::find(shownIds.begin(), shownIds.end(), value->Id) == shownIds.end()) {
        shownIds.push_back(value->Id);
        // LogProductEvent reads the product member, so it is assigned before Refresh would do it.
        product = value;
        LogProductEvent("promotions_module", "products_scroll");
    }
    Refresh(std::move(value));
}

void ProductControl::Refresh(std::shared_ptr<Database::Models::Product> newProduct) {
    // Stops the text routine and empties its queue first; otherwise texts of the previous product
    // could still be written over the new ones.
    StopRoutine(std::string(TEXT_ROUTINE));
    _listToApply.clear();
    ClearImage(productImage);
    StopWaitingForPictures();
    product = std::move(newProduct);
    if (!product) {
        Clear();
        return;
    }

    // Retailer logo; none for a retailer the module does not know.
    if (Retailer* retailer = product->Retailer.Get()) {
        if (retailer->LogoImage) {
            ShowLogo(*retailer);
        } else {
            // A reused tile would otherwise show the previous retailer's logo while this one
            // loads.
            ClearImage(retailerLogoImage);
            logoRetailer_ = retailer;
            // One-shot handler: it unsubscribes and resets the waiting state first, then draws
            // only if the tile's current product still belongs to the retailer it waited for.
            logoConnection_ = retailer->OnLogoImageReady.Subscribe(this, [this] {
                Retailer* waited = logoRetailer_.Get();
                if (waited) waited->OnLogoImageReady.Unsubscribe(logoConnection_);
                logoRetailer_ = nullptr;
                logoConnection_ = 0;
                if (waited && product && product->Retailer.Get() == waited) ShowLogo(*waited);
            });
        }
    } else {
        ClearImage(retailerLogoImage);
        ShowIndicator(loadingIndicator, false);
    }

    // Name.
    if (product->IsSponsored) {
        SetText(productNameText, "");
        SetText(sponsoredProductNameHeaderText, SponsoredHeader());
        SetText(sponsoredProductNameText, "<b>" + product->Name + "</b>");
    } else {
        SetText(sponsoredProductNameHeaderText, "");
        SetText(sponsoredProductNameText, "");
        SetText(productNameText, "<b>" + product->Name + "</b> " + product->Description.value_or(""));
    }

    // Picture.
    if (product->Image) {
        if (Engine::Image* image = productImage.Get()) {
            image->SetSprite(product->Image);
            image->SetEnabled(true);
        }
    } else {
        // Remembers which product is awaited, so that the handler can tell whether the tile has
        // moved on to another one.
        imageProduct_ = product.get();
        imageConnection_ = product->OnImageReady.Subscribe(this, [this] {
            Database::Models::Product* waited = imageProduct_.Get();
            if (waited) waited->OnImageReady.Unsubscribe(imageConnection_);
            imageProduct_ = nullptr;
            imageConnection_ = 0;
            if (!waited || product.get() != waited) return;
            if (Engine::Image* image = productImage.Get()) {
                image->SetSprite(waited->Image);
                image->SetEnabled(true);
            }
        });
    }

    if (auto* toggle = promoListToggle.Get()) {
        toggle->SetIsOnWithoutNotify(IsFavorite());
        // Brings back a toggle hidden by Clear or by a favorite change in the promo list.
        toggle->Object()->SetActive(true);
    }

    std::string regular;
    bool hasRegular = product->TryGetRegularPriceText(regular);
    // Visibility changes immediately, while the text may still wait in the queue.
    SetShown(regularPriceText, hasRegular);
    if (hasRegular) SetText(regularPriceText, regular + "€");

    std::string euros, cents;
    bool hasPromo = product->TryGetPromoPriceTextAsEurosAndCents(euros, cents);
    SetShown(currentPriceEuroText, hasPromo);
    SetShown(currentPriceCentText, hasPromo);
    SetShown(currentPriceEuroTextComma, hasPromo);
    // The price is split over three fields: euros "1" and cents "99" put 1 in the first, the
    // separator in the second, and 99 followed by CENTS_SUFFIX in the third.
    if (hasPromo) {
        SetText(currentPriceEuroText, euros);
        SetText(currentPriceCentText, cents + CENTS_SUFFIX);
        // The separator between euros and cents follows the app language, as every price does.
        SetText(currentPriceEuroTextComma, std::string(1, Utility::AmountFormatter::DecimalCharacterFor(
                                                              Database::Controller::ILocaleReader::EnglishNow())));
    }

    std::string sale;
    bool hasSale = product->TryGetSalePercentageText(sale);
    if (hasSale) {
        std::string badge = SALE_PERCENT_PREFIX + sale + SALE_PERCENT_SUFFIX;
        SetText(salePercentageText, badge);
        SetText(salePercentageBigText, badge);
    }
    // At most one of these three shows. Sale with promo price gives the small badge, sale alone
    // the big badge, and promo price alone the info button; promo with regular price but no sale
    // gives none.
    SetShown(salePercentageObject, hasSale && hasPromo);
    SetShown(salePercentageBigObject, hasSale && !hasPromo);
    SetShown(infoButton, hasPromo && !hasRegular && !hasSale);

    // The queue is empty here when texts are applied immediately. A tile that is not active and
    // enabled gets its queued texts in one go instead of through a routine.
    if (!_listToApply.empty()) {
        if (IsActiveAndEnabled())
            StartRoutine(TextCRT(), TEXT_ROUTINE);
        else
            for (const TextData& data : std::exchange(_listToApply, {})) ApplyText(data);
    }
}

// Writes through ApplyText rather than SetText, so an emptied tile changes at once and nothing is
// queued.
void ProductControl::Clear() {
    StopWaitingForPictures();
    product = nullptr;
    ClearImage(retailerLogoImage);
    ClearImage(productImage);
    ApplyText(TextData(productNameText, ""));
    // ApplyText has just hidden the emptied name; this makes its object active again.
    SetShown(productNameText, true);
    ApplyText(TextData(sponsoredProductNameText, ""));
    ApplyText(TextData(sponsoredProductNameHeaderText, ""));
    SetShown(sponsoredProductNameText, false);
    if (auto* toggle = promoListToggle.Get()) {
        toggle->SetIsOnWithoutNotify(false);
        toggle->Object()->SetActive(false);
    }
    SetShown(regularPriceText, false);
    for (const auto* field : {&currentPriceEuroText, &currentPriceCentText, &salePercentageText, &salePercentageBigText})
        ApplyText(TextData(*field, ""));
    SetShown(salePercentageObject, false);
    SetShown(salePercentageBigObject, false);
    SetShown(infoButton, false);
}

// In the promo list the sprite is set but the image stays disabled. Either way the loading
// indicator ends here.
void ProductControl::ShowLogo(const Retailer& retailer) {
    if (Engine::Image* image = retailerLogoImage.Get()) {
        image->SetSprite(retailer.LogoImage);
        image->SetEnabled(displayStyle != DisplayStyle::PromoList);
    }
    ShowIndicator(loadingIndicator, false);
}

// May be called repeatedly: after the first call both references are null, so the next one
// unsubscribes nothing.
void ProductControl::StopWaitingForPictures() {
    if (Database::Models::Product* waited = imageProduct_.Get()) waited->OnImageReady.Unsubscribe(imageConnection_);
    if (Retailer* waited = logoRetailer_.Get()) waited->OnLogoImageReady.Unsubscribe(logoConnection_);
    imageProduct_ = nullptr;
    logoRetailer_ = nullptr;
    imageConnection_ = 0;
    logoConnection_ = 0;
}

void ProductControl::SetText(const Engine::Ref<Engine::Text>& field, std::string text) {
    if (_applyTextChangesImmediately)
        ApplyText(TextData(field, std::move(text)));
    else
        _listToApply.emplace_back(field, std::move(text));
}

void ProductControl::ApplyText(const TextData& data) {
    Engine::Text* text = data.TextComponent.Get();
    // Fields not set on the screen are skipped.
    if (!text) return;
    text->SetText(data.Text);
    // A name shows exactly when it has a text; the other of the two names is emptied with it.
    if (data.TextComponent == productNameText || data.TextComponent == sponsoredProductNameText)
        text->Object()->SetActive(!data.Text.empty());
}

// Applies the first text without waiting and each further one a frame later, so nine queued texts
// finish eight frames after the first. This spreads the cost of text changes when many tiles are
// filled together.
Engine::Routine ProductControl::TextCRT() {
    for (std::size_t i = 0; i < _listToApply.size(); ++i) {
        if (i > 0) co_await Engine::NextFrame();
        ApplyText(_listToApply[i]);
    }
    _listToApply.clear();
}

bool ProductControl::IsFavorite() const {
    auto* favorites = User::FavoritesManager::Instance.Get();
    // Favorites are looked up by Handle, not by the Id used for analytics. Without a product or a
    // manager the answer is false.
    return product && favorites && favorites->Contains(product->Handle);
}

void ProductControl::LogProductEvent(const std::string& moduleName, const std::string& eventName) const {
    if (!product) return;
    const Retailer* retailer = product->Retailer.Get();
    // With an unknown retailer the name is empty and clientId keeps its default, while retailerId
    // still comes from the product. The label then reads "[] [Milk]" instead of "[Shop] [Milk]".
    std::string retailerName = retailer ? retailer->Name : "";
    EventLogging::AnalyticsEventDetails details;
    if (retailer) details.clientId = retailer->ClientId;
    details.retailerId = product->RetailerId;
    details.retailerName = retailerName;
    details.productId = product->Id;
    details.productName = product->Name;
    EventLogging::AnalyticsEvent::Log(moduleName, eventName, "[" + retailerName + "] [" + product->Name + "]", details);
}

void ProductControl::OnTap() {
    if (!product) return;
    const Retailer* retailer = product->Retailer.Get();
    // Repeats the condition Initialize used for the button, because Refresh called alone changes
    // the product without updating the button.
    if (!retailer || !retailer->EnableExtendedDetailsWindow) return;
    // A blank parameterName suppresses only the event; the window still opens.
    if (analyticsEnabled && parameterName.find_first_not_of(" \t\r\n") != std::string::npos)
        LogProductEvent("promotions_module", parameterName);
    auto* windows = ApplicationManagement::WindowsController::Instance.Get();
    if (!windows) return;
    // The window's callback goes through a Ref tested at call time, not a bare this, in case the
    // tile is gone by then.
    Engine::Ref<ProductControl> self(this);
    auto onFavorite = [self] {
        if (ProductControl* tile = self.Get()) tile->OnWindowFavoriteStatusChanged();
    };
    // The window depends on the layout type, not on IsSponsored, which affects only how the tile
    // shows the name.
    if (product->LayoutDesignType == LayoutDesignType::Special) {
        if (auto* window = windows->GetWindow<Windows::SponsoredProductWindow>())
            window->Open(product, onFavorite, displayStyle);
    } else if (auto* window = windows->GetWindow<Windows::ProductWindow>()) {
        window->Open(product, onFavorite, displayStyle);
    }
}

void ProductControl::OnFavoriteToggleChanged(bool isOn) {
    if (!product) return;
    auto* favorites = User::FavoritesManager::Instance.Get();
    // The event and the callback follow only if the manager reports a change; with no manager,
    // changed is false.
    bool changed = favorites && (isOn ? favorites->AddToFavorite(product->Handle)
                                      : favorites->RemoveFromFavorite(product->Handle));
    if (changed) {
        auto* app = ApplicationManagement::ApplicationController::Instance.Get();
        // Logs under the module the user is currently in, unlike the scroll and tap events, which
        // use a fixed module name.
        LogProductEvent(app ? app->CurrentModuleTag() : "root", isOn ? "product_favorited" : "product_unfavorited");
        if (onPromoListStatusChangedCallback) onPromoListStatusChangedCallback();
    }
    // Hides only the toggle, even if nothing changed; the next Refresh with a product shows it
    // again.
    if (displayStyle == DisplayStyle::PromoList) SetShown(promoListToggle, false);
}

// Reached when the detail window reports a favorite change. It only mirrors the stored state and
// informs the owner, without writing favorites or logging an event.
void ProductControl::OnWindowFavoriteStatusChanged() {
    if (!product) return;
    if (auto* toggle = promoListToggle.Get()) toggle->SetIsOnWithoutNotify(IsFavorite());
    if (onPromoListStatusChangedCallback) onPromoListStatusChangedCallback();
    if (displayStyle == DisplayStyle::PromoList) SetShown(promoListToggle, false);
}

void ProductControl::OnInfoButtonClick() {
    auto* windows = ApplicationManagement::WindowsController::Instance.Get();
    auto* message = windows ? windows->GetWindow<Windows::MessageWindow>() : nullptr;
    if (message)
        message->Open(ProductInfoText(), Windows::MessageType::Info,
                      Windows::MessageIconPosition::TitleBar, true);
}

}  // namespace Orvalis::UI::Controls
