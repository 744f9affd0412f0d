#pragma once
// One saved card at the till: its logo (or its name), its code as text and as a barcode or
// QR image, and buttons to mark the card a favourite, to scan or type its code again, and to
// delete the code. Opening it counts a click on the card; it sits on the module's back trail
// while open. A blank code, or one no format takes, shows the text without an image.
#include <memory>
#include <string>

#include "data/models/LoyaltyGeneralType.hpp"
#include "data/models/LoyaltyProvider.hpp"
#include "engine/core/Ref.hpp"
#include "framework/views/View.hpp"

namespace Engine {
class CodeEncodeController;
class Image;
class Sprite;
class Texture2D;
}  // namespace Engine
namespace Nimbrel::UI::Controls {
class ButtonControl;
class TextControl;
}  // namespace Nimbrel::UI::Controls

namespace Orvalis::UI::Views::Loyalty {

class CodeView : public Nimbrel::UI::Views::View {
public:
    using LoyaltyProvider = Database::Models::LoyaltyProvider;
    using LoyaltyGeneralType = Database::Models::LoyaltyGeneralType;

    // Set on the resource.
    Engine::Ref<Nimbrel::UI::Controls::TextControl> nameText;
    Engine::Ref<Engine::Image> logoImage;
    Engine::Ref<Engine::SceneObject> logoImageOverlay;
    Engine::Ref<Engine::Image> codeImage;
    Engine::Ref<Nimbrel::UI::Controls::TextControl> codeText;
    Engine::Ref<Engine::CodeEncodeController> qrEncodeController;
    Engine::Ref<Nimbrel::UI::Controls::ButtonControl> favoritesButton;
    Engine::Ref<Nimbrel::UI::Controls::ButtonControl> editButton;
    Engine::Ref<Nimbrel::UI::Controls::ButtonControl> trashButton;
    std::shared_ptr<Engine::Sprite> defaultSprite;

    // Shows the card (called by the card tiles).
    void Show(std::shared_ptr<LoyaltyProvider> provider, LoyaltyGeneralType loyaltyType);
    // Closes without a fade whatever the argument, and leaves the back trail.
    void Close(bool fade) override;
    using View::Open;

    void ToggleFavorite();
    // The scan screen for this card; a new code replaces the old and closes the view.
    void EditCode();
    // Deletes this kind's code, without asking, and closes the view.
    void Trash();

    const std::shared_ptr<LoyaltyProvider>& Provider() const { return provider; }
    LoyaltyGeneralType Type() const { return loyaltyType; }
    // The format the code image is drawn in, "NONE" when there is no image.
    const std::string& CodeFormat() const { return codeFormat_; }

    // Component
    void Awake() override;
    void OnEnable() override;

private:
    void OnCodeImage(const std::shared_ptr<Engine::Texture2D>& image);
    bool IsFavorite() const;

    std::shared_ptr<LoyaltyProvider> provider;
    LoyaltyGeneralType loyaltyType = LoyaltyGeneralType::Undefined;
    std::string codeFormat_ = "NONE";
};

}  // namespace Orvalis::UI::Views::Loyalty
