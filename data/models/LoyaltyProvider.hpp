#pragma once
// A retailer's loyalty programme in up to three forms (physical card, digital card, app), each
// with its logo, description, description picture or frames, video and links; or a card the
// user added by hand. The text-and-image viewer shows the card's description as variation 0
// and the app's as any other.
#include <memory>
#include <optional>
#include <string>
#include <tuple>

#include "data/models/Entry.hpp"
#include "data/models/ITextAndImageEntity.hpp"
#include "data/models/ImagePosition.hpp"
#include "data/models/LoyaltyGeneralType.hpp"
#include "data/models/LoyaltyProviderCategory.hpp"
#include "engine/core/Event.hpp"
#include "engine/json/JsonRecord.hpp"

namespace Engine {
class Sprite;
}

namespace Orvalis::Database::Models {

class LoyaltyProvider : public Entry, public ITextAndImageEntity {
public:
    int Id = 0;
    std::string Name;
    LoyaltyProviderCategory Category = LoyaltyProviderCategory::GeneralGoods;
    bool IsEnabled = true;
    int ClientId = 0;
    std::optional<std::string> LogoImagePath;
    std::optional<std::string> CardDescription;
    std::optional<std::string> CardDescriptionImagePath;
    std::optional<std::string> CardDescriptionImage1Path;
    int CardDescriptionImageCount = 0;
    ImagePosition CardDescriptionImagePosition = ImagePosition::Bottom;
    std::optional<std::string> OfficialWebsiteUrl;
    bool HasLoyaltyCard = false;
    bool IsCardSponsored = false;
    std::optional<std::string> CardDescriptionVideoPath;
    std::optional<std::string> DigitalCardImagePath;
    std::optional<std::string> DigitalCardDescription;
    std::optional<std::string> DigitalCardDescriptionImagePath;
    std::optional<std::string> DigitalCardDescriptionImage1Path;
    int DigitalCardDescriptionImageCount = 0;
    ImagePosition DigitalCardDescriptionImagePosition = ImagePosition::Bottom;
    std::optional<std::string> DigitalCardWebsiteUrl;
    bool HasDigitalCard = false;
    std::optional<std::string> AppLogoImagePath;
    std::optional<std::string> AppDescription;
    std::optional<std::string> AppDescriptionImagePath;
    std::optional<std::string> AppDescriptionImage1Path;
    int AppDescriptionImageCount = 0;
    ImagePosition AppDescriptionImagePosition = ImagePosition::Bottom;
    std::optional<std::string> AndroidAppDownloadUrl;
    std::optional<std::string> iOSAppDownloadUrl;
    bool IsAppSponsored = false;
    std::optional<std::string> AppDescriptionVideoPath;

    // Client side.
    std::shared_ptr<Engine::Sprite> CardLogoImage;
    std::shared_ptr<Engine::Sprite> AppLogoImage;
    Engine::Event<> OnCardLogoImageReady;
    Engine::Event<> OnAppLogoImageReady;
    std::shared_ptr<Engine::Sprite> CardDescriptionImage;
    std::shared_ptr<Engine::Sprite> AppDescriptionImage;
    int Clicks = 0;
    bool IsUserDefined = false;
    std::string CustomId;
    std::string BarCode;
    std::string QRCode;

    static constexpr auto JsonFields() {
        using P = LoyaltyProvider;
        return std::tuple{Engine::Field("Id", &P::Id),
                          Engine::Field("Name", &P::Name),
                          Engine::Field("Category", &P::Category),
                          Engine::Field("IsEnabled", &P::IsEnabled),
                          Engine::Field("ClientId", &P::ClientId),
                          Engine::Field("LogoImagePath", &P::LogoImagePath),
                          Engine::Field("CardDescription", &P::CardDescription),
                          Engine::Field("CardDescriptionImagePath", &P::CardDescriptionImagePath),
                          Engine::Field("CardDescriptionImage1Path", &P::CardDescriptionImage1Path),
                          Engine::Field("CardDescriptionImageCount", &P::CardDescriptionImageCount),
                          Engine::Field("CardDescriptionImagePosition", &P::CardDescriptionImagePosition),
                          Engine::Field("OfficialWebsiteUrl", &P::OfficialWebsiteUrl),
                          Engine::Field("HasLoyaltyCard", &P::HasLoyaltyCard),
                          Engine::Field("IsCardSponsored", &P::IsCardSponsored),
                          Engine::Field("CardDescriptionVideoPath", &P::CardDescriptionVideoPath),
                          Engine::Field("DigitalCardImagePath", &P::DigitalCardImagePath),
                          Engine::Field("DigitalCardDescription", &P::DigitalCardDescription),
                          Engine::Field("DigitalCardDescriptionImagePath", &P::DigitalCardDescriptionImagePath),
                          Engine::Field("DigitalCardDescriptionImage1Path", &P::DigitalCardDescriptionImage1Path),
                          Engine::Field("DigitalCardDescriptionImageCount", &P::DigitalCardDescriptionImageCount),
                          Engine::Field("DigitalCardDescriptionImagePosition", &P::DigitalCardDescriptionImagePosition),
                          Engine::Field("DigitalCardWebsiteUrl", &P::DigitalCardWebsiteUrl),
                          Engine::Field("HasDigitalCard", &P::HasDigitalCard),
                          Engine::Field("AppLogoImagePath", &P::AppLogoImagePath),
                          Engine::Field("AppDescription", &P::AppDescription),
                          Engine::Field("AppDescriptionImagePath", &P::AppDescriptionImagePath),
                          Engine::Field("AppDescriptionImage1Path", &P::AppDescriptionImage1Path),
                          Engine::Field("AppDescriptionImageCount", &P::AppDescriptionImageCount),
                          Engine::Field("AppDescriptionImagePosition", &P::AppDescriptionImagePosition),
                          Engine::Field("AndroidAppDownloadUrl", &P::AndroidAppDownloadUrl),
                          Engine::Field("iOSAppDownloadUrl", &P::iOSAppDownloadUrl),
                          Engine::Field("IsAppSponsored", &P::IsAppSponsored),
                          Engine::Field("AppDescriptionVideoPath", &P::AppDescriptionVideoPath)};
    }

    // Fire-and-forget logo of one form. Card forms: the event at once when the card logo is
    // there, else after a download of LogoImagePath (a failure leaves it null). App: a download
    // of AppLogoImagePath when absent ("Textures/no-image" on failure), then the event. Other
    // values: nothing.
    void DownloadLogoImage(LoyaltyGeneralType type);

    bool HasBarCode() const;
    bool HasQRCode() const;
    // The store link of the running platform's app; none on a platform without an app store.
    std::optional<std::string> GetAppDownloadLink() const;
    bool HasAppDownloadLink() const;

    // Both logos, the card's then the app's, each "Textures/no-image" when missing.
    Engine::Task<void> DownAsync() override;
    // Fire-and-forget description picture of a variation (0 the card, any other the app), also
    // when it is there already; "Textures/no-image" when missing; then the ready event with the
    // variation asked for.
    void DownloadDescriptionImage(int variation);

    // A provider standing for the source's digital card, shown as a card of its own.
    static std::shared_ptr<LoyaltyProvider> FromDigitalCard(const LoyaltyProvider& source);

    // ITextAndImageEntity (variation 0 the card, any other the app)
    std::string GetText(int variation) const override;
    std::shared_ptr<Engine::Sprite> GetImage(int variation) const override;
    std::string GetImage1Path(int variation) const override;
    int GetImageCount(int variation) const override;
    ImagePosition GetImagePosition(int variation) const override;
    // As DownloadDescriptionImage, from the first frame's path.
    void DownloadDescriptionImage1(int variation) override;
    // Raised with the variation whose description picture is ready.
    Engine::Event<int>& OnDescriptionImageReady() override { return descriptionImageReady_; }

private:
    void DownloadDescription(int variation, const std::optional<std::string>& path);

    Engine::Event<int> descriptionImageReady_;
};

}  // namespace Orvalis::Database::Models
