#include "modules/loyalty/controls/LoyaltyProviderAddCustomControl.hpp"

#include "engine/ui/Image.hpp"

namespace Orvalis::UI::Views::Loyalty {

void LoyaltyProviderAddCustomControl::Initialize(LoyaltyGeneralType cardType) {
    type = cardType;
    if (Engine::Image* mark = typeImage.Get()) {
        mark->SetSprite(cardType == LoyaltyGeneralType::PhysicalCard ? typeBarcodeSprite : typeQRCodeSprite);
        mark->Object()->SetActive(true);
    }
}

}  // namespace Orvalis::UI::Views::Loyalty
