/*
 * Shows one special promotion at a time and opens its links. Open first clears the window and
 * drops the subscriptions to the previous promotion, then fills in what the new one has. Pictures
 * not loaded yet arrive later through OnBannerReady and OnPromoReady, which unsubscribe themselves
 * when called. Both handlers read _specialPromotion and not the sender, so Detach has to run
 * before that member changes. The static link helpers keep no window state.
 */
#include "modules/promotions/windows/PromotionBannerWindow.hpp"

#include <cctype>

#include "data/analytics/AnalyticsEvent.hpp"
#include "data/media/VideoPlayerControl.hpp"
#include "data/models/SpecialPromotion.hpp"
#include "engine/device/Application.hpp"
#include "engine/image/Sprite.hpp"
#include "framework/controls/ButtonControl.hpp"
#include "framework/controls/TextControl.hpp"
#include "framework/windows/WindowHeader.hpp"
#include "shell/app/ApplicationController.hpp"
#include "shell/localization/LocalizationController.hpp"

namespace Orvalis::UI::Windows {

using Database::Models::SpecialPromotion;

namespace {

bool Blank(const std::optional<std::string>& text) {
    if (!text) return true;
    // The cast is needed because std::isspace is undefined for negative char values, which bytes
    // of non-ASCII letters can be. An empty string skips the loop and counts as blank.
    for (char c : *text)
        if (!std::isspace(static_cast<unsigned char>(c))) return false;
    return true;
}

void Show(const Engine::Ref<Engine::SceneObject>& root, bool show) {
    if (auto* object = root.Get()) object->SetActive(show);
}

}  // namespace

bool PromotionBannerWindow::IsWebLink(const std::optional<std::string>& url) {
    if (Blank(url)) return false;
    for (const std::string scheme : {"http://", "https://"}) {
        if (url->size() <= scheme.size()) continue;
        bool same = true;
        for (std::size_t i = 0; i < scheme.size(); ++i)
            if (std::tolower(static_cast<unsigned char>((*url)[i])) != scheme[i]) same = false;
        if (same && url->find_first_of("/?# \t", scheme.size()) != scheme.size()) return true;
    }
    return false;
}

std::string PromotionBannerWindow::LinkLabel(bool buy) {
    auto* localization = ApplicationManagement::LocalizationController::Instance.Get();
    // Without a localization controller the labels are Croatian; every locale other than HR gets
    // English.
    bool croatian = !localization || localization->CurrentLocale() == ApplicationManagement::Locale::HR;
    if (buy) return croatian ? "Kupi" : "Buy";
    return croatian ? "Web stranica" : "Web page";
}

void PromotionBannerWindow::LogGoToUrl(const SpecialPromotion& promotion) {
    auto* app = ApplicationManagement::ApplicationController::Instance.Get();
    std::string tag = app ? app->CurrentModuleTag() : "root";
    // An empty tag skips just the event, and OpenLink still opens the page. A missing controller
    // is logged under "root" instead.
    if (tag.empty()) return;
    EventLogging::AnalyticsEvent::Log(
        tag, "banner_window_goto_url", "[" + promotion.Name + "]",
        {.clientId = promotion.ClientId, .specialPromotionId = promotion.Id, .specialPromotionName = promotion.Name});
}

void PromotionBannerWindow::OpenLink(const std::shared_ptr<SpecialPromotion>& promotion, bool buy) {
    if (!promotion) return;
    const std::optional<std::string>& url = buy ? promotion->BuyPageUrl : promotion->WebPageUrl;
    if (Blank(url)) return;
    LogGoToUrl(*promotion);
    Engine::Application::OpenURL(*url);
}

void PromotionBannerWindow::Detach() {
    // The weak reference does not keep the promotion alive; once it is gone there is nothing left
    // to unsubscribe from.
    if (auto previous = listeningTo_.lock()) {
        previous->OnBannerImageReady.Unsubscribe(this, &PromotionBannerWindow::OnBannerReady);
        previous->OnPromoImageReady.Unsubscribe(this, &PromotionBannerWindow::OnPromoReady);
    }
    listeningTo_.reset();
}

void PromotionBannerWindow::OnDestroy() {
    // Unsubscribing here keeps a picture that arrives late from calling into a destroyed window.
    Detach();
    Window::OnDestroy();
}

void PromotionBannerWindow::Open(std::shared_ptr<SpecialPromotion> p, bool) {
    Window::Open(true);
    // A promotion shown before must not fill this window when its pictures arrive late.
    Detach();
    _specialPromotion = std::move(p);

    if (auto* banner = _bannerVideoPlayer.Get()) banner->ResetVideoPlayer();
    Show(_bannerVideoPlayerRoot, false);
    if (auto* header = Header()) header->SetTitleText("");
    for (auto* button : {_openUrlButton.Get(), _buyUrlButton.Get()}) {
        if (!button) continue;
        // Each Open adds listeners that hold their own promotion, so the earlier ones must go or a
        // click would open the old page as well.
        button->OnClick().RemoveAllListeners();
        button->SetText(LinkLabel(button == _buyUrlButton.Get()));
    }
    Show(_openUrlButtonRoot, false);
    Show(_buyUrlButtonRoot, false);
    if (auto* text = _descriptionText.Get()) text->SetText("");
    Show(_descriptionTextRoot, false);
    if (auto* text = _promotionNameText.Get()) text->SetText("");
    Show(_promotionNameTextRoot, false);
    for (auto* player : {_aboveDescriptionPromotionImageVideoPlayer.Get(), _belowDescriptionPromotionImageVideoPlayer.Get()})
        if (player) player->ResetVideoPlayer();
    Show(_aboveDescriptionPromotionImageVideoPlayerRoot, false);
    Show(_belowDescriptionPromotionImageVideoPlayerRoot, false);

    SpecialPromotion* promotion = _specialPromotion.get();
    // The clearing above is already done, so a null promotion leaves an open, empty window.
    if (!promotion) return;
    listeningTo_ = _specialPromotion;

    // The header falls back from Name to Title. The body shows Title in any case, so without a
    // Name it stands in both places.
    if (auto* header = Header()) {
        if (!promotion->Name.empty()) header->SetTitleText(promotion->Name);
        else if (!promotion->Title.empty()) header->SetTitleText(promotion->Title);
    }
    if (!promotion->Description.empty()) {
        Show(_descriptionTextRoot, true);
        if (auto* text = _descriptionText.Get()) text->SetText(promotion->Description);
    }
    if (!promotion->Title.empty()) {
        Show(_promotionNameTextRoot, true);
        if (auto* text = _promotionNameText.Get()) text->SetText(promotion->Title);
    }

    const std::string bannerVideo = promotion->BannerVideoPath.value_or("");
    if (promotion->ShowBannerImage && promotion->ImagesCount > 0 && !promotion->PromoImageDisplayOnly) {
        promotion->OnBannerImageReady.Unsubscribe(this, &PromotionBannerWindow::OnBannerReady);
        // The order of the cases matters. A loaded image is shown at once, together with any
        // video. A path whose image is not there yet keeps the banner hidden until the event, even
        // if there is a video. A video alone is started with a null image.
        if (promotion->BannerImage) {
            Show(_bannerVideoPlayerRoot, true);
            if (auto* banner = _bannerVideoPlayer.Get()) banner->Initialize(promotion->BannerImage, bannerVideo);
        } else if (!promotion->BannerImagePath.value_or("").empty()) {
            promotion->OnBannerImageReady.Subscribe(this, &PromotionBannerWindow::OnBannerReady);
        } else if (!bannerVideo.empty()) {
            Show(_bannerVideoPlayerRoot, true);
            if (auto* banner = _bannerVideoPlayer.Get()) banner->Initialize(nullptr, bannerVideo);
        }
    }

    const std::string promoVideo = promotion->PromoVideoPath.value_or("");
    if (promotion->PromoImagesCount > 0 || !promoVideo.empty()) {
        promotion->OnPromoImageReady.Unsubscribe(this, &PromotionBannerWindow::OnPromoReady);
        // Here a video is enough even when PromoImagesCount is 0. With nothing to wait for, the
        // handler is called directly; its argument is unused.
        if (promotion->PromoImage) OnPromoReady(0);
        else if (!promotion->PromoImage1Path.value_or("").empty())
            promotion->OnPromoImageReady.Subscribe(this, &PromotionBannerWindow::OnPromoReady);
        else if (!promoVideo.empty()) OnPromoReady(0);
    }

    // The listeners share ownership of the promotion, so a click opens the one whose links were
    // tested here, and it stays alive until they are removed.
    std::shared_ptr<SpecialPromotion> shown = _specialPromotion;
    if (promotion->DisplayWebPageUrl && IsWebLink(promotion->WebPageUrl)) {
        Show(_openUrlButtonRoot, true);
        if (auto* button = _openUrlButton.Get()) button->OnClick().AddListener(this, [shown] { OpenLink(shown, false); });
    }
    if (promotion->DisplayBuyPageUrl && IsWebLink(promotion->BuyPageUrl)) {
        Show(_buyUrlButtonRoot, true);
        if (auto* button = _buyUrlButton.Get()) button->OnClick().AddListener(this, [shown] { OpenLink(shown, true); });
    }
}

void PromotionBannerWindow::OnBannerReady() {
    SpecialPromotion* promotion = _specialPromotion.get();
    if (!promotion) return;
    promotion->OnBannerImageReady.Unsubscribe(this, &PromotionBannerWindow::OnBannerReady);
    Show(_bannerVideoPlayerRoot, true);
    if (auto* banner = _bannerVideoPlayer.Get())
        banner->Initialize(promotion->BannerImage, promotion->BannerVideoPath.value_or(""));
}

void PromotionBannerWindow::OnPromoReady(int) {
    SpecialPromotion* promotion = _specialPromotion.get();
    if (!promotion) return;
    promotion->OnPromoImageReady.Unsubscribe(this, &PromotionBannerWindow::OnPromoReady);
    const std::string video = promotion->PromoVideoPath.value_or("");
    // TopAndBottom sets both flags, so both players get the same image and video; a position that
    // sets neither shows nothing.
    bool above = promotion->PromoImagePosition == ImagePosition::Top ||
                 promotion->PromoImagePosition == ImagePosition::TopAndBottom;
    bool below = promotion->PromoImagePosition == ImagePosition::Bottom ||
                 promotion->PromoImagePosition == ImagePosition::TopAndBottom;
    if (above) {
        Show(_aboveDescriptionPromotionImageVideoPlayerRoot, true);
        if (auto* player = _aboveDescriptionPromotionImageVideoPlayer.Get()) player->Initialize(promotion->PromoImage, video);
    }
    if (below) {
        Show(_belowDescriptionPromotionImageVideoPlayerRoot, true);
        if (auto* player = _belowDescriptionPromotionImageVideoPlayer.Get()) player->Initialize(promotion->PromoImage, video);
    }
}

}  // namespace Orvalis::UI::Windows
