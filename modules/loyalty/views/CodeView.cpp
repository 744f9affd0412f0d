/*
 * Fills the view for one card, then fetches that card's code and has it drawn. Show sets name and
 * logo, opens the view, stores the provider and starts the encoder, whose picture comes back to
 * OnCodeImage through an event. The button handlers act on the provider and loyaltyType that Show
 * stored, and do nothing while there is no provider. Codes and favourite marks are read from and
 * written to the favourites manager.
 */
#include "modules/loyalty/views/CodeView.hpp"

#include "engine/device/codes/CodeEncodeController.hpp"
#include "engine/image/Sprite.hpp"
#include "engine/image/Texture2D.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/UIGradient.hpp"
#include "framework/controls/ButtonControl.hpp"
#include "framework/controls/TextControl.hpp"
#include "framework/utilities/ExtensionMethods.hpp"
#include "modules/loyalty/controller/LoyaltyController.hpp"
#include "modules/loyalty/favorites/LoyaltyFavoritesManager.hpp"
#include "modules/loyalty/scan/CodePicture.hpp"
#include "shell/modules/Module.hpp"

namespace Orvalis::UI::Views::Loyalty {

using Database::Models::LoyaltyGeneralType;
using User::LoyaltyFavoritesManager;

void CodeView::Awake() {
    View::Awake();
    if (favoritesButton) favoritesButton->OnClick().AddListener(this, [this] { ToggleFavorite(); });
    if (editButton) editButton->OnClick().AddListener(this, [this] { EditCode(); });
    if (trashButton) trashButton->OnClick().AddListener(this, [this] { Trash(); });
}

// The button's active state stands for the favourite mark, so it is read again at each enabling.
// Before the first Show there is no provider and the mark counts as off.
void CodeView::OnEnable() {
    if (favoritesButton) favoritesButton->SetActive(IsFavorite());
}

// The second value of the pair is the favourite mark; the first, which EditCode uses, tells
// whether the card is in the list at all.
bool CodeView::IsFavorite() const {
    auto* favorites = LoyaltyFavoritesManager::Instance.Get();
    return provider && favorites && favorites->ContainsCardInFavoritesList(*provider).second;
}

void CodeView::Show(std::shared_ptr<LoyaltyProvider> shown, LoyaltyGeneralType type) {
    if (!shown) return;
    loyaltyType = type;
    if (auto* module = GetModule()) module->AddToTrail(this);

    // Clicks on a card the user made are counted under its name, on others under the id as text:
    // id 42 counts under "42".
    if (auto* favorites = LoyaltyFavoritesManager::Instance.Get()) {
        if (shown->IsUserDefined)
            favorites->AddCustomClick(shown->Name);
        else
            favorites->AddClick(std::to_string(shown->Id));
    }

    const bool hasLogo = shown->CardLogoImage != nullptr;
    if (nameText) {
        nameText->SetText(shown->Name);
        nameText->Object()->SetActive(!hasLogo);
    }
    if (logoImage) {
        logoImage->SetSprite(hasLogo ? shown->CardLogoImage : defaultSprite);
        if (auto* gradient = logoImage->GetComponent<Engine::UIGradient>()) gradient->SetEnabled(!hasLogo);
    }
    if (logoImageOverlay) logoImageOverlay->SetActive(!hasLogo);

    // The provider is replaced only after Open, so an OnEnable that runs during it still reads the
    // previous card. That is why the favourite button is set again once the new provider is
    // stored.
    Open(false);
    provider = std::move(shown);
    if (favoritesButton) favoritesButton->SetActive(IsFavorite());

    auto* favorites = LoyaltyFavoritesManager::Instance.Get();
    std::string code = favorites ? favorites->GetCode(*provider, loyaltyType).value_or("") : "";
    codeFormat_ = "NONE";
    if (ExtensionMethods::TryTrim(code).empty()) {
        if (codeText) codeText->SetText("");
        if (codeImage) codeImage->SetEnabled(false);
        return;
    }
    // Hidden until this card's image is made: never another card's code under this one's text.
    if (codeImage) codeImage->SetEnabled(false);
    if (codeText) codeText->SetText(code);
    if (!qrEncodeController) return;
    // Unsubscribing first keeps a single handler however often Show runs. The subscription must
    // come before Draw, or a picture finished during that call would be missed.
    qrEncodeController->OnEncodeFinished.Unsubscribe(this, &CodeView::OnCodeImage);
    qrEncodeController->OnEncodeFinished.Subscribe(this, &CodeView::OnCodeImage);
    codeFormat_ = Engine::CodeFormatName(Orvalis::Loyalty::CodePicture::Draw(*qrEncodeController, code, loyaltyType));
}

// Without a texture the image stays hidden, as Show left it, and the code can still be read as
// text.
void CodeView::OnCodeImage(const std::shared_ptr<Engine::Texture2D>& image) {
    if (!image || !codeImage) return;
    codeImage->SetSprite(Engine::Sprite::Create(image));
    codeImage->SetEnabled(true);
}

void CodeView::Close(bool /*fade*/) {
    View::Close(false);
    if (auto* module = GetModule()) module->RemoveFromTrail(this);
}

void CodeView::ToggleFavorite() {
    auto* favorites = LoyaltyFavoritesManager::Instance.Get();
    if (!provider || !favorites) return;
    bool state = !IsFavorite();
    favorites->SetCardFavoriteState(*provider, loyaltyType, state);
    if (favoritesButton) favoritesButton->SetActive(state);
}

void CodeView::EditCode() {
    auto* controller = LoyaltyController::Instance.Get();
    auto* favorites = LoyaltyFavoritesManager::Instance.Get();
    if (!provider || !controller || !favorites) return;
    bool isNew = !favorites->ContainsCardInFavoritesList(*provider).first;
    // The scan may end after this view is gone or shows another card. The callback therefore holds
    // its own provider and kind, saves the code for those, and touches the view only if it still
    // exists.
    Engine::Ref<CodeView> self(this);
    std::shared_ptr<LoyaltyProvider> edited = provider;
    LoyaltyGeneralType type = loyaltyType;
    controller->StartScan(edited, type, isNew, [self, edited, type](bool success, const std::string&, const std::string& code) {
        if (!success) return;
        if (type == LoyaltyGeneralType::PhysicalCard)
            edited->BarCode = code;
        else
            edited->QRCode = code;
        if (auto* favorites = LoyaltyFavoritesManager::Instance.Get()) favorites->SetCardBarcode(*edited, type, code);
        if (CodeView* view = self.Get()) view->Close(false);
    });
}

void CodeView::Trash() {
    auto* favorites = LoyaltyFavoritesManager::Instance.Get();
    if (!provider || !favorites) return;
    favorites->SetCardBarcode(*provider, loyaltyType, "");
    Close(false);
}

}  // namespace Orvalis::UI::Views::Loyalty
