/*
 * Fills and drives one product window. Open stores the style and callback, opens the base window,
 * takes the product and calls Fill, which writes the shared parts and leaves the layout's own
 * texts to FillTexts and FillPrices of the subclass. User changes of the toggle go to the
 * FavoritesManager and then to the stored callback, while Fill sets the toggle silently. A
 * language switch while the window is enabled refills just the prices.
 */
#include "modules/promotions/windows/ProductWindowBase.hpp"

#include "data/analytics/AnalyticsEvent.hpp"
#include "data/models/Product.hpp"
#include "data/models/Retailer.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/device/Application.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"
#include "framework/controls/ButtonControl.hpp"
#include "framework/controls/ToggleControl.hpp"
#include "modules/promotions/favorites/FavoritesManager.hpp"
#include "modules/promotions/windows/PromotionBannerWindow.hpp"
#include "shell/app/ApplicationController.hpp"
#include "shell/localization/LocalizationController.hpp"

namespace Orvalis::UI::Windows {

namespace {

void Show(Engine::SceneObject* object, bool shown) {
    if (object) object->SetActive(shown);
}

// Null for an unset reference, which Show then ignores, so callers can pass optional parts without
// testing them.
template <class C>
Engine::SceneObject* ObjectOf(const Engine::Ref<C>& ref) {
    C* component = ref.Get();
    return component ? component->Object() : nullptr;
}

// The image behind the toggle's own image: the heart's background, off for the trash can.
Engine::Image* Behind(Nimbrel::UI::Controls::ToggleControl* toggle) {
    Engine::Image* image = toggle ? toggle->Image() : nullptr;
    Engine::SceneObject* parent = image ? image->Object()->Parent() : nullptr;
    return parent ? parent->GetComponent<Engine::Image>() : nullptr;
}

// Looks up the same Handle that adding and removing use; without a manager the answer is false.
bool IsFavorite(const Database::Models::Product& product) {
    auto* favorites = User::FavoritesManager::Instance.Get();
    return favorites && favorites->Contains(product.Handle);
}

}  // namespace

void ProductWindowBase::SetText(const Engine::Ref<Engine::Text>& text, const std::string& value) {
    if (Engine::Text* t = text.Get()) t->SetText(value);
}

void ProductWindowBase::Awake() {
    Window::Awake();
    if (auto* button = gotoProductUrlButton.Get()) button->OnClick().AddListener(this, [this] { OnGotoProductUrl(); });
    if (auto* toggle = promoListToggle.Get()) {
        // Saved before Open can put the trash sprite on the toggle, since this is what later
        // brings the heart back.
        favoriteSprite_ = toggle->Sprite();
        toggle->OnValueChanged().AddListener(this, [this](bool isOn) { OnFavoriteToggleChanged(isOn); });
    }
}

void ProductWindowBase::OnEnable() {
    Window::OnEnable();
    if (auto* localization = ApplicationManagement::LocalizationController::Instance.Get())
        localeConnection_ = localization->OnLocaleChanged.Subscribe(this, [this](ApplicationManagement::Locale) {
            // The subscription follows enabling, not opening, so a switch can come while no
            // product is set.
            if (product) FillPrices();
        });
}

void ProductWindowBase::OnDisable() {
    if (auto* localization = ApplicationManagement::LocalizationController::Instance.Get())
        localization->OnLocaleChanged.Unsubscribe(localeConnection_);
    localeConnection_ = 0;
    Window::OnDisable();
}

void ProductWindowBase::OnDestroy() {
    Window::OnDestroy();
    // Fill hands `this` to pictures_, so it is stopped before the window is gone.
    pictures_.Stop();
}

void ProductWindowBase::Open(std::shared_ptr<Database::Models::Product> value, std::function<void()> onFavoriteStatusChanged,
                             DisplayStyle style, bool fade) {
    displayStyle = style;
    ApplyStyleLook();
    onFavoriteStatusChangedCallback = std::move(onFavoriteStatusChanged);
    // The product is taken only after this call, so whatever runs inside it still sees the
    // previous one.
    Window::Open(fade);
    product = std::move(value);
    Fill();
}

// Each opening takes its own style's look: the heart after the trash can too.
void ProductWindowBase::ApplyStyleLook() {
    auto* toggle = promoListToggle.Get();
    if (!toggle) return;
    const bool trash = displayStyle == DisplayStyle::PromoList;
    if (trash && trashSprite)
        toggle->SetSprite(trashSprite);
    else if (!trash && favoriteSprite_)
        toggle->SetSprite(favoriteSprite_);
    if (Engine::Image* behind = Behind(toggle)) behind->SetEnabled(!trash);
}

void ProductWindowBase::Fill() {
    pictures_.Show(this, product.get(), retailerImage, productImage);
    auto* toggle = promoListToggle.Get();
    if (!product) {
        FillTexts();
        SetText(actionDateText, "");
        SetText(salePercentageText, "");
        SetText(salePercentageBigText, "");
        if (toggle) toggle->SetIsOnWithoutNotify(false);
        Show(ObjectOf(promoListToggle), false);
        Show(salePercentageObject.Get(), false);
        Show(salePercentageBigObject.Get(), false);
        Show(ObjectOf(gotoProductUrlButton), false);
        return;
    }
    FillTexts();
    Show(ObjectOf(promoListToggle), true);
    // A notification here would run OnFavoriteToggleChanged, which writes the favourites and, in
    // PromoList style, closes the window that is just opening.
    if (toggle) toggle->SetIsOnWithoutNotify(IsFavorite(*product));
    SetText(actionDateText, product->GetPromoValidityDateText());
    FillPrices();

    std::string sale;
    bool hasSale = product->TryGetSalePercentageText(sale);
    SetText(salePercentageText, "-" + sale + "%");
    SetText(salePercentageBigText, "-" + sale + "%");
    // Both badges are hidden first, so at most one ends up visible. With a sale of "20" and only a
    // PromoPrice the small badge shows "-20%"; with neither price the big one does. Without a sale
    // the texts written above stay hidden.
    Show(salePercentageObject.Get(), false);
    Show(salePercentageBigObject.Get(), false);
    if (hasSale) {
        bool anyPrice = product->PromoPrice.has_value() || product->RegularPrice.has_value();
        Show(anyPrice ? salePercentageObject.Get() : salePercentageBigObject.Get(), true);
    }
    // Only a page the browser can show safely: no mailto:, javascript: or relative addresses.
    Show(ObjectOf(gotoProductUrlButton), PromotionBannerWindow::IsWebLink(product->WebPageUrl));
}

void ProductWindowBase::OnFavoriteToggleChanged(bool isOn) {
    if (!product) return;
    auto* favorites = User::FavoritesManager::Instance.Get();
    bool changed = favorites && (isOn ? favorites->AddToFavorite(product->Handle) : favorites->RemoveFromFavorite(product->Handle));
    // The callback runs only when the manager reports a change, and before the window closes.
    if (changed && onFavoriteStatusChangedCallback) onFavoriteStatusChangedCallback();
    // In this style the window closes even if nothing changed; the toggle is hidden first so that
    // it can't be used again during the fade-out.
    if (displayStyle == DisplayStyle::PromoList) {
        Show(ObjectOf(promoListToggle), false);
        Close(true);
    }
}

void ProductWindowBase::OnGotoProductUrl() {
    // IsWebLink is false for an empty optional, so passing this test also makes the dereference of
    // WebPageUrl below valid.
    if (!product || !PromotionBannerWindow::IsWebLink(product->WebPageUrl)) return;
    const Database::Models::Retailer* retailer = product->Retailer.Get();
    // A product without its retailer is still logged, with an empty name in the brackets, as in
    // "[] [Milk]".
    std::string retailerName = retailer ? retailer->Name : "";
    auto* app = ApplicationManagement::ApplicationController::Instance.Get();
    std::string tag = app ? app->CurrentModuleTag() : "root";
    EventLogging::AnalyticsEventDetails details;
    if (retailer) details.clientId = retailer->ClientId;
    details.retailerId = product->RetailerId;
    details.retailerName = retailerName;
    details.productId = product->Id;
    details.productName = product->Name;
    EventLogging::AnalyticsEvent::Log(tag, "product_window_goto_url", "[" + retailerName + "] [" + product->Name + "]",
                                      details);
    Engine::Application::OpenURL(*product->WebPageUrl);
}

}  // namespace Orvalis::UI::Windows
