#include "modules/promotions/windows/SponsoredProductWindow.hpp"

#include "data/models/Product.hpp"

namespace Orvalis::UI::Windows {

void SponsoredProductWindow::FillTexts() {
    // Every text is written each time: a product without a brand must not show the last one's.
    SetText(productNameText, product ? product->Name : "");
    SetText(productBrandNameText, product ? product->Brand : "");
    SetText(productDescriptionText, product ? product->Description.value_or("") : "");
    if (!product) {
        SetText(currentPriceText, "");
        SetText(regularPriceText, "");
    }
}

void SponsoredProductWindow::FillPrices() {
    if (!product) return;
    std::string price;
    SetText(currentPriceText, product->TryGetPromoPriceText(price) ? price + " €" : "");
    SetText(regularPriceText, product->TryGetRegularPriceText(price) ? price + " €" : "");
}

}  // namespace Orvalis::UI::Windows
