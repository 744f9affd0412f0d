/*
 * Starts a scan for a card with no provider behind it and saves an accepted result through
 * LoyaltyFavoritesManager. Initialize sets the card form, and OnClicked copies it for the
 * callback, so rebinding or destroying the row during a scan does not change how the code is
 * saved.
 */
#include "modules/loyalty/controls/LoyaltyProviderAddCustomControl.hpp"

#include <memory>

#include "data/models/LoyaltyProvider.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/widgets/Button.hpp"
#include "modules/loyalty/controller/LoyaltyController.hpp"
#include "modules/loyalty/favorites/LoyaltyFavoritesManager.hpp"

namespace Orvalis::UI::Views::Loyalty {

void LoyaltyProviderAddCustomControl::Awake() {
    Control::Awake();
    if (Engine::Button* tap = button.Get()) tap->onClick.AddListener(this, [this] { OnClicked(); });
}

void LoyaltyProviderAddCustomControl::Start() { RegisterOnAppearanceChangedCallback(); }

void LoyaltyProviderAddCustomControl::OnAppearanceChangedEventHandler(const Appearance& appearance) {
    Control::OnAppearanceChangedEventHandler(appearance);
    if (Engine::Image* logo = logoImage.Get()) logo->SetColor(appearance.GradientColor1);
}

void LoyaltyProviderAddCustomControl::OnClicked() {
    auto* controller = LoyaltyController::Instance.Get();
    if (!controller) return;
    // Holds nothing but the user-defined flag, as the name is known only when the scan reports
    // back.
    auto record = std::make_shared<Database::Models::LoyaltyProvider>();
    record->IsUserDefined = true;
    LoyaltyGeneralType kind = type;
    controller->StartScan(record, kind, true, [kind](bool success, const std::string& name, const std::string& code) {
        if (!success) return;
        // A fresh record takes the reported name; the callback captures only the card form and
        // needs neither the row nor the record given to the scan.
        Database::Models::LoyaltyProvider card;
        card.Name = name;
        card.IsUserDefined = true;
        if (auto* favorites = User::LoyaltyFavoritesManager::Instance.Get()) favorites->SetCardBarcode(card, kind, code);
    });
}

void LoyaltyProviderAddCustomControl::Initialize(LoyaltyGeneralType cardType) {
    type = cardType;
    if (Engine::Image* mark = typeImage.Get()) {
        mark->SetSprite(cardType == LoyaltyGeneralType::PhysicalCard ? typeBarcodeSprite : typeQRCodeSprite);
        mark->Object()->SetActive(true);
    }
}

}  // namespace Orvalis::UI::Views::Loyalty
