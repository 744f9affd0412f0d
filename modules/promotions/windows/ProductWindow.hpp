#pragma once
// The window of one product of the regular layout: the retailer's logo, the picture, the name
// with its description, the validity dates, both prices with their kuna amounts labelled in the
// app language (relabelled on a switch), the sale badge, the favourite toggle and the web page.
#include <string>

#include "modules/promotions/windows/ProductWindowBase.hpp"

namespace Orvalis::UI::Windows {

class ProductWindow : public ProductWindowBase {
public:
    // "Trenutna cijena: <b><color="red">2,00€</color></b><b><color="red"> (15,07kn)</color></b>"
    // and "Redovna cijena: 12,49€ (94,11kn)", English labels and a point for English; empty
    // without the price. The kuna amounts are the exact products, rounded half away from zero.
    static std::string CurrentPriceText(const Database::Models::Product& product, bool english);
    static std::string RegularPriceText(const Database::Models::Product& product, bool english);

protected:
    void FillTexts() override;
    void FillPrices() override;
};

}  // namespace Orvalis::UI::Windows
