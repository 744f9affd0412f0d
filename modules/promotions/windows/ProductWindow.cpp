#include "modules/promotions/windows/ProductWindow.hpp"

#include "data/controller/DatabaseContext.hpp"
#include "data/models/Product.hpp"
#include "engine/ui/Text.hpp"
#include "framework/utilities/AmountFormatter.hpp"
#include "shell/localization/LocalizationController.hpp"

namespace Orvalis::UI::Windows {

using Database::Controller::DatabaseContext;
using ProductRecord = Database::Models::Product;
using Utility::AmountFormatter;

namespace {

bool IsEnglish() {
    auto* localization = ApplicationManagement::LocalizationController::Instance.Get();
    return localization && localization->CurrentLocale() != ApplicationManagement::Locale::HR;
}

void SetText(const Engine::Ref<Engine::Text>& text, const std::string& value) {
    if (Engine::Text* t = text.Get()) t->SetText(value);
}

std::string Kuna(const Engine::Decimal& euros, char decimal) {
    return AmountFormatter::Format(euros * DatabaseContext::EUR_TO_KN_CONVERSION_RATIO, 2, decimal);
}

}  // namespace

std::string ProductWindow::CurrentPriceText(const ProductRecord& product, bool english) {
    if (!product.PromoPrice) return "";
    char decimal = AmountFormatter::DecimalCharacterFor(english);
    return std::string(english ? "Current price" : "Trenutna cijena") + ": <b><color=\"red\">" +
           AmountFormatter::Format(*product.PromoPrice, 2, decimal) + "€</color></b><b><color=\"red\"> (" +
           Kuna(*product.PromoPrice, decimal) + "kn)</color></b>";
}

std::string ProductWindow::RegularPriceText(const ProductRecord& product, bool english) {
    if (!product.RegularPrice) return "";
    char decimal = AmountFormatter::DecimalCharacterFor(english);
    return std::string(english ? "Regular price" : "Redovna cijena") + ": " +
           AmountFormatter::Format(*product.RegularPrice, 2, decimal) + "€ (" + Kuna(*product.RegularPrice, decimal) +
           "kn)";
}

void ProductWindow::Open(std::shared_ptr<ProductRecord> value, std::function<void()> onFavoriteStatusChanged,
                         DisplayStyle style) {
    product = std::move(value);
    onFavoriteStatusChangedCallback = std::move(onFavoriteStatusChanged);
    displayStyle = style;
    Fill();
    Window::Open(true);
}

void ProductWindow::Fill() {
    pictures_.Show(this, product.get(), retailerImage, productImage);
    if (!product) {
        SetText(productNameText, "");
        SetText(actionDateText, "");
        SetText(currentPriceText, "");
        SetText(regularPriceText, "");
        return;
    }
    std::string name = "<b>" + product->Name + "</b>";
    if (product->Description && product->Description->find_first_not_of(" \t\r\n") != std::string::npos)
        name += "\n\n" + *product->Description;
    SetText(productNameText, name);
    SetText(actionDateText, product->GetPromoValidityDateText());
    FillPrices();
}

void ProductWindow::FillPrices() {
    if (!product) return;
    bool english = IsEnglish();
    SetText(currentPriceText, CurrentPriceText(*product, english));
    SetText(regularPriceText, RegularPriceText(*product, english));
}

void ProductWindow::OnEnable() {
    Window::OnEnable();
    if (auto* localization = ApplicationManagement::LocalizationController::Instance.Get())
        localeConnection_ = localization->OnLocaleChanged.Subscribe(this, [this](ApplicationManagement::Locale) {
            FillPrices();
        });
}

void ProductWindow::OnDisable() {
    if (auto* localization = ApplicationManagement::LocalizationController::Instance.Get())
        localization->OnLocaleChanged.Unsubscribe(localeConnection_);
    localeConnection_ = 0;
    Window::OnDisable();
}

void ProductWindow::OnDestroy() {
    Window::OnDestroy();
    pictures_.Stop();
}

}  // namespace Orvalis::UI::Windows
