/*
 * Loads the logo and map pin of a store type by two routes that differ in what replaces a missing
 * picture. DownAsync fetches both in turn and borrows from the bound retailer, so Init2 has to run
 * first; the two single downloads use the no-image placeholder. Results arrive in callbacks that
 * reach the record through a Ref and do nothing once it is gone.
 */
#include "data/models/RetailerStoreType.hpp"

#include <utility>

#include "data/controller/DatabaseContext.hpp"
#include "data/models/NoImage.hpp"
#include "data/models/RecordPictures.hpp"
#include "engine/core/Log.hpp"
#include "engine/image/Sprite.hpp"
#include "engine/image/Texture2D.hpp"
#include "framework/utilities/ExtensionMethods.hpp"

namespace Orvalis::Database::Models {

using Controller::DatabaseContext;

bool RetailerStoreType::HasOverride() const { return !ExtensionMethods::TryTrim(LogoImagePath).empty(); }

void RetailerStoreType::DownloadLogoImage() {
    // The flag keeps a second call from starting another download while one runs. The placeholder
    // fills LogoImage too, so a failed download is not tried again by a later call.
    if (LogoImage || isDownloadingLogoImage) return;
    DatabaseContext* client = RecordPictures::Client("RetailerStoreType", Id, "logo download");
    if (!client) return;
    isDownloadingLogoImage = true;
    Engine::Ref<RetailerStoreType> self(this);
    (void)client->DownloadImage(LogoImagePath, DatabaseContext::SpriteCallback([self](std::shared_ptr<Engine::Sprite> sprite) {
        RetailerStoreType* type = self.Get();
        if (!type) return;
        type->LogoImage = sprite ? std::move(sprite) : NoImage::Sprite();
        type->isDownloadingLogoImage = false;
        type->OnLogoImageReady.Raise();
    }));
}

Engine::Task<bool> RetailerStoreType::DownloadMapPinImage() {
    if (MapPinImage || MapPinImagePath.empty()) co_return MapPinImage != nullptr;
    DatabaseContext* client = RecordPictures::Client("RetailerStoreType", Id, "map pin download");
    if (!client) co_return false;
    Engine::Ref<RetailerStoreType> self(this);
    DatabaseContext::TextureCallback storePin = [self](std::shared_ptr<Engine::Texture2D> texture) {
        if (RetailerStoreType* type = self.Get()) type->MapPinImage = texture ? std::move(texture) : NoImage::Texture();
    };
    Engine::Task<bool> pinDownload = client->DownloadImage(MapPinImagePath, std::move(storePin));
    co_await pinDownload;
    RetailerStoreType* type = self.Get();
    // Tells whether a pin is held, not whether the download worked: the placeholder gives true as
    // well.
    co_return type && type->MapPinImage != nullptr;
}

Engine::Task<void> RetailerStoreType::DownAsync() {
    Engine::Ref<RetailerStoreType> self(this);
    // A Ref, not the raw pointer of the single downloads: the client is needed again after the
    // logo was awaited and may be gone by then.
    Engine::Ref<DatabaseContext> client = RecordPictures::Client("RetailerStoreType", Id, "picture download");
    if (!client) co_return;

    DatabaseContext::SpriteCallback storeLogo = [self](std::shared_ptr<Engine::Sprite> sprite) {
        RetailerStoreType* type = self.Get();
        if (!type) return;
        if (!sprite) {
            if (Models::Retailer* retailer = type->Retailer.Get()) {
                // The retailer's logo as it is now. If that is still null, LogoImage becomes null
                // too and the event is raised all the same.
                sprite = retailer->LogoImage;
            } else {
                Engine::Log::Warning("RetailerStoreType " + std::to_string(type->Id) +
                                     ": no retailer bound; the retailer's logo is not taken");
            }
        }
        type->LogoImage = std::move(sprite);
        type->OnLogoImageReady.Raise();
    };
    Engine::Task<void> logoDownload = client->DownloadImage(LogoImagePath, std::move(storeLogo));
    co_await logoDownload;

    RetailerStoreType* type = self.Get();
    // The record may have gone during the await, so `this` is not used from here on. An empty path
    // ends the task with MapPinImage as it was; the retailer's pin is borrowed when a path is
    // given but yields nothing.
    if (!type || type->MapPinImagePath.empty()) co_return;
    if (!client) client = RecordPictures::Client("RetailerStoreType", type->Id, "map pin download");
    if (!client) co_return;
    DatabaseContext::TextureCallback storePin = [self](std::shared_ptr<Engine::Texture2D> texture) {
        RetailerStoreType* type = self.Get();
        if (!type) return;
        if (!texture) {
            if (Models::Retailer* retailer = type->Retailer.Get()) {
                texture = retailer->MapPinImage;
            } else {
                Engine::Log::Warning("RetailerStoreType " + std::to_string(type->Id) +
                                     ": no retailer bound; the retailer's map pin is not taken");
            }
        }
        type->MapPinImage = std::move(texture);
    };
    Engine::Task<bool> pinDownload = client->DownloadImage(type->MapPinImagePath, std::move(storePin));
    co_await pinDownload;
}

}  // namespace Orvalis::Database::Models
