#pragma once
// The add-your-own-card row of the loyalty lists: shows the card form's mark.
#include <memory>

#include "data/models/LoyaltyGeneralType.hpp"
#include "engine/core/Ref.hpp"
#include "framework/controls/Control.hpp"

namespace Engine {
class Button;
class Image;
class RectTransform;
class Sprite;
}  // namespace Engine

namespace Orvalis::UI::Views::Loyalty {

class LoyaltyProviderAddCustomControl : public Nimbrel::UI::Controls::Control {
public:
    using LoyaltyGeneralType = Database::Models::LoyaltyGeneralType;

    // Set on the screen resource.
    Engine::Ref<Engine::Image> logoImage;
    Engine::Ref<Engine::Button> button;
    Engine::Ref<Engine::RectTransform> rect;
    Engine::Ref<Engine::Image> typeImage;
    std::shared_ptr<Engine::Sprite> typeBarcodeSprite;
    std::shared_ptr<Engine::Sprite> typeQRCodeSprite;

    // The barcode mark for PhysicalCard, the QR mark for every other value (Undefined too).
    void Initialize(LoyaltyGeneralType cardType);

    // Starts the scan of a new card of the user's own; an accepted scan saves it under the
    // typed name.
    void OnClicked();

    // Control: the row's logo takes the module's first gradient colour.
    void OnAppearanceChangedEventHandler(const Appearance& appearance) override;

    // Component
    void Awake() override;
    void Start() override;

    LoyaltyGeneralType Type() const { return type; }
    Engine::RectTransform* Rect() const { return rect.Get(); }

private:
    LoyaltyGeneralType type = LoyaltyGeneralType::Undefined;
};

}  // namespace Orvalis::UI::Views::Loyalty
