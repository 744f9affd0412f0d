#pragma once
// One offer of a retailer in the offers module: a discount, coupon, season or shopping-centre
// offer with its texts, kind flags, assortment, period, brand logo and picture or video.
// Offers arrive grouped per retailer and are bound to their group's retailer on arrival.
#include <memory>
#include <optional>
#include <string>
#include <tuple>

#include "data/models/Entry.hpp"
#include "data/models/ImagePosition.hpp"
#include "data/models/OfferCategory.hpp"
#include "data/models/Retailer.hpp"
#include "engine/core/Event.hpp"
#include "engine/json/DateTime.hpp"
#include "engine/json/JsonRecord.hpp"

namespace Engine {
class Sprite;
}

namespace Orvalis::Database::Models {

class Offer : public Entry {
public:
    int Id = 0;
    std::string Name;
    std::optional<std::string> Description;
    std::optional<std::string> DescriptionHeader;  // short headline such as the discount
    std::optional<int> SalePercentage;
    bool IsTopOffer = false;
    bool IsShoppingCenter = false;
    bool IsStore = false;
    bool IsOnlineStore = false;
    bool IsCoupon = false;
    bool IsSeason = false;
    bool IsSponsored = false;
    OfferCategory Category = OfferCategory::GeneralGoods;
    std::optional<std::string> WebPageUrl;
    bool ExpiresSoon = false;
    Engine::DateTime PromoStartDate = Engine::DateTime::MinValue();
    Engine::DateTime PromoEndDate = Engine::DateTime::MinValue();
    int RetailerId = 0;
    std::optional<std::string> BrandImagePath;
    std::optional<std::string> ImagePath;
    Orvalis::ImagePosition ImagePosition = Orvalis::ImagePosition::Top;
    bool ImageDisplayOnly = false;             // no client behaviour depends on it
    std::optional<std::string> VideoPath;      // relative to the backend base address

    // Client side.
    std::shared_ptr<Models::Retailer> Retailer;  // the group's retailer, set by Init2
    std::shared_ptr<Engine::Sprite> BrandImage;  // null after a failed or blank download
    Engine::Event<> OnBrandImageReady;
    std::shared_ptr<Engine::Sprite> Image;
    Engine::Event<std::shared_ptr<Engine::Sprite>> OnImageReady;  // the picture, null after a failure

    static constexpr auto JsonFields() {
        using O = Offer;
        return std::tuple{Engine::Field("Id", &O::Id),
                          Engine::Field("Name", &O::Name),
                          Engine::Field("Description", &O::Description),
                          Engine::Field("DescriptionHeader", &O::DescriptionHeader),
                          Engine::Field("SalePercentage", &O::SalePercentage),
                          Engine::Field("IsTopOffer", &O::IsTopOffer),
                          Engine::Field("IsShoppingCenter", &O::IsShoppingCenter),
                          Engine::Field("IsStore", &O::IsStore),
                          Engine::Field("IsOnlineStore", &O::IsOnlineStore),
                          Engine::Field("IsCoupon", &O::IsCoupon),
                          Engine::Field("IsSeason", &O::IsSeason),
                          Engine::Field("IsSponsored", &O::IsSponsored),
                          Engine::Field("Category", &O::Category),
                          Engine::Field("WebPageUrl", &O::WebPageUrl),
                          Engine::Field("ExpiresSoon", &O::ExpiresSoon),
                          Engine::Field("PromoStartDate", &O::PromoStartDate),
                          Engine::Field("PromoEndDate", &O::PromoEndDate),
                          Engine::Field("RetailerId", &O::RetailerId),
                          Engine::Field("BrandImagePath", &O::BrandImagePath),
                          Engine::Field("ImagePath", &O::ImagePath),
                          Engine::Field("ImagePosition", &O::ImagePosition),
                          Engine::Field("ImageDisplayOnly", &O::ImageDisplayOnly),
                          Engine::Field("VideoPath", &O::VideoPath)};
    }

    // The search key of Name, computed on each read.
    std::string SearchableName() const;

    // Binds the offer to the retailer of the group it arrived in.
    void Init2(std::shared_ptr<Models::Retailer> groupRetailer) { Retailer = std::move(groupRetailer); }

    // Fire-and-forget downloads, one at a time each. The brand logo is asked for whenever it
    // is absent (a blank path ends at once, raising OnBrandImageReady with no logo); the
    // picture only when ImagePath is set. Each event is raised also when the picture is null,
    // and a later call after a failure tries again.
    void DownloadBrandImage();
    void DownloadImage();

    // The validity rule with an 11-month window; empty when neither date counts.
    std::string GetAvailabilityDateAsString() const;
    std::string GetAvailabilityDateAsString(Engine::DateTime now) const;

private:
    bool isDownloadingImage = false;
    bool isDownloadingBrandImage = false;
};

}  // namespace Orvalis::Database::Models
