/*
 * Loads and drops a catalogue's first page and words its validity dates. DownloadPage1 numbers
 * each request, and the callback stores a page only if the flag and number still match, which is
 * how ClearPage1 cancels a download without stopping it.
 */
#include "data/models/Catalog.hpp"

#include <utility>

#include "data/controller/DatabaseContext.hpp"
#include "data/models/NoImage.hpp"
#include "data/models/PromoValidityText.hpp"
#include "data/models/RecordPictures.hpp"
#include "engine/image/Sprite.hpp"
#include "framework/utilities/IDUtility.hpp"

namespace Orvalis::Database::Models {

using Controller::DatabaseContext;

std::string Catalog::SearchableName() const { return Utility::Identifiers::IDUtility::ToSearchable(Name); }

void Catalog::DownloadPage1() {
    if (Page1 || isDownloadingPage1) return;
    DatabaseContext* client = RecordPictures::Client("Catalog", Id, "first page download");
    if (!client) return;
    isDownloadingPage1 = true;
    const std::uint64_t request = ++page1Request;
    Engine::Ref<Catalog> self(this);
    DatabaseContext::SpriteCallback onLoaded = [self, request](std::shared_ptr<Engine::Sprite> sprite) {
        Catalog* catalog = self.Get();
        // After a clear the flag is false and the answer is dropped. If request 1 is cleared and
        // request 2 started, the flag is true again, but 1 differs from 2 and the late answer is
        // still dropped.
        if (!catalog || !catalog->isDownloadingPage1 || catalog->page1Request != request) return;
        catalog->Page1 = sprite ? std::move(sprite) : NoImage::Sprite();
        // Reset before the event, so listeners see the download as finished.
        catalog->isDownloadingPage1 = false;
        catalog->OnPage1ImageReady.Raise();
    };
    (void)client->DownloadImage(Page1Path.value_or(""), std::move(onLoaded));
}

void Catalog::ClearPage1() {
    isDownloadingPage1 = false;
    // Dropping the handle releases a downloaded page; the shared placeholder lives on in its
    // resource.
    Page1.reset();
}

std::string Catalog::GetPromoValidityDateText() const { return GetPromoValidityDateText(Engine::DateTime::Now()); }

std::string Catalog::GetPromoValidityDateText(Engine::DateTime now) const {
    return PromoValidityText::Format(PromoStartDate, PromoEndDate, VALIDITY_WINDOW_MONTHS, NO_END_TEXT, now);
}

}  // namespace Orvalis::Database::Models
