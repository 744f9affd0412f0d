/*
 * Shows one provider, as a card or as an app, with its logo, description, picture or video, link
 * and favourite button. Open stores the kind and the callback, then Refresh fills the window, and
 * pictures not yet loaded are awaited through the provider's events. logoProvider_ and
 * imageProvider_ remember whom the window waits for, and StopWaiting ends those waits before
 * another provider is shown or the window is destroyed. The kind in type picks the app or the card
 * variant of the provider's fields.
 */
#include "modules/loyalty/windows/LoyaltyProviderWindow.hpp"

#include <string_view>

#include "data/controller/BackendConfig.hpp"
#include "data/media/VideoPlayerControl.hpp"
#include "data/models/LoyaltyProvider.hpp"
#include "engine/device/Application.hpp"
#include "engine/ui/Image.hpp"
#include "framework/controls/ButtonControl.hpp"
#include "framework/controls/TextControl.hpp"
#include "modules/loyalty/favorites/LoyaltyFavoritesManager.hpp"
#include "shell/localization/LocalizationController.hpp"

namespace Orvalis::UI::Views::Loyalty {

using Orvalis::ImagePosition;

namespace {

bool IsBlank(const std::optional<std::string>& text) {
    return !text || std::string_view(*text).find_first_not_of(" \t\r\n\v\f") == std::string_view::npos;
}

bool IsCard(Database::Models::LoyaltyGeneralType type) {
    return type == Database::Models::LoyaltyGeneralType::PhysicalCard ||
           type == Database::Models::LoyaltyGeneralType::DigitalCard;
}

std::string Localized(const char* table, const char* entry) {
    auto* localization = ApplicationManagement::LocalizationController::Instance.Get();
    return localization ? localization->GetLocalizedString(table, entry) : entry;
}

}  // namespace

// The blank test comes before the address test because it also catches an absent link, which must
// not be dereferenced. A kind that is neither app nor card ends there too, as link was never set.
std::optional<std::string> LoyaltyProviderWindow::LinkOf(const LoyaltyProvider& provider, LoyaltyGeneralType type,
                                                         const std::optional<std::string>& storeLink) {
    std::optional<std::string> link;
    if (type == LoyaltyGeneralType::App)
        link = storeLink;
    else if (IsCard(type))
        link = provider.OfficialWebsiteUrl;
    // The addresses come from the backend: the system opens only web pages.
    if (IsBlank(link) || !Database::Controller::BackendConfig::IsWebAddress(*link)) return std::nullopt;
    return link;
}

std::optional<std::string> LoyaltyProviderWindow::LinkOf(const LoyaltyProvider& provider, LoyaltyGeneralType type) {
    return LinkOf(provider, type, type == LoyaltyGeneralType::App ? provider.GetAppDownloadLink() : std::nullopt);
}

void LoyaltyProviderWindow::Awake() {
    Window::Awake();
    if (auto* link = gotoUrlButton.Get()) link->OnClick().AddListener(this, [this] { OnGotoUrlClicked(); });
    if (auto* favorite = favoritesButton.Get()) favorite->OnClick().AddListener(this, [this] { ToggleFavorite(); });
}

void LoyaltyProviderWindow::Open(std::shared_ptr<LoyaltyProvider> value, LoyaltyGeneralType kind,
                                 std::function<void()> onFavoriteStatusChanged, bool fade) {
    // Set before Refresh, which reads type to choose between the app and the card fields.
    type = kind;
    onFavoriteStatusChangedCallback = std::move(onFavoriteStatusChanged);
    Window::Open(fade);
    Refresh(std::move(value));
}

void LoyaltyProviderWindow::Refresh(std::shared_ptr<LoyaltyProvider> value) {
    StopWaiting();
    // A reused window never shows the previous provider's picture or video.
    ResetMedia();
    provider = std::move(value);
    if (!provider) {
        Clear();
        return;
    }
    const bool app = type == LoyaltyGeneralType::App;
    const int variation = app ? 1 : 0;
    if (auto* text = _descriptionText.Get())
        text->SetText((app ? provider->AppDescription : provider->CardDescription).value_or(""));
    // Hidden until ShowLogo has set a sprite, so that a reused window does not show the previous
    // logo meanwhile.
    if (Engine::Image* image = providerImage.Get()) image->SetEnabled(false);
    if ((app ? provider->AppLogoImage : provider->CardLogoImage) != nullptr) {
        ShowLogo();
    } else {
        logoProvider_ = provider.get();
        logoWaitIsApp_ = app;
        // Acts once: the callback copies what it waited for, unsubscribes, and draws only if the
        // window still shows that provider in the same kind.
        logoConnection_ = (app ? provider->OnAppLogoImageReady : provider->OnCardLogoImageReady).Subscribe(this, [this] {
            LoyaltyProvider* waitedFor = logoProvider_.Get();
            bool wasApp = logoWaitIsApp_;
            if (waitedFor) (wasApp ? waitedFor->OnAppLogoImageReady : waitedFor->OnCardLogoImageReady).Unsubscribe(logoConnection_);
            logoProvider_ = nullptr;
            logoConnection_ = 0;
            if (waitedFor && waitedFor == provider.get() && wasApp == (type == LoyaltyGeneralType::App)) ShowLogo();
        });
    }
    // Asked for before the picture is tested below, so that one already present after this call is
    // used at once.
    provider->DownloadDescriptionImage(variation);
    const auto& imagePath = app ? provider->AppDescriptionImagePath : provider->CardDescriptionImagePath;
    const auto& videoPath = app ? provider->AppDescriptionVideoPath : provider->CardDescriptionVideoPath;
    const bool hasImagePath = imagePath && !imagePath->empty();
    const bool hasVideoPath = videoPath && !videoPath->empty();
    if (hasImagePath || hasVideoPath) {
        // A video path is enough to place the media at once, even with no picture loaded. A
        // picture path alone waits for the picture, and with neither path both players stay
        // hidden.
        if ((app ? provider->AppDescriptionImage : provider->CardDescriptionImage) != nullptr || hasVideoPath) {
            PlaceMedia();
        } else {
            imageProvider_ = provider.get();
            imageConnection_ = provider->OnDescriptionImageReady().Subscribe(this, [this](int) {
                LoyaltyProvider* waitedFor = imageProvider_.Get();
                if (waitedFor) waitedFor->OnDescriptionImageReady().Unsubscribe(imageConnection_);
                imageProvider_ = nullptr;
                imageConnection_ = 0;
                if (waitedFor && waitedFor == provider.get()) PlaceMedia();
            });
        }
    }
    if (auto* link = gotoUrlButton.Get()) link->SetText(app ? Localized("LoyaltyModule", "DownloadTheAppButton")
                                                            : Localized("General", "MoreOnWeb"));
    if (auto* name = nameText.Get()) name->SetText(provider->Name);
    if (auto* favorite = favoritesButton.Get()) favorite->SetActive(IsFavorite());
    // The click handler uses the same LinkOf, so the button appears only where there is an address
    // to open.
    if (auto* link = gotoUrlButton.Get()) link->Object()->SetActive(LinkOf(*provider, type).has_value());
}

void LoyaltyProviderWindow::ShowLogo() {
    Engine::Image* image = providerImage.Get();
    if (!image || !provider) return;
    image->SetSprite(type == LoyaltyGeneralType::App ? provider->AppLogoImage : provider->CardLogoImage);
    image->SetEnabled(true);
}

void LoyaltyProviderWindow::PlaceMedia() {
    if (!provider) return;
    const bool app = type == LoyaltyGeneralType::App;
    std::shared_ptr<Engine::Sprite> image = app ? provider->AppDescriptionImage : provider->CardDescriptionImage;
    const std::string video = (app ? provider->AppDescriptionVideoPath : provider->CardDescriptionVideoPath).value_or("");
    auto show = [&](const Engine::Ref<VideoPlayerControl>& control) {
        if (VideoPlayerControl* player = control.Get()) {
            player->Object()->SetActive(true);
            // The picture is null here when a video is placed before its picture has loaded.
            player->Initialize(image, video);
        }
    };
    // TopAndBottom gives both players the same picture and video; a position not listed here shows
    // nothing.
    switch (app ? provider->AppDescriptionImagePosition : provider->CardDescriptionImagePosition) {
        case ImagePosition::Top: show(_aboveTextVideoPlayerControl); break;
        case ImagePosition::Bottom: show(_belowTextVideoPlayerControl); break;
        case ImagePosition::TopAndBottom:
            show(_aboveTextVideoPlayerControl);
            show(_belowTextVideoPlayerControl);
            break;
        default: break;
    }
}

void LoyaltyProviderWindow::ResetMedia() {
    for (VideoPlayerControl* player : {_aboveTextVideoPlayerControl.Get(), _belowTextVideoPlayerControl.Get()}) {
        if (!player) continue;
        player->ResetVideoPlayer();
        player->Object()->SetActive(false);
    }
}

void LoyaltyProviderWindow::Clear() {
    // With provider null, a callback still waiting finds that its provider is no longer the one
    // shown, and draws nothing.
    provider = nullptr;
    if (Engine::Image* image = providerImage.Get()) {
        image->SetSprite(nullptr);
        image->SetEnabled(false);
    }
    if (auto* name = nameText.Get()) name->SetText("");
    if (auto* text = _descriptionText.Get()) text->SetText("");
    if (auto* favorite = favoritesButton.Get()) favorite->SetActive(false);
    if (auto* link = gotoUrlButton.Get()) link->Object()->SetActive(false);
    ResetMedia();
}

bool LoyaltyProviderWindow::IsFavorite() const {
    auto* favorites = User::LoyaltyFavoritesManager::Instance.Get();
    if (!favorites || !provider) return false;
    if (type == LoyaltyGeneralType::App) return favorites->ContainsAppInFavoritesList(*provider);
    // For a card the answer is the second half of the returned pair.
    return favorites->ContainsCardInFavoritesList(*provider).second;
}

void LoyaltyProviderWindow::ToggleFavorite() {
    auto* favorites = User::LoyaltyFavoritesManager::Instance.Get();
    if (!favorites || !provider) return;
    // Both calls pass the opposite of the current state. A kind that is neither app nor card
    // leaves without running the callback.
    if (type == LoyaltyGeneralType::App)
        favorites->SetAppToFavoriteList(*provider, !IsFavorite());
    else if (IsCard(type))
        favorites->SetCardFavoriteState(*provider, type, !IsFavorite());
    else
        return;
    // Read back from the manager, so that the button shows the stored state and not an assumed
    // one. The callback comes last, when both are up to date.
    if (auto* favorite = favoritesButton.Get()) favorite->SetActive(IsFavorite());
    if (onFavoriteStatusChangedCallback) onFavoriteStatusChangedCallback();
}

void LoyaltyProviderWindow::OnGotoUrlClicked() {
    if (!provider) return;
    if (std::optional<std::string> link = LinkOf(*provider, type)) Engine::Application::OpenURL(*link);
}

// logoWaitIsApp_, not type, picks the event to leave: Open changes type first, so a window waiting
// for a card logo and reopened for an app would otherwise unsubscribe from the wrong event. A
// second call finds both providers null and has nothing to undo.
void LoyaltyProviderWindow::StopWaiting() {
    if (LoyaltyProvider* waited = logoProvider_.Get())
        (logoWaitIsApp_ ? waited->OnAppLogoImageReady : waited->OnCardLogoImageReady).Unsubscribe(logoConnection_);
    logoProvider_ = nullptr;
    logoConnection_ = 0;
    if (LoyaltyProvider* waited = imageProvider_.Get()) waited->OnDescriptionImageReady().Unsubscribe(imageConnection_);
    imageProvider_ = nullptr;
    imageConnection_ = 0;
}

void LoyaltyProviderWindow::OnDestroy() {
    // The event callbacks hold a plain pointer to this window, and the shared provider may live
    // longer, so an event after destruction would reach a dead window.
    StopWaiting();
    Window::OnDestroy();
}

}  // namespace Orvalis::UI::Views::Loyalty
