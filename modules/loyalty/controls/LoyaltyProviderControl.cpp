/*
 * Shows one provider as a list row, for its app or for one of its card forms, and runs the row's
 * favourite, details and scan-or-download buttons. Initialize rebinds the row: it drops the logo
 * wait and the favourite subscriptions of the earlier record, then fills the row and subscribes
 * for the new one. The favourite state lives in LoyaltyFavoritesManager, and the row reads it back
 * after a toggle, on the manager's events, on enabling and in the details window's callback. A
 * scan keeps its own hold on the record and form, since the row may change before it ends.
 */
#include "modules/loyalty/controls/LoyaltyProviderControl.hpp"

#include <algorithm>
#include <string>
#include <string_view>

#include "data/analytics/AnalyticsEvent.hpp"
#include "data/models/LoyaltyProvider.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/widgets/Button.hpp"
#include "framework/controls/ButtonControl.hpp"
#include "framework/misc/LoadingIndicator.hpp"
#include "framework/utilities/RichTextUtility.hpp"
#include "engine/device/Application.hpp"
#include "modules/loyalty/controller/LoyaltyController.hpp"
#include "modules/loyalty/favorites/LoyaltyFavoritesManager.hpp"
#include "modules/loyalty/windows/LoyaltyProviderWindow.hpp"
#include "shell/app/WindowsController.hpp"
#include "shell/localization/LocalizationController.hpp"

namespace Orvalis::UI::Views::Loyalty {

using Database::Models::LoyaltyProvider;

namespace {

// Used on descriptions: one that is absent, empty or made only of whitespace gives the details
// window nothing to show.
bool IsBlank(const std::optional<std::string>& text) {
    return !text || std::string_view(*text).find_first_not_of(" \t\r\n\v\f") == std::string_view::npos;
}

void ShowIndicator(const Engine::Ref<UI::Misc::LoadingIndicator>& indicator, bool shown) {
    if (UI::Misc::LoadingIndicator* i = indicator.Get()) i->Show(shown);
}

// The size is applied only when showing, so hiding with the default size leaves the holder's
// measurements alone.
void ShowHolder(const Engine::Ref<Engine::RectTransform>& holder, bool shown, Engine::Vector2 size = {}) {
    Engine::RectTransform* rect = holder.Get();
    if (!rect) return;
    if (shown) rect->SetSizeDelta(size);
    rect->Object()->SetActive(shown);
}

// Without the localization controller the entry key itself becomes the text, for example "Scan".
std::string Localized(const char* entry) {
    auto* localization = ApplicationManagement::LocalizationController::Instance.Get();
    return localization ? localization->GetLocalizedString("LoyaltyModule", entry) : entry;
}

// The saved-card key: "USER_" + name for the user's own cards, else the provider id.
std::string CardKey(const LoyaltyProvider& provider) {
    // A custom id already on the record is taken as it is; otherwise the manager builds the key,
    // so that lookups here match what it saved.
    if (provider.IsUserDefined && !provider.CustomId.empty()) return provider.CustomId;
    return User::LoyaltyFavoritesManager::CardKey(provider);
}

// Uses find, so that asking about an unsaved card adds no entry; such a card, or a missing
// manager, counts as not favourite.
bool CardIsFavorite(const LoyaltyProvider& provider) {
    auto* favorites = User::LoyaltyFavoritesManager::Instance.Get();
    if (!favorites) return false;
    auto it = favorites->allSavedCards.find(CardKey(provider));
    return it != favorites->allSavedCards.end() && it->second.IsFavorite;
}

// Apps are keyed by the provider id as text: id 42 is looked up as "42".
bool AppIsFavorite(const LoyaltyProvider& provider) {
    auto* favorites = User::LoyaltyFavoritesManager::Instance.Get();
    if (!favorites) return false;
    auto it = favorites->loyaltyAppDataCollection.find(std::to_string(provider.Id));
    return it != favorites->loyaltyAppDataCollection.end() && it->second.IsFavorite;
}

}  // namespace

void LoyaltyProviderControl::Awake() {
    Control::Awake();
    if (auto* favorite = favoritesButton.Get()) favorite->OnClick().AddListener(this, [this] { ToggleFavorite(); });
    if (Engine::Button* details = detailsButton.Get()) details->onClick.AddListener(this, [this] { OnDetailsClicked(); });
    if (auto* action = scanButton.Get()) action->OnClick().AddListener(this, [this] { OnActionClicked(); });
}

void LoyaltyProviderControl::OnEnable() {
    Control::OnEnable();
    ShowFavoriteFlag();
}

// Without a provider the button is off; a type that is neither app nor card leaves it unchanged.
void LoyaltyProviderControl::ShowFavoriteFlag() {
    auto* favorite = favoritesButton.Get();
    if (!favorite) return;
    if (!provider) {
        favorite->SetActive(false);
        return;
    }
    if (type == LoyaltyGeneralType::App)
        favorite->SetActive(AppIsFavorite(*provider));
    else if (type == LoyaltyGeneralType::PhysicalCard || type == LoyaltyGeneralType::DigitalCard)
        favorite->SetActive(CardIsFavorite(*provider));
}

// The state sent with the event is ignored. A key equal to the row's provider id, "42" for id 42,
// makes the row read the saved flag again, and other keys are passed over.
void LoyaltyProviderControl::OnFavoriteStateChanged(const std::string& key, bool) {
    if (!provider || !User::LoyaltyFavoritesManager::Instance) return;
    if (key == std::to_string(provider->Id)) ShowFavoriteFlag();
}

// Leaves both events whichever one was joined, so the caller need not know the row's earlier type.
void LoyaltyProviderControl::StopListeningToFavorites() {
    if (auto* favorites = User::LoyaltyFavoritesManager::Instance.Get()) {
        favorites->OnCardFavoriteStateUpdated.Unsubscribe(this, &LoyaltyProviderControl::OnFavoriteStateChanged);
        favorites->OnAppFavoriteStateUpdated.Unsubscribe(this, &LoyaltyProviderControl::OnFavoriteStateChanged);
    }
}

// Negates the saved state rather than the button's, then reads it back from the manager, so the
// button shows what was really stored.
void LoyaltyProviderControl::ToggleFavorite() {
    auto* favorites = User::LoyaltyFavoritesManager::Instance.Get();
    if (!provider || !favorites) return;
    if (type == LoyaltyGeneralType::App) {
        favorites->SetAppToFavoriteList(*provider, !AppIsFavorite(*provider));
    } else if (type == LoyaltyGeneralType::PhysicalCard || type == LoyaltyGeneralType::DigitalCard) {
        favorites->SetCardFavoriteState(*provider, type, !CardIsFavorite(*provider));
    }
    ShowFavoriteFlag();
}

void LoyaltyProviderControl::OnActionClicked() {
    if (!provider) return;
    EventLogging::AnalyticsEventDetails details;
    details.clientId = provider->ClientId;
    details.loyaltyProviderId = provider->Id;
    details.loyaltyProviderName = provider->Name;
    if (type == LoyaltyGeneralType::App) {
        std::optional<std::string> link = LoyaltyProviderWindow::LinkOf(*provider, type);
        // An app without a link ends here, so it is neither logged as a download nor opened.
        if (!link) return;
        EventLogging::AnalyticsEvent::Log("loyalty_module", "app_download_button_click", provider->Name, details);
        Engine::Application::OpenURL(*link);
        return;
    }
    if (type != LoyaltyGeneralType::PhysicalCard && type != LoyaltyGeneralType::DigitalCard) return;
    auto* favorites = User::LoyaltyFavoritesManager::Instance.Get();
    auto* controller = LoyaltyController::Instance.Get();
    // Without a manager no code can be found, and the scan starts as one for a new card.
    bool hasCode = favorites && favorites->ContainsCardInMyList(*provider, type).second;
    EventLogging::AnalyticsEvent::Log("loyalty_module", "card_scan_button_click", provider->Name, details);
    if (!controller) return;
    // The row can be rebound to another provider while the scan screen is open. These copies keep
    // the scanned provider alive and make sure the code lands on it, not on the row's new record.
    std::shared_ptr<LoyaltyProvider> scanned = provider;
    LoyaltyGeneralType kind = type;
    controller->StartScan(scanned, kind, !hasCode, [scanned, kind](bool success, const std::string&, const std::string& code) {
        // A failed scan changes nothing. On success the record and the manager both get the code,
        // without touching the row, which may be gone.
        if (!success) return;
        (kind == LoyaltyGeneralType::PhysicalCard ? scanned->BarCode : scanned->QRCode) = code;
        if (auto* manager = User::LoyaltyFavoritesManager::Instance.Get()) manager->SetCardBarcode(*scanned, kind, code);
    });
}

void LoyaltyProviderControl::OnDetailsClicked() {
    if (!provider) return;
    bool app = type == LoyaltyGeneralType::App;
    // The same test sets whether the details button can be pressed in Initialize; the two have to
    // stay in step, or a live button would do nothing.
    if (IsBlank(app ? provider->AppDescription : provider->CardDescription)) return;
    auto* windows = ApplicationManagement::WindowsController::Instance.Get();
    auto* window = windows ? windows->GetWindow<LoyaltyProviderWindow>() : nullptr;
    if (!window) return;
    // The window may still hold this callback after the row is destroyed, so the row is captured
    // by Ref and checked before use.
    Engine::Ref<LoyaltyProviderControl> self(this);
    window->Open(provider, type, [self] {
        if (self) self->ShowFavoriteFlag();
    }, true);
}

// Rebinds the row in a fixed order: release what belongs to the earlier record, clear the visible
// parts, then fill in the new one. A null value stops after the clearing and leaves an empty row
// with its loading indicators on.
void LoyaltyProviderControl::Initialize(std::shared_ptr<LoyaltyProvider> value, LoyaltyGeneralType kind) {
    StopWaitingForLogo();
    // Without this a reused row would add a subscription at each rebinding, or listen to card and
    // app events at once.
    StopListeningToFavorites();
    type = kind;
    bool ownCard = value && value->IsUserDefined;
    // A card the user added has no logo to load, so its indicators stay off; for other records
    // they run until ShowLogo stops the matching one.
    ShowIndicator(cardLoadingIndicator, !ownCard);
    ShowIndicator(appLoadingIndicator, !ownCard);
    if (auto* favorite = favoritesButton.Get()) favorite->SetActive(false);
    if (Engine::Text* name = nameText.Get()) name->SetText("");
    provider = std::move(value);
    // Both holders are hidden because the earlier record may have been of the other kind; the
    // right one is shown again below.
    ShowHolder(cardLogoImageHolder, false);
    ShowHolder(appLogoImageHolder, false);
    if (!provider) return;
    provider->DownloadLogoImage(kind);

    bool app = kind == LoyaltyGeneralType::App;
    bool card = kind == LoyaltyGeneralType::PhysicalCard || kind == LoyaltyGeneralType::DigitalCard;
    if (!app && !card) return;
    if (auto* favorites = User::LoyaltyFavoritesManager::Instance.Get()) {
        // Only the event that matches the row's kind is joined, so a change to the provider's app
        // does not reach its card row.
        Engine::Event<const std::string&, bool>& changed =
            app ? favorites->OnAppFavoriteStateUpdated : favorites->OnCardFavoriteStateUpdated;
        changed.Subscribe(this, &LoyaltyProviderControl::OnFavoriteStateChanged);
    }

    if (Engine::Image* mark = typeImage.Get()) {
        mark->Object()->SetActive(card);
        if (card) mark->SetSprite(kind == LoyaltyGeneralType::PhysicalCard ? typeBarcodeSprite : typeQRCodeSprite);
    }
    if (Engine::Button* details = detailsButton.Get())
        details->SetInteractable(!IsBlank(app ? provider->AppDescription : provider->CardDescription));
    if (app)
        ShowHolder(appLogoImageHolder, true, APP_LOGO_SIZE);
    else
        ShowHolder(cardLogoImageHolder, true, CARD_LOGO_SIZE);
    if (auto* action = scanButton.Get()) action->SetText(Localized(app ? "Download" : "Scan"));
    // The name of a card the user added is typed text: it shows as typed.
    if (Engine::Text* name = nameText.Get()) name->SetText(Utility::RichTextUtility::Escape(provider->Name));

    // Cards the user added skip the logo altogether. For the rest the picture may already be
    // present, and only when it is missing does the row wait for the ready event.
    if (app || !provider->IsUserDefined) {
        bool present = app ? provider->AppLogoImage != nullptr : provider->CardLogoImage != nullptr;
        if (present) {
            ShowLogo(app);
        } else {
            logoProvider_ = provider.get();
            logoWaitIsApp_ = app;
            Engine::Event<>& ready = app ? provider->OnAppLogoImageReady : provider->OnCardLogoImageReady;
            logoConnection_ = ready.Subscribe(this, [this] {
                // Both values are copied first, because StopWaitingForLogo clears the wait's
                // provider.
                LoyaltyProvider* waitedFor = logoProvider_.Get();
                bool wasApp = logoWaitIsApp_;
                StopWaitingForLogo();
                // A row that was given another provider meanwhile ignores the late logo.
                if (waitedFor && provider.get() == waitedFor) ShowLogo(wasApp);
            });
        }
    }
    if (auto* favorite = favoritesButton.Get()) favorite->SetActive(app ? AppIsFavorite(*provider) : CardIsFavorite(*provider));
    LogShown(app ? "apps_scroll" : "cards_scroll");
}

// The kind comes in as an argument, so that a finished wait shows the picture it waited for. The
// indicator stops even when the row has no image to fill.
void LoyaltyProviderControl::ShowLogo(bool app) {
    if (!provider) return;
    Engine::Image* image = app ? appLogoImage.Get() : cardLogoImage.Get();
    if (image) {
        image->SetSprite(app ? provider->AppLogoImage : provider->CardLogoImage);
        image->SetEnabled(true);
    }
    ShowIndicator(app ? appLoadingIndicator : cardLoadingIndicator, false);
}

// Logs an id only if shownIds does not hold it yet: showing ids 7, 9 and 7 again gives two events.
// The app and card events share the list, so whichever comes first for an id is the one logged.
void LoyaltyProviderControl::LogShown(const char* eventName) {
    if (std::find(shownIds.begin(), shownIds.end(), provider->Id) != shownIds.end()) return;
    shownIds.push_back(provider->Id);
    EventLogging::AnalyticsEventDetails details;
    details.clientId = provider->ClientId;
    details.loyaltyProviderId = provider->Id;
    details.loyaltyProviderName = provider->Name;
    EventLogging::AnalyticsEvent::Log("loyalty_module", eventName, "[" + provider->Name + "]", details);
}

// Unsubscribes from the event chosen when the wait began, if that provider still exists; with no
// wait open it only resets the fields.
void LoyaltyProviderControl::StopWaitingForLogo() {
    if (LoyaltyProvider* waited = logoProvider_.Get())
        (logoWaitIsApp_ ? waited->OnAppLogoImageReady : waited->OnCardLogoImageReady).Unsubscribe(logoConnection_);
    logoProvider_ = nullptr;
    logoConnection_ = 0;
}

// The provider and the manager can outlive the row, so their events must drop it before it goes.
void LoyaltyProviderControl::OnDestroy() {
    StopWaitingForLogo();
    StopListeningToFavorites();
    Control::OnDestroy();
}

}  // namespace Orvalis::UI::Views::Loyalty
