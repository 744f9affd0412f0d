#pragma once
// One product on promotion at one retailer, as the promotions lists show it page by page: its
// prices, sale percentage, promotion period and picture, and the texts the tiles and windows
// show of them. Its retailer and category come from the open promotions module's start-up
// data when it is initialised.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <tuple>

#include "data/models/Entry.hpp"
#include "engine/core/Event.hpp"
#include "engine/core/Ref.hpp"
#include "engine/json/DateTime.hpp"
#include "engine/json/Decimal.hpp"
#include "engine/json/EnumNames.hpp"
#include "engine/json/JsonRecord.hpp"

namespace Engine {
class Sprite;
}

namespace Orvalis::Database::Models {

class Retailer;
class ProductCategory;

// How a product is presented: a Special one opens the sponsored product window.
enum class LayoutDesignType : std::int32_t { Regular = 0, Special = 1 };

constexpr auto JsonEnumNames(LayoutDesignType) {
    using T = LayoutDesignType;
    return std::array{Engine::EnumName<T>{T::Regular, "Regular"}, Engine::EnumName<T>{T::Special, "Special"}};
}

class Product : public Entry {
public:
    int Id = 0;
    std::string Handle;  // stable key: the favourite products are kept by it
    std::string Name;
    std::string Brand;
    std::optional<std::string> Description;
    std::optional<std::string> ImagePath;  // under the backend's picture address
    std::optional<std::string> WebPageUrl;
    bool IsSponsored = false;
    bool IsSponsoredInSort = false;  // the backend's sorting flag; nothing here depends on it
    Models::LayoutDesignType LayoutDesignType = Models::LayoutDesignType::Regular;
    Engine::DateTime PromoStartDate = Engine::DateTime::MinValue();
    Engine::DateTime PromoEndDate = Engine::DateTime::MinValue();
    std::optional<Engine::Decimal> RegularPrice;  // euro
    std::optional<Engine::Decimal> PromoPrice;    // euro
    std::optional<int> SalePercentage;            // whole percent
    int RetailerId = 0;
    int ProductCategoryId = 0;

    // Client side.
    std::shared_ptr<Engine::Sprite> Image;
    Engine::Ref<Models::Retailer> Retailer;                // null when not in the start-up data
    Engine::Ref<Models::ProductCategory> ProductCategory;  // likewise
    Engine::Event<> OnImageReady;                          // Image has been set by a download

    static constexpr auto JsonFields() {
        using P = Product;
        return std::tuple{Engine::Field("Id", &P::Id),
                          Engine::Field("Handle", &P::Handle),
                          Engine::Field("Name", &P::Name),
                          Engine::Field("Brand", &P::Brand),
                          Engine::Field("Description", &P::Description),
                          Engine::Field("ImagePath", &P::ImagePath),
                          Engine::Field("WebPageUrl", &P::WebPageUrl),
                          Engine::Field("IsSponsored", &P::IsSponsored),
                          Engine::Field("IsSponsoredInSort", &P::IsSponsoredInSort),
                          Engine::Field("LayoutDesignType", &P::LayoutDesignType),
                          Engine::Field("PromoStartDate", &P::PromoStartDate),
                          Engine::Field("PromoEndDate", &P::PromoEndDate),
                          Engine::Field("RegularPrice", &P::RegularPrice),
                          Engine::Field("PromoPrice", &P::PromoPrice),
                          Engine::Field("SalePercentage", &P::SalePercentage),
                          Engine::Field("RetailerId", &P::RetailerId),
                          Engine::Field("ProductCategoryId", &P::ProductCategoryId)};
    }

    // Binds Retailer and ProductCategory to the first start-up entries with matching ids
    // (null when none matches). Outside the promotions module both stay as they are.
    void Init() override;
    // The picture, "Textures/no-image" when the download fails; a blank path asks for
    // nothing and raises nothing. Every call makes its own request.
    Engine::Task<void> DownAsync() override;
    void Down() { (void)DownAsync(); }

    // Two decimals in the app language's notation ("12,50" / "12.50"), no currency sign;
    // false and "" without the price.
    bool TryGetRegularPriceText(std::string& text) const;
    bool TryGetPromoPriceText(std::string& text) const;
    // The promotional price's whole euros and its two cent digits ("131072" and "01").
    bool TryGetPromoPriceTextAsEurosAndCents(std::string& euros, std::string& cents) const;
    // The sale percentage without a sign; false and "" for none or 0.
    bool TryGetSalePercentageText(std::string& text) const;
    // The validity rule with a 10-month window, "Do isteka zaliha!" when neither date counts.
    std::string GetPromoValidityDateText() const;
};

}  // namespace Orvalis::Database::Models
