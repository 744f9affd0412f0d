#include "data/models/LoyaltyProvider.hpp"

#include "data/controller/DatabaseContext.hpp"
#include "data/models/NoImage.hpp"
#include "data/models/RecordPictures.hpp"

namespace Orvalis::Database::Models {

using Controller::DatabaseContext;

void LoyaltyProvider::DownloadLogoImage(LoyaltyGeneralType type) {
    Engine::Ref<LoyaltyProvider> self(this);
    switch (type) {
        case LoyaltyGeneralType::PhysicalCard:
        case LoyaltyGeneralType::DigitalCard: {
            if (CardLogoImage) {
                OnCardLogoImageReady.Raise();
                return;
            }
            DatabaseContext* client = RecordPictures::Client("LoyaltyProvider", Id, "card logo download");
            if (!client) return;
            (void)client->DownloadImage(LogoImagePath.value_or(""),
                                        DatabaseContext::SpriteCallback([self](std::shared_ptr<Engine::Sprite> sprite) {
                                            LoyaltyProvider* provider = self.Get();
                                            if (!provider) return;
                                            provider->CardLogoImage = std::move(sprite);
                                            provider->OnCardLogoImageReady.Raise();
                                        }));
            return;
        }
        case LoyaltyGeneralType::App: {
            if (AppLogoImage) {
                OnAppLogoImageReady.Raise();
                return;
            }
            DatabaseContext* client = RecordPictures::Client("LoyaltyProvider", Id, "app logo download");
            if (!client) return;
            (void)client->DownloadImage(AppLogoImagePath.value_or(""),
                                        DatabaseContext::SpriteCallback([self](std::shared_ptr<Engine::Sprite> sprite) {
                                            LoyaltyProvider* provider = self.Get();
                                            if (!provider) return;
                                            provider->AppLogoImage = sprite ? std::move(sprite) : NoImage::Sprite();
                                            provider->OnAppLogoImageReady.Raise();
                                        }));
            return;
        }
        default:
            return;
    }
}

}  // namespace Orvalis::Database::Models
