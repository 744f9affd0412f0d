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
#include "modules/loyalty/favorites/LoyaltyFavoritesManager.hpp"
#include "shell/localization/LocalizationController.hpp"

namespace Orvalis::UI::Views::Loyalty {

using Database::Models::LoyaltyProvider;

namespace {

bool IsBlank(const std::optional<std::string>& text) {
    return !text || std::string_view(*text).find_first_not_of(" \t\r\n\v\f") == std::string_view::npos;
}

void ShowIndicator(const Engine::Ref<UI::Misc::LoadingIndicator>& indicator, bool shown) {
    if (UI::Misc::LoadingIndicator* i = indicator.Get()) i->Show(shown);
}

void ShowHolder(const Engine::Ref<Engine::RectTransform>& holder, bool shown, Engine::Vector2 size = {}) {
    Engine::RectTransform* rect = holder.Get();
    if (!rect) return;
    if (shown) rect->SetSizeDelta(size);
    rect->Object()->SetActive(shown);
}

std::string Localized(const char* entry) {
    auto* localization = ApplicationManagement::LocalizationController::Instance.Get();
    return localization ? localization->GetLocalizedString("LoyaltyModule", entry) : entry;
}

// The saved-card key: "USER_" + name for the user's own cards, else the provider id.
std::string CardKey(const LoyaltyProvider& provider) {
    return provider.IsUserDefined ? provider.CustomId : std::to_string(provider.Id);
}

bool CardIsFavorite(const LoyaltyProvider& provider) {
    auto* favorites = User::LoyaltyFavoritesManager::Instance.Get();
    if (!favorites) return false;
    auto it = favorites->allSavedCards.find(CardKey(provider));
    return it != favorites->allSavedCards.end() && it->second.IsFavorite;
}

bool AppIsFavorite(const LoyaltyProvider& provider) {
    auto* favorites = User::LoyaltyFavoritesManager::Instance.Get();
    if (!favorites) return false;
    auto it = favorites->loyaltyAppDataCollection.find(std::to_string(provider.Id));
    return it != favorites->loyaltyAppDataCollection.end() && it->second.IsFavorite;
}

}  // namespace

void LoyaltyProviderControl::Initialize(std::shared_ptr<LoyaltyProvider> value, LoyaltyGeneralType kind) {
    StopWaitingForLogo();
    type = kind;
    bool ownCard = value && value->IsUserDefined;
    ShowIndicator(cardLoadingIndicator, !ownCard);
    ShowIndicator(appLoadingIndicator, !ownCard);
    if (auto* favorite = favoritesButton.Get()) favorite->SetActive(false);
    if (Engine::Text* name = nameText.Get()) name->SetText("");
    provider = std::move(value);
    ShowHolder(cardLogoImageHolder, false);
    ShowHolder(appLogoImageHolder, false);
    if (!provider) return;
    provider->DownloadLogoImage(kind);

    bool app = kind == LoyaltyGeneralType::App;
    bool card = kind == LoyaltyGeneralType::PhysicalCard || kind == LoyaltyGeneralType::DigitalCard;
    if (!app && !card) return;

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

    if (app || !provider->IsUserDefined) {
        bool present = app ? provider->AppLogoImage != nullptr : provider->CardLogoImage != nullptr;
        if (present) {
            ShowLogo(app);
        } else {
            logoProvider_ = provider.get();
            logoWaitIsApp_ = app;
            Engine::Event<>& ready = app ? provider->OnAppLogoImageReady : provider->OnCardLogoImageReady;
            logoConnection_ = ready.Subscribe(this, [this] {
                LoyaltyProvider* waitedFor = logoProvider_.Get();
                bool wasApp = logoWaitIsApp_;
                StopWaitingForLogo();
                if (waitedFor && provider.get() == waitedFor) ShowLogo(wasApp);
            });
        }
    }
    if (auto* favorite = favoritesButton.Get()) favorite->SetActive(app ? AppIsFavorite(*provider) : CardIsFavorite(*provider));
    LogShown(app ? "apps_scroll" : "cards_scroll");
}

void LoyaltyProviderControl::ShowLogo(bool app) {
    if (!provider) return;
    Engine::Image* image = app ? appLogoImage.Get() : cardLogoImage.Get();
    if (image) {
        image->SetSprite(app ? provider->AppLogoImage : provider->CardLogoImage);
        image->SetEnabled(true);
    }
    ShowIndicator(app ? appLoadingIndicator : cardLoadingIndicator, false);
}

void LoyaltyProviderControl::LogShown(const char* eventName) {
    if (std::find(shownIds.begin(), shownIds.end(), provider->Id) != shownIds.end()) return;
    shownIds.push_back(provider->Id);
    EventLogging::AnalyticsEventDetails details;
    details.clientId = provider->ClientId;
    details.loyaltyProviderId = provider->Id;
    details.loyaltyProviderName = provider->Name;
    EventLogging::AnalyticsEvent::Log("loyalty_module", eventName, "[" + provider->Name + "]", details);
}

void LoyaltyProviderControl::StopWaitingForLogo() {
    if (LoyaltyProvider* waited = logoProvider_.Get())
        (logoWaitIsApp_ ? waited->OnAppLogoImageReady : waited->OnCardLogoImageReady).Unsubscribe(logoConnection_);
    logoProvider_ = nullptr;
    logoConnection_ = 0;
}

void LoyaltyProviderControl::OnDestroy() {
    StopWaitingForLogo();
    Control::OnDestroy();
}

}  // namespace Orvalis::UI::Views::Loyalty
