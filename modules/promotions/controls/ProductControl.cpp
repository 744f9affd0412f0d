#include "modules/promotions/controls/ProductControl.hpp"

namespace Orvalis::UI::Controls {

void ProductControl::Initialize(std::shared_ptr<Database::Models::Product> value, std::function<void()> callback,
                                DisplayStyle style) {
    product = std::move(value);
    onPromoListStatusChangedCallback = std::move(callback);
    displayStyle = style;
}

}  // namespace Orvalis::UI::Controls
