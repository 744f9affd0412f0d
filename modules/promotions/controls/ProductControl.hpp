#pragma once
// The tile of one product on promotion. So far it keeps the product it shows and how; prices,
// the picture, the marks and the buttons come with the product tile's own work.
#include <functional>
#include <memory>

#include "framework/controls/Control.hpp"

namespace Orvalis::Database::Models {
class Product;
}

namespace Orvalis::UI::Controls {

class ProductControl : public Nimbrel::UI::Controls::Control {
public:
    // Default: lists of products on promotion; PromoList: the user's own products.
    enum class DisplayStyle : int { Default = 0, PromoList = 1 };

    void Initialize(std::shared_ptr<Database::Models::Product> product, std::function<void()> onPromoListStatusChangedCallback,
                    DisplayStyle displayStyle);

    const std::shared_ptr<Database::Models::Product>& Product() const { return product; }
    DisplayStyle GetDisplayStyle() const { return displayStyle; }

private:
    std::shared_ptr<Database::Models::Product> product;
    std::function<void()> onPromoListStatusChangedCallback;
    DisplayStyle displayStyle = DisplayStyle::Default;
};

}  // namespace Orvalis::UI::Controls
