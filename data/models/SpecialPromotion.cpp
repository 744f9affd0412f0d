/*
 * Builds the text of a sponsored banner and downloads its two pictures, the banner first and then
 * the description picture. A download sets its picture and raises the matching event, with the
 * placeholder if there is no client or no picture, unless the record has gone meanwhile. InitAll
 * takes a list of banners through this one at a time.
 */
#include "data/models/SpecialPromotion.hpp"

#include "data/controller/DatabaseContext.hpp"
#include "data/models/NoImage.hpp"
#include "data/models/PromoValidityText.hpp"
#include "data/models/RecordPictures.hpp"
#include "engine/image/Sprite.hpp"

namespace Orvalis::Database::Models {

using Controller::DatabaseContext;

std::string SpecialPromotion::GetPromoValidityDateText() const {
    return PromoValidityText::Format(PromoStartDate, PromoEndDate, 10, "Do isteka zaliha!", Engine::DateTime::Now());
}

std::string SpecialPromotion::GetText(int) const {
    if (!ShowDate) return Description;
    return GetPromoValidityDateText() + "\n\n" + Description;
}

Engine::Task<void> SpecialPromotion::DownAsync() {
    // The first frame's path overwrites the record's own before the download reads it: ImagesCount
    // 1 keeps BannerImagePath, 2 takes Image1Path, even when that is absent.
    if (ImagesCount >= 2) BannerImagePath = Image1Path;
    Engine::Ref<SpecialPromotion> self(this);
    DatabaseContext* client = RecordPictures::Client("SpecialPromotion", Id, "banner download");
    if (!client) {
        BannerImage = NoImage::Sprite();
        OnBannerImageReady.Raise();
    } else {
        DatabaseContext::SpriteCallback onBanner = [self](std::shared_ptr<Engine::Sprite> sprite) {
            SpecialPromotion* promotion = self.Get();
            if (!promotion) return;
            promotion->BannerImage = sprite ? std::move(sprite) : NoImage::Sprite();
            promotion->OnBannerImageReady.Raise();
        };
        // A named callback, not a temporary of the co_await: g++ 12 destroys those twice.
        co_await client->DownloadImage(BannerImagePath.value_or(""), std::move(onBanner));
    }
    // The record may have gone while the banner was downloading.
    if (SpecialPromotion* promotion = self.Get()) co_await promotion->DownloadPromoImage();
}

Engine::Task<void> SpecialPromotion::InitAll(std::vector<std::shared_ptr<SpecialPromotion>> banners,
                                             std::weak_ptr<void> alive) {
    // Init runs for the whole list before the first download, so it depends neither on `alive` nor
    // on how long the pictures take.
    for (auto& banner : banners)
        if (banner) banner->Init();
    // `alive` is looked at between banners: if it expires during the first of three, that one
    // finishes and the other two are skipped. The list is held by value, which keeps the banners
    // themselves alive across the awaits.
    for (std::size_t i = 0; !alive.expired() && i < banners.size(); ++i) {
        if (!banners[i]) continue;
        Engine::Task<void> pictures = banners[i]->DownAsync();
        co_await pictures;
    }
}

// The task is not awaited; the caller learns of the new picture through OnPromoImageReady.
void SpecialPromotion::DownloadDescriptionImage1(int) { (void)DownloadPromoImage(); }

Engine::Task<void> SpecialPromotion::DownloadPromoImage() {
    Engine::Ref<SpecialPromotion> self(this);
    DatabaseContext* client = RecordPictures::Client("SpecialPromotion", Id, "description picture download");
    if (!client) {
        PromoImage = NoImage::Sprite();
        OnPromoImageReady.Raise(0);
        co_return;
    }
    DatabaseContext::SpriteCallback onPromo = [self](std::shared_ptr<Engine::Sprite> sprite) {
        SpecialPromotion* promotion = self.Get();
        if (!promotion) return;
        promotion->PromoImage = sprite ? std::move(sprite) : NoImage::Sprite();
        promotion->OnPromoImageReady.Raise(0);
    };
    co_await client->DownloadImage(PromoImage1Path.value_or(""), std::move(onPromo));
}

}  // namespace Orvalis::Database::Models
