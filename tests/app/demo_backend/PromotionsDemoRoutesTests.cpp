// The demo promotions over loopback HTTP, read with the app's own records and query builder:
// the start-up record, pages of twenty then an empty one, every piece narrowing the answer,
// refused pieces, and a served picture for every path the content names.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "RunningDemoBackend.hpp"
#include "app/demo_backend/DemoOptions.hpp"
#include "data/models/Product.hpp"
#include "engine/json/JsonRecord.hpp"
#include "modules/promotions/controller/PromotionsController.hpp"
#include "modules/promotions/views/PromoHomeView.hpp"

namespace {

using Orvalis::Database::Models::Product;
using Orvalis::DemoBackend::DemoOptions;
using Orvalis::DemoBackend::PromotionsDemo;
using Orvalis::UI::Views::Promotions::PromoHomeView;
using Orvalis::UI::Views::Promotions::PromotionsController;
using Products = std::vector<std::shared_ptr<Product>>;

// Asks for promotions the way the app does, with arguments from the home view's own query builder,
// and decodes the answers into its records. `Body` fetches and checks the status, `Page` turns one
// page into products, and `All` joins pages until one comes back empty. A failed request or
// decoding is recorded and gives an empty list, which ends the paging too. Expected Ids, counts
// and towns belong to the demo's fixed content.
class PromotionsDemoRoutesTests : public ::testing::Test {
protected:
    Testing::RunningDemoBackend server{DemoOptions::DefaultRoot()};

    std::string Body(const std::string& path, int expectedStatus = 200) {
        auto result = server.Client()->Get(path.c_str());
        if (!result) {
            ADD_FAILURE() << path << ": no answer";
            return "";
        }
        EXPECT_EQ(result->status, expectedStatus) << path << ": " << result->body;
        return result->body;
    }
    // A page as the home view asks for it (the leading '&' dropped as the client does).
    Products Page(const PromoHomeView::Query& query, int page) {
        // `substr(1)` throws on an empty string, so this needs the builder to return at least its
        // leading "&".
        std::string args = PromoHomeView::PageArguments(query, page).substr(1);
        auto decoded = Engine::JsonRecord::Decode<Products>(Body("/api/promotions/products?" + args));
        EXPECT_TRUE(decoded) << args << ": " << decoded.Error();
        return decoded ? std::move(decoded).Value() : Products{};
    }
    // Every product of every page of the query.
    Products All(const PromoHomeView::Query& query) {
        Products all;
        // The bound ends the loop even if the server never sends an empty page. At twenty a page,
        // 49 pages leave room for 980 products, far above the demo's 160 at most.
        for (int page = 1; page < 50; ++page) {
            Products next = Page(query, page);
            if (next.empty()) break;
            all.insert(all.end(), next.begin(), next.end());
        }
        return all;
    }
};

TEST_F(PromotionsDemoRoutesTests, StartUpRecordHasRetailersWithLogosCategoriesAndItsBanners) {
    ASSERT_TRUE(server.Ok());
    auto data = Engine::JsonRecord::Decode<PromotionsController::InitializationData>(
        Body("/api/promotions/initialization?version=1.0.0"));
    ASSERT_TRUE(data) << data.Error();
    // The module's three, then the demo's video, stay-length and numbered-frame banners.
    ASSERT_EQ(data->SpecialPromotions.size(), 6u);
    EXPECT_TRUE(data->SpecialPromotions[3]->BannerVideoPath.has_value());
    EXPECT_TRUE(data->SpecialPromotions[4]->BannerVideoLength.has_value());
    EXPECT_EQ(data->SpecialPromotions[5]->PromoImagesCount, 3);
    EXPECT_GE(data->Retailers.size(), 4u);
    for (const auto& retailer : data->Retailers) EXPECT_FALSE(retailer->LogoImagePath.empty()) << retailer->Name;
    EXPECT_GE(data->ProductCategories.size(), 4u);
    ASSERT_NE(data->DisplaySettings, nullptr);
}

TEST_F(PromotionsDemoRoutesTests, PagesOfTwentyThenAnEmptyPage) {
    ASSERT_TRUE(server.Ok());
    Products first = Page({}, 1);
    EXPECT_EQ(first.size(), 20u);
    Products all = All({});
    EXPECT_GE(all.size(), 140u);
    EXPECT_LE(all.size(), 160u);
    // A set drops repeats, so its size equals the list's just when no Id comes twice, on one page
    // or across two.
    std::set<int> ids;
    for (const auto& p : all) ids.insert(p->Id);
    EXPECT_EQ(ids.size(), all.size()) << "no product twice";
    EXPECT_TRUE(std::any_of(all.begin(), all.end(), [](const auto& p) { return !p->RegularPrice && p->PromoPrice; }))
        << "some products have a promotional price only";
    EXPECT_TRUE(std::any_of(all.begin(), all.end(), [](const auto& p) { return p->IsSponsored; }));
}

TEST_F(PromotionsDemoRoutesTests, EveryPieceNarrowsTheAnswer) {
    ASSERT_TRUE(server.Ok());
    // The unfiltered count is the measure for narrowing: a filter must return something, but
    // strictly less than this.
    std::size_t everything = All({}).size();
    struct Case {
        const char* what;
        PromoHomeView::Query query;
    } cases[] = {
        {"days", {.filters = "&days=2"}},
        {"retailers", {.filters = "&retailers=201,204"}},
        {"categories", {.filters = "&categories=14"}},
        {"search", {.searchText = "čaj"}},
        {"radius", {.radius = true, .latitude = 45.8131f, .longitude = 15.9775f}},
    };
    for (const Case& c : cases) {
        Products found = All(c.query);
        EXPECT_GT(found.size(), 0u) << c.what;
        EXPECT_LT(found.size(), everything) << c.what;
        std::string what = c.what;
        for (const auto& p : found) {
            // Three cases also check the products themselves. Days and search are judged by their
            // counts alone.
            if (what == "retailers") {
                EXPECT_TRUE(p->RetailerId == 201 || p->RetailerId == 204);
            } else if (what == "categories") {
                EXPECT_EQ(p->ProductCategoryId, 14);
            } else if (what == "radius") {
                EXPECT_TRUE(p->RetailerId != 205 && p->RetailerId != 206) << "Split and Rijeka are beyond 15 km";
            }
        }
    }
    EXPECT_TRUE(All({.searchText = "nema takvog proizvoda"}).empty());
    // The search ignores case and the mark on the "č", so both spellings must find equally many
    // products.
    EXPECT_EQ(All({.searchText = "CAJ"}).size(), All({.searchText = "čaj"}).size()) << "compared as search keys";

    Products sorted = All({.sortBySalePercentage = true});
    // Sorting may reorder the products but not lose or repeat any across the page borders.
    ASSERT_EQ(sorted.size(), everything);
    // A product without a percentage counts as 0 and so belongs after those with a reduction. The
    // order must hold over the joined pages, not just within one.
    for (std::size_t i = 1; i < sorted.size(); ++i)
        EXPECT_GE(sorted[i - 1]->SalePercentage.value_or(0), sorted[i]->SalePercentage.value_or(0));
}

TEST_F(PromotionsDemoRoutesTests, MalformedPiecesAreRefusedWithAMessage) {
    ASSERT_TRUE(server.Ok());
    // The last query turns the radius on without giving a position, which must be refused rather
    // than answered as if unfiltered.
    for (const char* query : {"?pageNumber=0", "?pageNumber=x", "?days=0,,2", "?sortBySalePercentage=yes",
                              "?userRadiusFilter=True&userGeolocation=45,8131;15,9775",
                              "?userRadiusFilter=True"}) {
        std::string body = Body(std::string("/api/promotions/products") + query, 400);
        EXPECT_NE(body.find("error"), std::string::npos) << query;
    }
}

TEST_F(PromotionsDemoRoutesTests, EveryNamedPictureIsServed) {
    ASSERT_TRUE(server.Ok());
    // Built in the test beside the server's own instance, purely to list the paths.
    PromotionsDemo demo;
    for (const std::string& path : demo.PicturePaths()) {
        auto result = server.Client()->Get(path.c_str());
        ASSERT_TRUE(result) << path;
        EXPECT_EQ(result->status, 200) << path;
        EXPECT_EQ(result->get_header_value("Content-Type"), "image/png") << path;
    }
}

}  // namespace

namespace {

TEST_F(PromotionsDemoRoutesTests, ProductsRunOverTheWeekSomeSponsoredWithoutBrandEachWithItsWebPage) {
    ASSERT_TRUE(server.Ok());
    Products all = All({});
    std::size_t fromToday = All({.filters = "&days=0"}).size();
    std::size_t later = All({.filters = "&days=5"}).size();
    EXPECT_GT(later, 0u);
    // Equal counts for day 0 and day 5 would suggest that the day makes no difference, so the
    // demo's content must keep them unequal.
    EXPECT_NE(fromToday, later) << "the days differ";

    // Goes by the layout type, not by the `IsSponsored` flag that the paging test reads.
    auto sponsored = [](const auto& p) { return p->LayoutDesignType == Orvalis::Database::Models::LayoutDesignType::Special; };
    EXPECT_TRUE(std::any_of(all.begin(), all.end(), [&](const auto& p) { return sponsored(p) && !p->Brand.empty(); }));
    // Sponsored products must come in both forms: with a brand, and with neither brand nor
    // description.
    EXPECT_TRUE(std::any_of(all.begin(), all.end(), [&](const auto& p) {
        return sponsored(p) && p->Brand.empty() && !p->Description;
    }));

    // The port is chosen when the server binds, so the links can't be fixed text in the content.
    // They must carry the port of the running server: product 7 needs its origin followed by
    // "/web/promotions/7".
    const std::string origin = "http://127.0.0.1:" + std::to_string(server.Port());
    for (const auto& p : all) {
        ASSERT_TRUE(p->WebPageUrl.has_value());
        EXPECT_EQ(*p->WebPageUrl, origin + "/web/promotions/" + std::to_string(p->Id));
    }
    std::string page = Body("/web/promotions/" + std::to_string(all[0]->Id));
    // The name is looked for unescaped inside the heading.
    EXPECT_NE(page.find("<h1>" + all[0]->Name + "</h1>"), std::string::npos) << page;
    // No product has Id 1, so the page must be missing. `Body` does the check, and its text isn't
    // needed.
    Body("/web/promotions/1", 404);
}

}  // namespace
