/*
 * Prepares a retailer's colour and downloads its logo and map pin. The pictures come by two
 * routes: DownAsync fetches the logo and then the pin with its grey copy, while DownloadLogoImage
 * and DownloadMapPinImage each fetch one picture on demand and skip it when it is already there.
 * Callbacks hold a Ref to the record and check it before writing, since the record may be gone
 * when a download ends. A null result is replaced by the placeholder picture.
 */
#include "data/models/Retailer.hpp"

#include <utility>
#include <vector>

#include "data/controller/DatabaseContext.hpp"
#include "data/models/NoImage.hpp"
#include "data/models/RecordPictures.hpp"
#include "engine/core/Log.hpp"
#include "engine/image/ColorUtility.hpp"
#include "engine/image/Sprite.hpp"
#include "engine/image/Texture2D.hpp"
#include "framework/utilities/IDUtility.hpp"

namespace Orvalis::Database::Models {

using Controller::DatabaseContext;

std::string Retailer::SearchableName() const { return Utility::Identifiers::IDUtility::ToSearchable(Name); }

void Retailer::Init() {
    if (BackgroundColorHex.empty()) return;
    Engine::Color color;
    // The field holds bare digits, so the parser gets its '#' here. A text that does not parse
    // leaves BackgroundColor unchanged, white by default.
    if (Engine::ColorUtility::TryParseHtmlString("#" + BackgroundColorHex, color)) BackgroundColor = color;
}

void Retailer::DownloadLogoImage() {
    if (LogoImage || isDownloadingLogoImage) return;
    DatabaseContext* client = RecordPictures::Client("Retailer", Id, "logo download");
    if (!client) return;
    // Set before the request starts, so that a callback running during the call still leaves the
    // flag cleared.
    isDownloadingLogoImage = true;
    Engine::Ref<Retailer> self(this);
    (void)client->DownloadImage(LogoImagePath, DatabaseContext::SpriteCallback([self](std::shared_ptr<Engine::Sprite> sprite) {
        Retailer* retailer = self.Get();
        if (!retailer) return;
        // Picture and flag are both settled before the event, so a listener sees the finished
        // state.
        retailer->LogoImage = sprite ? std::move(sprite) : NoImage::Sprite();
        retailer->isDownloadingLogoImage = false;
        retailer->OnLogoImageReady.Raise();
    }));
}

Engine::Task<bool> Retailer::DownloadMapPinImage() {
    // One return serves two cases: true when the pin is already present, false when there is no
    // path to load it from.
    if (MapPinImage || MapPinImagePath.empty()) co_return MapPinImage != nullptr;
    DatabaseContext* client = RecordPictures::Client("Retailer", Id, "map pin download");
    if (!client) co_return false;
    Engine::Ref<Retailer> self(this);
    DatabaseContext::TextureCallback storePin = [self](std::shared_ptr<Engine::Texture2D> texture) {
        if (Retailer* retailer = self.Get()) retailer->MapPinImage = texture ? std::move(texture) : NoImage::Texture();
    };
    Engine::Task<bool> pinDownload = client->DownloadImage(MapPinImagePath, std::move(storePin));
    co_await pinDownload;
    // The record may have gone while the pin was downloading.
    Retailer* retailer = self.Get();
    co_return retailer && retailer->MapPinImage != nullptr;
}

Engine::Task<void> Retailer::DownAsync() {
    Engine::Ref<Retailer> self(this);
    // Held as a Ref, unlike in the other downloads, because it is used again after the co_await,
    // when the client may have gone.
    Engine::Ref<DatabaseContext> client = RecordPictures::Client("Retailer", Id, "picture download");
    if (!client) co_return;

    DatabaseContext::SpriteCallback storeLogo = [self](std::shared_ptr<Engine::Sprite> sprite) {
        Retailer* retailer = self.Get();
        if (!retailer) return;
        retailer->LogoImage = sprite ? std::move(sprite) : NoImage::Sprite();
        retailer->OnLogoImageReady.Raise();
    };
    Engine::Task<void> logoDownload = client->DownloadImage(LogoImagePath, std::move(storeLogo));
    co_await logoDownload;

    // The record is fetched anew after the wait; from here on its members must be reached through
    // this pointer, not through this.
    Retailer* retailer = self.Get();
    if (!retailer || retailer->MapPinImagePath.empty()) co_return;
    if (!client) client = RecordPictures::Client("Retailer", retailer->Id, "map pin download");
    if (!client) co_return;
    DatabaseContext::TextureCallback storePin = [self](std::shared_ptr<Engine::Texture2D> texture) {
        Retailer* retailer = self.Get();
        if (!retailer) return;
        if (texture) {
            // The grey copy must be made before the move on the next line empties texture. It is
            // null when the pixels cannot be read, while the pin itself is still stored.
            retailer->MapPinImageDisabled = ConvertToGrayscaleWithAlpha(*texture);
            retailer->MapPinImage = std::move(texture);
        } else {
            retailer->MapPinImage = NoImage::Texture();
            // The placeholder is shared by both fields without a grey version.
            retailer->MapPinImageDisabled = retailer->MapPinImage;
        }
    };
    Engine::Task<bool> pinDownload = client->DownloadImage(retailer->MapPinImagePath, std::move(storePin));
    co_await pinDownload;
}

std::shared_ptr<Engine::Texture2D> Retailer::ConvertToGrayscaleWithAlpha(const Engine::Texture2D& texture) {
    if (!texture.IsReadable()) {
        Engine::Log::Error("ConvertToGrayscaleWithAlpha: the texture \"" + texture.Name() + "\" is not readable");
        return nullptr;
    }
    auto grey = std::make_shared<Engine::Texture2D>(texture.Width(), texture.Height(), texture.Format(),
                                                    texture.MipmapCount() > 1);
    std::vector<Engine::Color> pixels = texture.GetPixels();
    for (Engine::Color& p : pixels) {
        // The weights add up to 1, so white stays 1 and the result keeps the source's range; pure
        // red (1, 0, 0) becomes 0.299.
        float v = p.b * 0.114f + (p.r * 0.299f + p.g * 0.587f);
        p = Engine::Color(v, v, v, p.a);
    }
    grey->SetPixels(pixels);
    grey->Apply();
    return grey;
}

}  // namespace Orvalis::Database::Models
