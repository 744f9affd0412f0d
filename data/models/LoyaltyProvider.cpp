/*
 * Downloads a loyalty provider's logos and description pictures and answers the text-and-image
 * viewer's questions about it. Variation 0 means the card and any other value the app, in both
 * downloads and getters. Each download callback holds a weak handle, stores the sprite and then
 * raises the matching event. FromDigitalCard copies the digital card's data into the card fields,
 * so the copy is served by the same card code.
 */
#include "data/models/LoyaltyProvider.hpp"

#include "data/controller/DatabaseContext.hpp"
#include "data/models/NoImage.hpp"
#include "data/models/RecordPictures.hpp"
#include "engine/image/Sprite.hpp"

#include <algorithm>
#include <cctype>

namespace Orvalis::Database::Models {

using Controller::DatabaseContext;

void LoyaltyProvider::DownloadLogoImage(LoyaltyGeneralType type) {
    Engine::Ref<LoyaltyProvider> self(this);
    switch (type) {
        // Both card forms use LogoImagePath and CardLogoImage; on a record made by FromDigitalCard
        // that path is already the digital card's.
        case LoyaltyGeneralType::PhysicalCard:
        case LoyaltyGeneralType::DigitalCard: {
            if (CardLogoImage) {
                // A logo already held raises the event inside this call, so a listener must
                // subscribe before calling.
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
                                            // A stored placeholder counts as a logo, so later
                                            // calls raise the event instead of downloading again.
                                            provider->AppLogoImage = sprite ? std::move(sprite) : NoImage::Sprite();
                                            provider->OnAppLogoImageReady.Raise();
                                        }));
            return;
        }
        // Undefined names no logo, so nothing is downloaded and no event is raised.
        default:
            return;
    }
}

namespace {

bool IsBlank(const std::string& text) {
    // Empty text counts as blank, as all_of is true for an empty range. The unsigned char matters
    // because isspace is undefined for negative values, which bytes beyond ASCII can be where char
    // is signed.
    return std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c) != 0; });
}

}  // namespace

bool LoyaltyProvider::HasBarCode() const { return !IsBlank(BarCode); }
bool LoyaltyProvider::HasQRCode() const { return !IsBlank(QRCode); }

// Desktop Linux has no app store to link to.
std::optional<std::string> LoyaltyProvider::GetAppDownloadLink() const { return std::nullopt; }
bool LoyaltyProvider::HasAppDownloadLink() const {
    auto link = GetAppDownloadLink();
    // With no link given above, this answers false; a link that is present but empty would count
    // as none too.
    return link && !link->empty();
}

Engine::Task<void> LoyaltyProvider::DownAsync() {
    Engine::Ref<LoyaltyProvider> self(this);
    DatabaseContext* client = RecordPictures::Client("LoyaltyProvider", Id, "logo downloads");
    // Both placeholders are set and both events raised even without a client, so listeners to
    // either logo are not left waiting.
    if (!client) {
        CardLogoImage = NoImage::Sprite();
        OnCardLogoImageReady.Raise();
        AppLogoImage = NoImage::Sprite();
        OnAppLogoImageReady.Raise();
        co_return;
    }
    DatabaseContext::SpriteCallback onCard = [self](std::shared_ptr<Engine::Sprite> sprite) {
        LoyaltyProvider* provider = self.Get();
        if (!provider) return;
        provider->CardLogoImage = sprite ? std::move(sprite) : NoImage::Sprite();
        provider->OnCardLogoImageReady.Raise();
    };
    // Named callbacks, not temporaries of the co_await: g++ 12 destroys those twice.
    co_await client->DownloadImage(LogoImagePath.value_or(""), std::move(onCard));
    // The provider may have been destroyed during the wait, so no member may be touched until the
    // weak handle has been checked. From here on, members are reached through this pointer.
    LoyaltyProvider* provider = self.Get();
    if (!provider) co_return;
    DatabaseContext::SpriteCallback onApp = [self](std::shared_ptr<Engine::Sprite> sprite) {
        LoyaltyProvider* provider = self.Get();
        if (!provider) return;
        provider->AppLogoImage = sprite ? std::move(sprite) : NoImage::Sprite();
        provider->OnAppLogoImageReady.Raise();
    };
    // Starts only after the card logo's download has been awaited, so the task ends once both have
    // been.
    co_await client->DownloadImage(provider->AppLogoImagePath.value_or(""), std::move(onApp));
}

void LoyaltyProvider::DownloadDescriptionImage(int variation) {
    // This method and DownloadDescriptionImage1 differ only in the path they pass. Both results
    // land in the same sprite field for the variation, so whichever arrives last stays.
    DownloadDescription(variation, variation == 0 ? CardDescriptionImagePath : AppDescriptionImagePath);
}

void LoyaltyProvider::DownloadDescriptionImage1(int variation) {
    DownloadDescription(variation, variation == 0 ? CardDescriptionImage1Path : AppDescriptionImage1Path);
}

// The path refers to a member of this provider, but value_or copies it before the download begins,
// so the callback does not depend on it. A picture already held is not checked for: each call asks
// for a new download.
void LoyaltyProvider::DownloadDescription(int variation, const std::optional<std::string>& path) {
    DatabaseContext* client = RecordPictures::Client("LoyaltyProvider", Id, "description picture download");
    if (!client) return;
    Engine::Ref<LoyaltyProvider> self(this);
    (void)client->DownloadImage(path.value_or(""),
                                DatabaseContext::SpriteCallback([self, variation](std::shared_ptr<Engine::Sprite> sprite) {
                                    LoyaltyProvider* provider = self.Get();
                                    if (!provider) return;
                                    (variation == 0 ? provider->CardDescriptionImage : provider->AppDescriptionImage) =
                                        sprite ? std::move(sprite) : NoImage::Sprite();
                                    // The variation goes with the event because both share it; the
                                    // viewer uses it to ignore a picture of the variation it is
                                    // not showing.
                                    provider->descriptionImageReady_.Raise(variation);
                                }));
}

// Makes a separate record in which the digital card takes the place of the physical one. Only data
// and paths are copied, so the new record has no pictures until its own downloads have run, and
// its app fields keep their defaults.
std::shared_ptr<LoyaltyProvider> LoyaltyProvider::FromDigitalCard(const LoyaltyProvider& source) {
    auto card = std::make_shared<LoyaltyProvider>();
    card->Id = source.Id;
    card->Name = source.Name;
    card->Category = source.Category;
    card->IsEnabled = source.IsEnabled;
    card->LogoImagePath = source.DigitalCardImagePath;
    card->CardDescription = source.DigitalCardDescription;
    card->CardDescriptionImagePath = source.DigitalCardDescriptionImagePath;
    card->CardDescriptionImage1Path = source.DigitalCardDescriptionImage1Path;
    card->CardDescriptionImageCount = source.DigitalCardDescriptionImageCount;
    card->CardDescriptionImagePosition = source.DigitalCardDescriptionImagePosition;
    card->OfficialWebsiteUrl = source.DigitalCardWebsiteUrl;
    // Here the flag tells whether the user holds the digital card, so code that reads
    // HasLoyaltyCard works on either kind of record.
    card->HasLoyaltyCard = source.HasDigitalCard;
    card->BarCode = source.BarCode;
    card->QRCode = source.QRCode;
    card->Clicks = source.Clicks;
    card->IsUserDefined = source.IsUserDefined;
    return card;
}

std::string LoyaltyProvider::GetText(int variation) const {
    // A missing text reads as empty, so callers need no separate check.
    return (variation == 0 ? CardDescription : AppDescription).value_or("");
}
std::shared_ptr<Engine::Sprite> LoyaltyProvider::GetImage(int variation) const {
    // Null until a description download has landed; the viewer takes null as the sign to subscribe
    // and wait.
    return variation == 0 ? CardDescriptionImage : AppDescriptionImage;
}
std::string LoyaltyProvider::GetImage1Path(int variation) const {
    return (variation == 0 ? CardDescriptionImage1Path : AppDescriptionImage1Path).value_or("");
}
int LoyaltyProvider::GetImageCount(int variation) const {
    return variation == 0 ? CardDescriptionImageCount : AppDescriptionImageCount;
}
ImagePosition LoyaltyProvider::GetImagePosition(int variation) const {
    // The viewer puts the picture above the text for Top and below it for every other value.
    return variation == 0 ? CardDescriptionImagePosition : AppDescriptionImagePosition;
}

}  // namespace Orvalis::Database::Models
