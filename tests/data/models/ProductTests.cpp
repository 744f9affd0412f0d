// Products: decoding with exact prices, the binding to the open promotions module's retailers
// and categories, the picture download, and the price, sale and validity texts.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/backend/BackendFixture.hpp"
#include "support/FixedLocale.hpp"
#include "data/models/NoImage.hpp"
#include "data/models/Product.hpp"
#include "data/models/ProductCategory.hpp"
#include "data/models/PromotionsStartUpData.hpp"
#include "data/models/Retailer.hpp"
#include "engine/image/Sprite.hpp"
#include "engine/json/JsonRecord.hpp"
#include "support/CommaLocale.hpp"

namespace {

using Engine::DateTime;
using Engine::Decimal;
using Orvalis::Database::Models::LayoutDesignType;
using Orvalis::Database::Models::NoImage;
using Orvalis::Database::Models::Product;
using Orvalis::Database::Models::ProductCategory;
using Orvalis::Database::Models::PromotionsStartUpData;
using Orvalis::Database::Models::Retailer;

// Start-up data as an open promotions module holds it.
class FakeStartUpData : public Engine::Component, public PromotionsStartUpData {
public:
    // Both lists belong to this component. The accessors hand out pointers into it, so those
    // pointers end with the object that carries it.
    Retailers retailers;
    ProductCategories categories;
    // While this is false both accessors return null, so a caller meets a provided service that
    // has no lists yet.
    bool arrived = true;
    const Retailers* StartUpRetailers() const override { return arrived ? &retailers : nullptr; }
    const ProductCategories* StartUpProductCategories() const override { return arrived ? &categories : nullptr; }
};

// GoogleTest builds a new fixture for each test, so the placeholder picture is registered before
// every test body and NoImage::Sprite() can be compared with.
class ProductTests : public Testing::BackendFixture {
protected:
    ProductTests() { NoImage::Register(); }

    // A failed decode is recorded as a test failure with the decoder's message, yet a default
    // product is still returned. Callers can therefore dereference the result without a null
    // check.
    static std::shared_ptr<Product> Decode(const std::string& json) {
        auto decoded = Engine::JsonRecord::Decode<std::shared_ptr<Product>>(json);
        EXPECT_TRUE(decoded) << decoded.Error();
        return decoded ? decoded.Value() : std::make_shared<Product>();
    }
    // A missing argument leaves its field unset, as when the backend sends no such price. Prices
    // are parsed from text, so no binary floating-point number stands between a case and the
    // product.
    static std::shared_ptr<Product> WithPrices(std::optional<const char*> regular, std::optional<const char*> promo,
                                               std::optional<int> sale = std::nullopt) {
        auto product = std::make_shared<Product>();
        if (regular) product->RegularPrice = Decimal::Parse(*regular);
        if (promo) product->PromoPrice = Decimal::Parse(*promo);
        product->SalePercentage = sale;
        return product;
    }
    // The service has to be provided before Init is called on a product, because Init looks it up
    // at that moment. The returned pointer dangles once the module's object is destroyed.
    FakeStartUpData* OpenModuleData() {
        auto* data = MakeObject("PromotionsModule")->AddComponent<FakeStartUpData>();
        Engine::Service<PromotionsStartUpData>::Provide(data);
        return data;
    }
};

TEST_F(ProductTests, DecodesEveryFieldWithExactPricesAndKeepsDefaults) {
    // The keys mix their letter case ("id", "HANDLE", "Name") and one is unknown. The first have
    // to reach their fields all the same, and the unknown one with its nested object has to be
    // skipped.
    auto product = Decode(R"({"id": 7, "HANDLE": "h-7", "Name": "Mlijeko", "Brand": "Farma", "Description": "1 l",
        "ImagePath": "/p/7.png", "WebPageUrl": "https://example.invalid/7", "IsSponsored": true,
        "IsSponsoredInSort": true, "LayoutDesignType": 1, "PromoStartDate": "2024-03-01T00:00:00",
        "PromoEndDate": "2024-03-08T00:00:00", "RegularPrice": 131072.01, "PromoPrice": 0.10,
        "SalePercentage": 25, "RetailerId": 3, "ProductCategoryId": 9, "Unknown": {"a": 1}})");
    EXPECT_EQ(product->Id, 7);
    EXPECT_EQ(product->Handle, "h-7");
    EXPECT_EQ(product->Description, "1 l");
    EXPECT_TRUE(product->IsSponsored);
    EXPECT_EQ(product->LayoutDesignType, LayoutDesignType::Special);
    EXPECT_EQ(product->PromoStartDate, DateTime(2024, 3, 1));
    // A 32-bit float near 131072 moves in steps of 1/64, so this price would come back as
    // 131072.015625. The next check keeps the trailing zero of 0.10, which a binary number would
    // lose.
    EXPECT_EQ(product->RegularPrice->ToString(), "131072.01") << "exactly the digits sent";
    EXPECT_EQ(product->PromoPrice->ToString(), "0.10");
    EXPECT_EQ(product->SalePercentage, 25);
    EXPECT_EQ(product->RetailerId, 3);
    EXPECT_EQ(product->ProductCategoryId, 9);

    // With no keys at all, the optional fields stay unset rather than zero or empty, so "no price"
    // can be told from a price of 0. The end date has no unset state and falls back to the minimum
    // date.
    auto empty = Decode("{}");
    EXPECT_FALSE(empty->Description.has_value());
    EXPECT_FALSE(empty->ImagePath.has_value());
    EXPECT_FALSE(empty->RegularPrice.has_value());
    EXPECT_FALSE(empty->SalePercentage.has_value());
    EXPECT_EQ(empty->LayoutDesignType, LayoutDesignType::Regular);
    EXPECT_EQ(empty->PromoEndDate, DateTime::MinValue());
    // One malformed price fails the whole decode. It does not give a product whose price is
    // quietly missing.
    EXPECT_FALSE(Engine::JsonRecord::Decode<Product>(R"({"PromoPrice": "12,50"})")) << "a comma is no number";
}

TEST_F(ProductTests, InitBindsTheFirstMatchingRetailerAndCategoryOfTheOpenModule) {
    auto product = Decode(R"({"RetailerId": 2, "ProductCategoryId": 5})");
    product->Init();  // no module open: nothing bound, nothing fails
    EXPECT_EQ(product->Retailer.Get(), nullptr);

    FakeStartUpData* data = OpenModuleData();
    // Two entries share id 2, at indexes 1 and 2. A search that kept the last match would bind
    // index 2 and fail the check below.
    for (int id : {1, 2, 2}) {
        data->retailers.push_back(std::make_shared<Retailer>());
        data->retailers.back()->Id = id;
    }
    data->categories.push_back(std::make_shared<ProductCategory>());
    data->categories.back()->Id = 5;
    product->Init();
    EXPECT_EQ(product->Retailer.Get(), data->retailers[1].get()) << "the first of two with the id";
    EXPECT_EQ(product->ProductCategory.Get(), data->categories[0].get());

    // The product is still bound to the retailer with id 2 here, so this shows that a second Init
    // clears an old binding when the new id matches nothing.
    product->RetailerId = 99;
    product->Init();
    EXPECT_EQ(product->Retailer.Get(), nullptr) << "an unknown retailer is no retailer";

    // Destroying the object also withdraws the service, as the last check confirms. Id 2 was in
    // the list a moment ago, but Init now has no list to search and the binding stays null from
    // the step before. The data pointer must not be used after this line.
    Engine::DestroyImmediate(data->Object());
    product->RetailerId = 2;
    product->Init();
    EXPECT_EQ(product->Retailer.Get(), nullptr) << "the module closed: left as it was";
    EXPECT_EQ(Engine::Service<PromotionsStartUpData>::Get(), nullptr);
}

TEST_F(ProductTests, PriceTextsFollowTheAppLanguageNotTheProcessLocale) {
    // With a comma as the process's decimal sign, formatting through the C library would give
    // "12,50" in both languages. The English checks below would then fail.
    Testing::CommaLocale comma;
    auto product = WithPrices("12.5", "1234.567");
    std::string text;
    auto* locale = MakeObject("Locale")->AddComponent<Testing::FixedLocale>();
    locale->english = true;
    ASSERT_TRUE(product->TryGetRegularPriceText(text));
    EXPECT_EQ(text, "12.50");
    ASSERT_TRUE(product->TryGetPromoPriceText(text));
    // The third decimal is rounded, 1234.567 to 1234.57, and no thousands separator is added.
    EXPECT_EQ(text, "1234.57");
    locale->english = false;
    ASSERT_TRUE(product->TryGetRegularPriceText(text));
    EXPECT_EQ(text, "12,50");

    auto none = WithPrices(std::nullopt, std::nullopt);
    // The old content shows that a failed call empties the output instead of leaving it alone.
    text = "old";
    EXPECT_FALSE(none->TryGetRegularPriceText(text));
    EXPECT_EQ(text, "");
    EXPECT_FALSE(none->TryGetPromoPriceText(text));
}

TEST_F(ProductTests, EurosCentsAndSaleTexts) {
    // Cents always take two digits in these cases: 5.05 gives "05", 0.5 gives "50" and 7 gives
    // "00". A sale of 0 counts as no sale, while 100 is still shown. The last case has a sale but
    // no price, so the two texts must not depend on each other.
    struct Case {
        std::optional<const char*> promo;
        std::optional<int> sale;
        bool hasPrice;
        const char* euros;
        const char* cents;
        bool hasSale;
        const char* saleText;
    } cases[] = {
        {"12.99", 25, true, "12", "99", true, "25"},
        {"5.05", 0, true, "5", "05", false, ""},
        {"0.5", std::nullopt, true, "0", "50", false, ""},
        {"7", 100, true, "7", "00", true, "100"},
        {"131072.01", std::nullopt, true, "131072", "01", false, ""},
        {std::nullopt, 30, false, "", "", true, "30"},
    };
    for (const Case& c : cases) {
        auto product = WithPrices(std::nullopt, c.promo, c.sale);
        // All three start as "x", so a method that returns false without clearing its outputs is
        // caught by the comparisons with "".
        std::string euros = "x", cents = "x", sale = "x";
        EXPECT_EQ(product->TryGetPromoPriceTextAsEurosAndCents(euros, cents), c.hasPrice) << c.promo.value_or("-");
        EXPECT_EQ(euros, c.euros);
        EXPECT_EQ(cents, c.cents);
        EXPECT_EQ(product->TryGetSalePercentageText(sale), c.hasSale);
        EXPECT_EQ(sale, c.saleText);
    }
}

TEST_F(ProductTests, ValidityTextCountsDatesAroundNow) {
    // The method takes no time argument, so the dates are set relative to the present and the test
    // holds on whatever day it runs.
    DateTime now = DateTime::Now();
    auto product = std::make_shared<Product>();
    product->PromoStartDate = now.AddDays(-2);
    product->PromoEndDate = now.AddDays(5);
    auto date = [](DateTime d) {
        return std::to_string(d.Day()) + "." + std::to_string(d.Month()) + "." + std::to_string(d.Year()) + ".";
    };
    EXPECT_EQ(product->GetPromoValidityDateText(), date(product->PromoStartDate) + " - " + date(product->PromoEndDate));
    // An end 11 months away is too distant to be named, so the text gives the start alone. Moving
    // the start 11 months back drops that too and leaves the fixed phrase. The limits thus lie
    // somewhere between the few days used first and 11 months.
    product->PromoEndDate = now.AddMonths(11);
    EXPECT_EQ(product->GetPromoValidityDateText(), "Od " + date(product->PromoStartDate));
    product->PromoStartDate = now.AddMonths(-11);
    EXPECT_EQ(product->GetPromoValidityDateText(), "Do isteka zaliha!");
    product->PromoStartDate = DateTime::MinValue();
    product->PromoEndDate = DateTime::MinValue();
    EXPECT_EQ(product->GetPromoValidityDateText(), "Do " + date(DateTime::MinValue())) << "a missing end always counts";
}

TEST_F(ProductTests, PictureDownloadsEachTimeAndFallsBackToThePlaceholder) {
    MakeClient();
    ServePng("/p/1.png");
    auto product = Decode(R"({"Id": 1, "ImagePath": "/p/1.png"})");
    int ready = 0;
    product->OnImageReady.Subscribe([&] { ++ready; });
    Engine::Task<void> first = product->DownAsync();
    ASSERT_TRUE(Pump([&] { return first.IsCompleted(); }));
    EXPECT_EQ(ready, 1);
    ASSERT_NE(product->Image, nullptr);
    EXPECT_NE(product->Image, NoImage::Sprite());
    // Down returns no task to wait for, so the event counter tells when the second download is
    // done.
    product->Down();
    ASSERT_TRUE(Pump([&] { return ready == 2; }));
    EXPECT_EQ(server.RequestsTo("GET", "/p/1.png").size(), 2u) << "no guard: every call asks";

    auto missing = Decode(R"({"Id": 2, "ImagePath": "/p/missing.png"})");
    Engine::Task<void> failed = missing->DownAsync();
    ASSERT_TRUE(Pump([&] { return failed.IsCompleted(); }));
    EXPECT_EQ(missing->Image, NoImage::Sprite());

    // Blank, empty and absent paths end alike: the task is complete without a single frame being
    // pumped, no event is raised, and the picture stays null instead of becoming the placeholder.
    for (const char* blank : {R"({"ImagePath": "  "})", R"({"ImagePath": ""})", "{}"}) {
        auto none = Decode(blank);
        bool raised = false;
        none->OnImageReady.Subscribe([&] { raised = true; });
        Engine::Task<void> task = none->DownAsync();
        EXPECT_TRUE(task.IsCompleted());
        EXPECT_FALSE(raised);
        EXPECT_EQ(none->Image, nullptr);
    }
    // Two requests for the first picture and one for the missing one. The three products without a
    // path add none.
    EXPECT_EQ(server.RequestCount(), 3);
}

}  // namespace
