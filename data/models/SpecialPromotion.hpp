#pragma once
// A sponsored campaign that every module shows as a banner and, when tapped, in a banner
// window with its description, pictures, videos and web and buy links.
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "data/models/Entry.hpp"
#include "data/models/ITextAndImageEntity.hpp"
#include "data/models/ImagePosition.hpp"
#include "engine/core/Event.hpp"
#include "engine/json/DateTime.hpp"
#include "engine/json/JsonRecord.hpp"

namespace Engine {
class Sprite;
}

namespace Orvalis::Database::Models {

class SpecialPromotion : public Entry, public ITextAndImageEntity {
public:
    int Id = 0;
    int ClientId = 0;
    std::string Name;
    std::string Title;
    std::string Description;
    bool ShowDate = true;  // the validity text goes above the description
    Engine::DateTime PromoStartDate = Engine::DateTime::MinValue();
    Engine::DateTime PromoEndDate = Engine::DateTime::MinValue();
    std::optional<std::string> WebPageUrl;
    bool DisplayWebPageUrl = false;
    std::optional<std::string> BuyPageUrl;
    bool DisplayBuyPageUrl = false;
    bool ShowBannerImage = true;
    std::optional<std::string> BannerImagePath;
    std::optional<std::string> Image1Path;  // first frame of an animated banner
    int ImagesCount = 0;                    // 2 or more: an animated banner
    std::optional<std::string> PromoImagePath;
    std::optional<std::string> PromoImage1Path;  // what the description picture downloads
    int PromoImagesCount = 0;
    Orvalis::ImagePosition PromoImagePosition = Orvalis::ImagePosition::Bottom;
    bool PromoImageDisplayOnly = false;
    std::optional<std::string> BannerVideoPath;
    std::optional<double> BannerVideoLength;  // seconds
    std::optional<std::string> PromoVideoPath;

    // Client side: the downloaded pictures ("Textures/no-image" when missing or failed).
    std::shared_ptr<Engine::Sprite> BannerImage;
    Engine::Event<> OnBannerImageReady;
    std::shared_ptr<Engine::Sprite> PromoImage;
    Engine::Event<int> OnPromoImageReady;  // the argument is always 0

    // The banner (the first frame's path replaces BannerImagePath for an animated one), then
    // the description picture, each raising its event when set.
    Engine::Task<void> DownAsync() override;
    // A start-up record's banners: each one's Init, then their pictures one banner after
    // another, while `alive` (the life token of the record that holds them) lasts.
    static Engine::Task<void> InitAll(std::vector<std::shared_ptr<SpecialPromotion>> banners,
                                      std::weak_ptr<void> alive);
    // The validity rule with a 10-month window, "Do isteka zaliha!" when neither date counts.
    std::string GetPromoValidityDateText() const;

    // ITextAndImageEntity (the variation is ignored)
    std::string GetText(int variation) const override;
    std::shared_ptr<Engine::Sprite> GetImage(int) const override { return PromoImage; }
    std::string GetImage1Path(int) const override { return PromoImage1Path.value_or(""); }
    int GetImageCount(int) const override { return PromoImagesCount; }
    Orvalis::ImagePosition GetImagePosition(int) const override { return PromoImagePosition; }
    // Downloads the description picture again, every time it is called.
    void DownloadDescriptionImage1(int variation) override;
    Engine::Event<int>& OnDescriptionImageReady() override { return OnPromoImageReady; }

    static constexpr auto JsonFields() {
        using P = SpecialPromotion;
        return std::tuple{Engine::Field("Id", &P::Id),
                          Engine::Field("ClientId", &P::ClientId),
                          Engine::Field("Name", &P::Name),
                          Engine::Field("Title", &P::Title),
                          Engine::Field("Description", &P::Description),
                          Engine::Field("ShowDate", &P::ShowDate),
                          Engine::Field("PromoStartDate", &P::PromoStartDate),
                          Engine::Field("PromoEndDate", &P::PromoEndDate),
                          Engine::Field("WebPageUrl", &P::WebPageUrl),
                          Engine::Field("DisplayWebPageUrl", &P::DisplayWebPageUrl),
                          Engine::Field("BuyPageUrl", &P::BuyPageUrl),
                          Engine::Field("DisplayBuyPageUrl", &P::DisplayBuyPageUrl),
                          Engine::Field("ShowBannerImage", &P::ShowBannerImage),
                          Engine::Field("BannerImagePath", &P::BannerImagePath),
                          Engine::Field("Image1Path", &P::Image1Path),
                          Engine::Field("ImagesCount", &P::ImagesCount),
                          Engine::Field("PromoImagePath", &P::PromoImagePath),
                          Engine::Field("PromoImage1Path", &P::PromoImage1Path),
                          Engine::Field("PromoImagesCount", &P::PromoImagesCount),
                          Engine::Field("PromoImagePosition", &P::PromoImagePosition),
                          Engine::Field("PromoImageDisplayOnly", &P::PromoImageDisplayOnly),
                          Engine::Field("BannerVideoPath", &P::BannerVideoPath),
                          Engine::Field("BannerVideoLength", &P::BannerVideoLength),
                          Engine::Field("PromoVideoPath", &P::PromoVideoPath)};
    }

private:
    Engine::Task<void> DownloadPromoImage();
};

}  // namespace Orvalis::Database::Models
