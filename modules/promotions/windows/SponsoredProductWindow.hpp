#pragma once
// The window of one product of the sponsored layout: the retailer's logo, the picture, the
// plain name, the brand, the description, the validity dates, both prices in euro without
// labels, the sale badge, the favourite toggle and the web page.
#include <memory>

#include "modules/promotions/windows/ProductWindowBase.hpp"

namespace Orvalis::UI::Windows {

class SponsoredProductWindow : public ProductWindowBase {
public:
    // Set on the screen resource.
    Engine::Ref<Engine::Text> productBrandNameText;
    Engine::Ref<Engine::Text> productDescriptionText;

    // The sprite as it is given.
    static std::shared_ptr<Engine::Sprite> GetCleanProductImage(std::shared_ptr<Engine::Sprite> sprite) { return sprite; }

protected:
    void FillTexts() override;
    void FillPrices() override;
};

}  // namespace Orvalis::UI::Windows
