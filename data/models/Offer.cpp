/*
 * Fetches an offer's brand logo and picture on request and words its validity period. Each
 * download has its own in-progress flag, set before the request and cleared in the callback, so
 * repeated calls do not overlap. The callbacks hold a Ref and do nothing once the offer is gone.
 */
#include "data/models/Offer.hpp"

#include <utility>

#include "data/controller/DatabaseContext.hpp"
#include "data/models/PromoValidityText.hpp"
#include "data/models/RecordPictures.hpp"
#include "engine/image/Sprite.hpp"
#include "framework/utilities/IDUtility.hpp"

namespace Orvalis::Database::Models {

using Controller::DatabaseContext;

std::string Offer::SearchableName() const { return Utility::Identifiers::IDUtility::ToSearchable(Name); }

void Offer::DownloadBrandImage() {
    if (BrandImage || isDownloadingBrandImage) return;
    DatabaseContext* client = RecordPictures::Client("Offer", Id, "brand logo download");
    if (!client) return;
    // Set before the request: were the callback to run before DownloadImage returned, setting it
    // afterwards would leave it true and block later calls.
    isDownloadingBrandImage = true;
    Engine::Ref<Offer> self(this);
    (void)client->DownloadImage(BrandImagePath.value_or(""),
                                DatabaseContext::SpriteCallback([self](std::shared_ptr<Engine::Sprite> sprite) {
                                    Offer* offer = self.Get();
                                    if (!offer) return;
                                    offer->BrandImage = std::move(sprite);
                                    offer->isDownloadingBrandImage = false;
                                    // Raised last, so a handler sees the stored logo and, if that
                                    // is null, can call DownloadBrandImage again at once.
                                    offer->OnBrandImageReady.Raise();
                                }));
}

void Offer::DownloadImage() {
    if (Image || isDownloadingImage || !ImagePath || ImagePath->empty()) return;
    DatabaseContext* client = RecordPictures::Client("Offer", Id, "picture download");
    if (!client) return;
    isDownloadingImage = true;
    Engine::Ref<Offer> self(this);
    (void)client->DownloadImage(*ImagePath, DatabaseContext::SpriteCallback([self](std::shared_ptr<Engine::Sprite> sprite) {
        Offer* offer = self.Get();
        if (!offer) return;
        offer->Image = std::move(sprite);
        offer->isDownloadingImage = false;
        // Passes the member because sprite has been moved from by now.
        offer->OnImageReady.Raise(offer->Image);
    }));
}

std::string Offer::GetAvailabilityDateAsString() const { return GetAvailabilityDateAsString(Engine::DateTime::Now()); }

std::string Offer::GetAvailabilityDateAsString(Engine::DateTime now) const {
    return PromoValidityText::Format(PromoStartDate, PromoEndDate, 11, "", now);
}

}  // namespace Orvalis::Database::Models
