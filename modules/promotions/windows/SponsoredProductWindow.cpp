#include "modules/promotions/windows/SponsoredProductWindow.hpp"

#include "data/models/Product.hpp"
#include "engine/ui/Text.hpp"

namespace Orvalis::UI::Windows {

using ProductRecord = Database::Models::Product;

namespace {

void SetText(const Engine::Ref<Engine::Text>& text, const std::string& value) {
    if (Engine::Text* t = text.Get()) t->SetText(value);
}

}  // namespace

void SponsoredProductWindow::Open(std::shared_ptr<ProductRecord> value, std::function<void()> onFavoriteStatusChanged,
                                  DisplayStyle style) {
    product = std::move(value);
    onFavoriteStatusChangedCallback = std::move(onFavoriteStatusChanged);
    displayStyle = style;
    Fill();
    Window::Open(true);
}

void SponsoredProductWindow::Fill() {
    pictures_.Show(this, product.get(), retailerImage, productImage);
    if (!product) {
        for (auto* text : {&productNameText, &productBrandNameText, &productDescriptionText, &actionDateText,
                           &regularPriceText, &currentPriceText})
            SetText(*text, "");
        return;
    }
    SetText(productNameText, product->Name);
    SetText(productBrandNameText, product->Brand);
    SetText(productDescriptionText, product->Description.value_or(""));
    SetText(actionDateText, product->GetPromoValidityDateText());
    std::string price;
    SetText(currentPriceText, product->TryGetPromoPriceText(price) ? price + " €" : "");
    SetText(regularPriceText, product->TryGetRegularPriceText(price) ? price + " €" : "");
}

void SponsoredProductWindow::OnDestroy() {
    Window::OnDestroy();
    pictures_.Stop();
}

}  // namespace Orvalis::UI::Windows
