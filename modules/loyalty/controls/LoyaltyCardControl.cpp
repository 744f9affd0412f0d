/*
 * Binds a grid tile to one provider and one kind, and turns a tap into the action for that kind.
 * Initialize stores the pair, resets the tile and either shows the logo at once or waits for the
 * provider's ready event. The handlers that run later read the stored pair, so they act on the
 * record the tile holds at that moment. Saved codes and favourite flags are not kept here but read
 * from LoyaltyFavoritesManager whenever they are needed. At most one logo wait is open at a time,
 * and it ends on rebinding, on arrival or on destruction.
 */
#include "modules/loyalty/controls/LoyaltyCardControl.hpp"

#include <string>
#include <string_view>

#include "data/analytics/AnalyticsEvent.hpp"
#include "data/models/LoyaltyProvider.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/device/Application.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/UIGradient.hpp"
#include "engine/ui/widgets/Button.hpp"
#include "framework/controls/ButtonControl.hpp"
#include "framework/misc/LoadingIndicator.hpp"
#include "modules/loyalty/controller/LoyaltyController.hpp"
#include "modules/loyalty/favorites/LoyaltyFavoritesManager.hpp"
#include "modules/loyalty/views/CodeView.hpp"
#include "modules/loyalty/views/LoyaltyFavoritesView_FavoriteCards.hpp"
#include "modules/loyalty/views/LoyaltyHomeView_CardsView.hpp"
#include "modules/loyalty/windows/LoyaltyProviderWindow.hpp"

namespace Orvalis::UI::Views::Loyalty {

using User::LoyaltyFavoritesManager;

namespace {

bool IsCard(Database::Models::LoyaltyGeneralType type) {
    return type == Database::Models::LoyaltyGeneralType::PhysicalCard ||
           type == Database::Models::LoyaltyGeneralType::DigitalCard;
}

// Absent, empty and whitespace-only texts are all blank: for " \t" the search finds no other
// character and returns npos, while " 12" is not blank.
bool IsBlank(const std::optional<std::string>& text) {
    return !text || std::string_view(*text).find_first_not_of(" \t\r\n\v\f") == std::string_view::npos;
}

}  // namespace

// The listeners are added once, before a record is known; each handler checks the provider itself,
// so a tap on an unbound tile does nothing.
void LoyaltyCardControl::Awake() {
    if (auto* favorite = favoritesButton.Get()) favorite->OnClick().AddListener(this, [this] { ToggleFavorite(); });
    if (Engine::Button* tap = button.Get()) tap->onClick.AddListener(this, [this] { OnClicked(); });
}

// The flag may have changed elsewhere while the tile was disabled, so it is read again.
void LoyaltyCardControl::OnEnable() { ShowFavoriteFlag(); }

// Sets the button's on or off state, not its visibility. Without a record or a manager the state
// is off; a type that is neither app nor card leaves the button as it was.
void LoyaltyCardControl::ShowFavoriteFlag() {
    auto* favorite = favoritesButton.Get();
    if (!favorite) return;
    auto* favorites = LoyaltyFavoritesManager::Instance.Get();
    if (!provider || !favorites) {
        favorite->SetActive(false);
        return;
    }
    if (type == LoyaltyGeneralType::App)
        favorite->SetActive(favorites->ContainsAppInFavoritesList(*provider));
    else if (IsCard(type))
        favorite->SetActive(favorites->ContainsCardInFavoritesList(*provider).second);
}

void LoyaltyCardControl::Initialize(std::shared_ptr<LoyaltyProvider> value, LoyaltyGeneralType kind, bool showFavoritesButton,
                                    std::function<void(LoyaltyCardControl*)> callback) {
    // Has to come before a new wait is recorded: the wait fields hold only one connection, and
    // once overwritten the old one could no longer be unsubscribed.
    StopWaitingForLogo();
    onFavoriteButtonClickedCallback = std::move(callback);
    type = kind;
    provider = std::move(value);
    if (Engine::SceneObject* mark = typeBarcode.Get()) mark->SetActive(false);
    if (Engine::SceneObject* mark = typeQRCode.Get()) mark->SetActive(false);
    if (!provider) return;
    if (IsCard(kind)) RefreshNoCodeOverlay();
    if (auto* loading = loadingIndicator.Get()) loading->Show(false);
    if (Engine::Text* name = providerNameText.Get()) {
        name->SetText(provider->Name);
        // ShowLogo hides the name, so a reused tile must switch it on again; it then stands in
        // until the logo is there.
        name->Object()->SetActive(true);
    }
    // The object's SetActive shows or hides the whole button; the control's own SetActive, used by
    // ShowFavoriteFlag, only changes its state.
    if (auto* favorite = favoritesButton.Get()) favorite->Object()->SetActive(showFavoritesButton);
    ShowFavoriteFlag();
    // A card the user added keeps its name as its face: no logo is requested or waited for.
    if (IsCard(kind) && provider->IsUserDefined) return;
    provider->DownloadLogoImage(kind);
    const bool app = kind == LoyaltyGeneralType::App;
    if (!app && !IsCard(kind)) return;
    // The picture may be on the provider already, for instance from another tile, so it is checked
    // before waiting for an event.
    if ((app ? provider->AppLogoImage : provider->CardLogoImage) != nullptr) {
        ShowLogo();
        return;
    }
    // The wait remembers its own provider and kind, because the tile's fields may describe another
    // record by the time the logo arrives.
    logoProvider_ = provider.get();
    logoWaitIsApp_ = app;
    logoConnection_ = (app ? provider->OnAppLogoImageReady : provider->OnCardLogoImageReady).Subscribe(this, [this] {
        // Read first, since StopWaitingForLogo sets logoProvider_ to null and the comparison below
        // would then fail every time.
        LoyaltyProvider* waitedFor = logoProvider_.Get();
        StopWaitingForLogo();
        // A tile given another record meanwhile keeps what it shows now.
        if (waitedFor && waitedFor == provider.get()) ShowLogo();
    });
}

void LoyaltyCardControl::ShowLogo() {
    if (!provider) return;
    std::shared_ptr<Engine::Sprite> logo = type == LoyaltyGeneralType::App ? provider->AppLogoImage : provider->CardLogoImage;
    // A failed card logo leaves the name on the tile.
    if (!logo) return;
    if (Engine::Text* name = providerNameText.Get()) name->Object()->SetActive(false);
    if (Engine::Image* image = logoImage.Get()) {
        image->SetSprite(logo);
        image->SetEnabled(true);
        if (auto* gradient = image->Object()->GetComponent<Engine::UIGradient>()) gradient->SetEnabled(false);
    }
    if (auto* loading = loadingIndicator.Get()) loading->Show(false);
}

// Picks the event by the kind noted when the wait began. A provider that no longer exists is
// skipped, and with no wait open the call merely resets the fields.
void LoyaltyCardControl::StopWaitingForLogo() {
    if (LoyaltyProvider* waited = logoProvider_.Get())
        (logoWaitIsApp_ ? waited->OnAppLogoImageReady : waited->OnCardLogoImageReady).Unsubscribe(logoConnection_);
    logoProvider_ = nullptr;
    logoConnection_ = 0;
}

// The overlay shows when the saved code is blank, and also when there is no manager to ask; a code
// such as "123" hides it.
void LoyaltyCardControl::RefreshNoCodeOverlay() {
    Engine::SceneObject* overlay = noCodeOverlayImage.Get();
    auto* favorites = LoyaltyFavoritesManager::Instance.Get();
    if (!overlay || !provider) return;
    std::optional<std::string> code = favorites ? favorites->GetCode(*provider, type) : std::nullopt;
    overlay->SetActive(IsBlank(code));
}

void LoyaltyCardControl::OnClicked() {
    auto* favorites = LoyaltyFavoritesManager::Instance.Get();
    if (!provider || !favorites) return;
    if (type == LoyaltyGeneralType::App) {
        // Counted before the link is looked up, so an app without a link still gets its click.
        favorites->AddAppClick(std::to_string(provider->Id));
        if (std::optional<std::string> link = LoyaltyProviderWindow::LinkOf(*provider, type))
            Engine::Application::OpenURL(*link);
        return;
    }
    if (!IsCard(type)) return;
    // The code view belongs to the surrounding grid, so the tile looks for either grid among its
    // parents. Outside both, a tap on a card ends below without even a scan.
    CodeView* codeView = nullptr;
    if (auto* tab = Object()->GetComponentInParent<LoyaltyHomeView_CardsView>(true))
        codeView = tab->GetCodeView();
    else if (auto* grid = Object()->GetComponentInParent<LoyaltyFavoritesView_FavoriteCards>(true))
        codeView = grid->GetCodeView();
    if (!codeView) return;
    std::optional<std::string> code = favorites->GetCode(*provider, type);
    if (IsBlank(code)) {
        auto* controller = LoyaltyController::Instance.Get();
        if (!controller) return;
        // A blank code alone does not make the card new: the flag comes from the lookup in the
        // user's list, not from the code.
        bool isNew = !favorites->ContainsCardInMyList(*provider, type).first;
        // The callback holds the tile by Ref and the provider by shared_ptr: the tile may be
        // destroyed during the scan, yet the code must still be saved for the provider it was
        // started for.
        Engine::Ref<LoyaltyCardControl> self(this);
        std::shared_ptr<LoyaltyProvider> scanned = provider;
        LoyaltyGeneralType kind = type;
        controller->StartScan(provider, type, isNew,
                              [self, scanned, kind](bool success, const std::string&, const std::string& scannedCode) {
                                  // The code goes to BarCode for a physical card and to QRCode for
                                  // a digital one, then to the manager, so that the tile's refresh
                                  // afterwards finds it saved.
                                  if (success) {
                                      (kind == LoyaltyGeneralType::PhysicalCard ? scanned->BarCode : scanned->QRCode) =
                                          scannedCode;
                                      if (auto* manager = LoyaltyFavoritesManager::Instance.Get())
                                          manager->SetCardBarcode(*scanned, kind, scannedCode);
                                  }
                                  if (self) self->OnScanned(success, scannedCode);
                              });
        return;
    }
    // Only a tap that shows a saved code is logged as a view; the scan branch has returned by now.
    EventLogging::AnalyticsEventDetails details;
    details.clientId = provider->ClientId;
    details.loyaltyProviderId = provider->Id;
    details.loyaltyProviderName = provider->Name;
    EventLogging::AnalyticsEvent::Log("loyalty_module", "card_viewed", "[" + provider->Name + "]", details);
    codeView->Show(provider, type);
}

// Both arguments are ignored, because the overlay reads the saved code again; the result is
// therefore right after a failed scan too. The grid's refresh comes last, with no use of the tile
// after it.
void LoyaltyCardControl::OnScanned(bool, const std::string&) {
    RefreshNoCodeOverlay();
    if (auto* grid = Object()->GetComponentInParent<LoyaltyFavoritesView_FavoriteCards>(true)) grid->Refresh();
}

// The new state is the opposite of the saved one, not of what the button shows: an app not yet in
// the favourites gives true. The callback runs after the manager has been updated, so a listener
// that reads the favourites sees the new state.
void LoyaltyCardControl::ToggleFavorite() {
    auto* favorites = LoyaltyFavoritesManager::Instance.Get();
    if (!provider || !favorites) return;
    bool state = false;
    if (type == LoyaltyGeneralType::App) {
        state = !favorites->ContainsAppInFavoritesList(*provider);
        favorites->SetAppToFavoriteList(*provider, state);
    } else if (IsCard(type)) {
        state = !favorites->ContainsCardInFavoritesList(*provider).second;
        favorites->SetCardFavoriteState(*provider, type, state);
    } else {
        return;
    }
    if (auto* favorite = favoritesButton.Get()) favorite->SetActive(state);
    if (favoriteButtonIsShown && onFavoriteButtonClickedCallback) onFavoriteButtonClickedCallback(this);
}

// The provider is shared and can outlive the tile, so its event must not keep a callback that
// captures this tile.
void LoyaltyCardControl::OnDestroy() { StopWaitingForLogo(); }

}  // namespace Orvalis::UI::Views::Loyalty
