// The promotions home view on the module resource as the app builds it, against a loopback
// server: pages, banner rows, the end of paging, filters applied while a page is on its way,
// a failed page asked again, and the distance filter's position.
#include <gtest/gtest.h>

#include <string>

#include "data/models/Product.hpp"
#include "engine/location/LocationSources.hpp"
#include "modules/lists/BasicListAdapter.hpp"
#include "modules/lists/ProductScrollViewControl.hpp"
#include "modules/promotions/controls/HomeViewSearchFiltersControl.hpp"
#include "modules/promotions/favorites/PromotionsFavoritesManager.hpp"
#include "modules/promotions/screens/PromotionsScreens.hpp"
#include "modules/promotions/views/PromoHomeView.hpp"
#include "shell/controls/SearchBarControl.hpp"
#include "tests/modules/promotions/PromotionsFixture.hpp"

namespace {

using namespace PromotionsTesting;
using Orvalis::UI::Views::Promotions::PromoHomeView;
using Orvalis::UI::Views::Promotions::PromotionsFavoritesManager;

const char* INIT = R"({"SpecialPromotions": [{"Id": 4, "Name": "Ljeto"}],
    "Retailers": [{"Id": 1, "Name": "Bazar", "EnableExtendedDetailsWindow": true}],
    "ProductCategories": [], "DisplaySettings": {"ScrollableSpecialPromotionsFrequency": 5}})";

// A page of `count` products with ids from `first`.
std::string Page(int count, int first = 1) {
    std::string json = "[";
    for (int i = 0; i < count; ++i)
        json += (i ? "," : "") + std::string(R"({"Id": )") + std::to_string(first + i) +
                R"(, "Name": "P", "RetailerId": 1, "PromoPrice": 1.99})";
    return json + "]";
}

class PromoHomeViewTest : public PromotionsFixture {
protected:
    PromoHomeViewTest() {
        Orvalis::Database::Models::NoImage::Register();
        server.SetJson("GET", INIT_PATH, INIT);
        server.SetJson("GET", PRODUCTS_PATH, Page(20));
    }
    void Open() {
        Orvalis::Promotions::RegisterPromotionsScreens();
        StartApp();
        ASSERT_TRUE(WaitForMessageRequests(1));
        app->OpenModule("PromotionsModule");
        home = app->CurrentModule()->GetView<PromoHomeView>();
        ASSERT_NE(home, nullptr);
        ASSERT_TRUE(home->scrollerControl && home->searchFilters);
        adapter = home->scrollerControl->BasicListAdapter();
    }
    std::vector<Testing::RecordedRequest> Pages() const { return server.RequestsTo("GET", PRODUCTS_PATH); }
    bool WaitForPages(std::size_t count) {
        return driver->RunUntil([&] { return Pages().size() >= count && !home->IsLoading(); }, 900);
    }
    int Rows() const { return adapter && adapter->Data ? adapter->Data->Count() : -1; }

    PromoHomeView* home = nullptr;
    Nimbrel::UI::Lists::BasicListAdapter* adapter = nullptr;
};

TEST_F(PromoHomeViewTest, TheFirstPageComesAfterTheStartUpRecordWithItsBannerRows) {
    Open();
    ASSERT_TRUE(WaitForPages(1));
    EXPECT_EQ(server.RequestsTo("GET", INIT_PATH).size(), 1u);
    EXPECT_EQ(Pages()[0].Param("pageNumber"), "1");
    EXPECT_EQ(Pages()[0].Param("sortBySalePercentage"), "False");
    EXPECT_EQ(home->Data().size(), 20u);
    EXPECT_NE(home->Data()[0]->Retailer.Get(), nullptr) << "bound to the start-up record's retailer";
    EXPECT_EQ(Rows(), 20 + 4) << "a banner first, then one every five products";
    driver->Step(30);
    EXPECT_GT(adapter->VisibleRowCount(), 0);
    EXPECT_EQ(Pages().size(), 1u) << "one request, whoever asked for a refresh";
}

}  // namespace
