/*
 * Shows one special promotion with its name, banner, content viewer and link button. Open first
 * blanks the window, then fills it from the promotion, and OnBannerReady assigns the banner either
 * at once or when the promotion announces the image. listeningTo_ remembers weakly which promotion
 * may hold the subscription, so Detach can unsubscribe on the next Open and on destruction.
 */
#include "modules/promotions/windows/SpecialPromotionWindow.hpp"

#include "data/media/GifPlayer.hpp"
#include "data/media/TextAndImageViewerControl.hpp"
#include "data/models/SpecialPromotion.hpp"
#include "engine/image/Sprite.hpp"
#include "framework/controls/ButtonControl.hpp"
#include "framework/windows/WindowHeader.hpp"
#include "modules/promotions/windows/PromotionBannerWindow.hpp"

namespace Orvalis::UI::Windows {

using Database::Models::SpecialPromotion;

void SpecialPromotionWindow::Detach() {
    // A promotion that has already been freed took its event with it, so a failed lock needs no
    // further work.
    if (auto previous = listeningTo_.lock())
        previous->OnBannerImageReady.Unsubscribe(this, &SpecialPromotionWindow::OnBannerReady);
    listeningTo_.reset();
}

void SpecialPromotionWindow::OnDestroy() {
    Detach();
    Window::OnDestroy();
}

void SpecialPromotionWindow::Open(std::shared_ptr<SpecialPromotion> p, bool) {
    Window::Open(true);
    Detach();
    specialPromotion = std::move(p);
    // The controls are reset before the null check, so opening without a promotion does not leave
    // the last one's content on show.
    if (GifPlayer* gif = bannerGifPlayer.Get()) {
        gif->Clear();
        gif->Object()->SetActive(false);
    }
    TextAndImageViewerControl* viewer = scrollView.Get();
    if (viewer) viewer->Init();
    if (auto* button = openUrlButton.Get()) {
        if (auto* parent = button->Object()->Parent()) parent->SetActive(false);
        // Without this the link handler of the promotion shown before would still run on a click.
        button->OnClick().RemoveAllListeners();
        button->SetText(PromotionBannerWindow::LinkLabel(false));
    }
    if (auto* header = Header()) header->SetTitleText("");
    if (viewer) viewer->Assign(nullptr, 0);

    SpecialPromotion* promotion = specialPromotion.get();
    if (!promotion) return;
    listeningTo_ = specialPromotion;
    if (auto* header = Header()) header->SetTitleText(promotion->Name);
    if (promotion->ShowBannerImage && promotion->ImagesCount > 0) {
        promotion->OnBannerImageReady.Unsubscribe(this, &SpecialPromotionWindow::OnBannerReady);
        if (promotion->BannerImage) OnBannerReady();
        else promotion->OnBannerImageReady.Subscribe(this, &SpecialPromotionWindow::OnBannerReady);
    }
    if (viewer) viewer->Assign(specialPromotion, 0);
    if (PromotionBannerWindow::IsWebLink(promotion->WebPageUrl)) {
        if (auto* button = openUrlButton.Get()) {
            if (auto* parent = button->Object()->Parent()) parent->SetActive(true);
            // The handler holds its own reference, so the promotion stays alive while the button
            // can open its link.
            std::shared_ptr<SpecialPromotion> shown = specialPromotion;
            button->OnClick().AddListener(this, [shown] { PromotionBannerWindow::OpenLink(shown, false); });
        }
    }
}

void SpecialPromotionWindow::OnBannerReady() {
    SpecialPromotion* promotion = specialPromotion.get();
    if (!promotion) return;
    // Removed on the first call, so a later announcement does not assign the banner again.
    promotion->OnBannerImageReady.Unsubscribe(this, &SpecialPromotionWindow::OnBannerReady);
    GifPlayer* gif = bannerGifPlayer.Get();
    if (!gif) return;
    gif->Object()->SetActive(true);
    gif->AssignSprites(promotion->BannerImage, promotion->Image1Path.value_or(""), promotion->ImagesCount);
}

}  // namespace Orvalis::UI::Windows
