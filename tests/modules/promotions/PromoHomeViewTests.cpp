// The promotions home view on the module resource as the app builds it, against a loopback
// server: pages, banner rows, the end of paging, filters applied while a page is on its way,
// a failed page asked again, and the distance filter's position.
#include <gtest/gtest.h>

#include <string>

#include "data/models/Product.hpp"
#include "engine/localization/StringTables.hpp"
#include "engine/location/LocationSources.hpp"
#include "framework/controls/TextControl.hpp"
#include "framework/misc/LoadingIndicator.hpp"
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

// The single special promotion and the frequency of 5 give the list its banner rows, and retailer
// 1 is the one that every product from Page refers to, so a product can be bound to it.
const char* INIT = R"({"SpecialPromotions": [{"Id": 4, "Name": "Ljeto"}],
    "Retailers": [{"Id": 1, "Name": "Bazar", "EnableExtendedDetailsWindow": true}],
    "ProductCategories": [], "DisplaySettings": {"ScrollableSpecialPromotionsFrequency": 5}})";

// A page of `count` products with ids from `first`.
std::string Page(int count, int first = 1) {
    // The comma goes before every product but the first, so a count of 0 gives the empty list
    // "[]". Page(3, 21) holds the ids 21, 22 and 23.
    std::string json = "[";
    for (int i = 0; i < count; ++i)
        json += (i ? "," : "") + std::string(R"({"Id": )") + std::to_string(first + i) +
                R"(, "Name": "P", "RetailerId": 1, "PromoPrice": 1.99})";
    return json + "]";
}

// The constructor puts default answers on the server before the app starts. A test may replace an
// answer before Open, to shape the first page, or between two scrolls, to shape the next one.
class PromoHomeViewTest : public PromotionsFixture {
protected:
    PromoHomeViewTest() {
        Orvalis::Database::Models::NoImage::Register();
        server.SetJson("GET", INIT_PATH, INIT);
        server.SetJson("GET", PRODUCTS_PATH, Page(20));
        // The filters live on the settings object of the app's scene.
        MakeObject("PromotionsFilters")->AddComponent<PromotionsFavoritesManager>()->Initialize();
    }
    // The screens are registered before the app starts, and the module is opened only after the
    // app's first message request. An ASSERT that fails in here leaves Open but not the test that
    // called it, so home and adapter may still be null afterwards; Rows answers -1 without an
    // adapter.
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
    // The index is the order of the requests, not the page number: a page asked for twice takes
    // two entries.
    std::vector<Testing::RecordedRequest> Pages() const { return server.RequestsTo("GET", PRODUCTS_PATH); }
    // Both conditions are needed: the count shows that the request reached the server, and the end
    // of loading that the view has dealt with the answer. More requests than `count` also satisfy
    // it, so a test that allows no extra request checks the exact size itself.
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
    // With a frequency of 5 the banners stand before products 1, 6, 11 and 16. None follows
    // product 20, because no product comes after it.
    EXPECT_EQ(Rows(), 20 + 4) << "a banner first, then one every five products";
    driver->Step(30);
    EXPECT_GT(adapter->VisibleRowCount(), 0);
    // Looked at again after the 30 steps, since WaitForPages would also have accepted a second
    // request.
    EXPECT_EQ(Pages().size(), 1u) << "one request, whoever asked for a refresh";
}

}  // namespace

namespace {

// A page of 3 after one of 20 does not count as the last; only the empty answer to page 3 does.
// Each answer is put on the server before the scroll that asks for it.
TEST_F(PromoHomeViewTest, PagingGoesOnAfterAShortPageAndEndsAtAnEmptyOne) {
    Open();
    ASSERT_TRUE(WaitForPages(1));
    server.SetJson("GET", PRODUCTS_PATH, Page(3, 21));
    // The scroll position falls to 0 at the end of the list. 0.5 asks for nothing, while
    // NEXT_PAGE_POSITION itself already asks for the next page.
    home->OnScrollPositionChanged(0.5);
    EXPECT_EQ(Pages().size(), 1u) << "not at the end yet";
    home->OnScrollPositionChanged(PromoHomeView::NEXT_PAGE_POSITION);
    ASSERT_TRUE(WaitForPages(2));
    EXPECT_EQ(Pages()[1].Param("pageNumber"), "2");
    server.SetJson("GET", PRODUCTS_PATH, "[]");
    home->OnScrollPositionChanged(0);
    ASSERT_TRUE(WaitForPages(3));
    EXPECT_TRUE(home->HasLoadedAll());
    home->OnScrollPositionChanged(0);
    // The steps give an unwanted request time to reach the server before the count is taken.
    driver->Step(20);
    EXPECT_EQ(Pages().size(), 3u) << "nothing after an empty page";
    EXPECT_EQ(home->Data().size(), 23u);
    // The last page was empty but the list was not: 20 + 3 products are still shown, so the text
    // for no results stays hidden.
    EXPECT_FALSE(home->noResultsText->Object()->ActiveSelf());
}

TEST_F(PromoHomeViewTest, FiltersAppliedWhileAPageIsOnItsWayReloadWhenItArrives) {
    // The half second of delay opens the gap in which the filters change while page 1 is still
    // out.
    Testing::ServerReply slow;
    slow.body = Page(20);
    slow.contentType = "application/json";
    slow.delaySeconds = 0.5;
    server.Set("GET", PRODUCTS_PATH, slow);
    Open();
    ASSERT_TRUE(driver->RunUntil([&] { return home->IsLoading(); }, 600));
    auto* filters = PromotionsFavoritesManager::Instance.Get();
    // One retailer shown and one hidden is the smallest set that filters at all: with all shown or
    // all hidden the query would carry no retailers.
    filters->RetailerSearchFilters.insert_or_assign(1, {1, true});
    filters->RetailerSearchFilters.insert_or_assign(2, {2, false});
    filters->ApplySearchFilters();
    EXPECT_TRUE(home->IsLoading()) << "no second request while one is out";
    // The ids from 100 tell the reload's products from the 1 to 20 of the slow answer.
    server.SetJson("GET", PRODUCTS_PATH, Page(2, 100));
    ASSERT_TRUE(driver->RunUntil([&] { return Pages().size() == 2 && !home->IsLoading(); }, 2000));
    EXPECT_EQ(Pages()[1].Param("retailers"), "1");
    ASSERT_EQ(home->Data().size(), 2u) << "the answer for the old filters was dropped";
    EXPECT_EQ(home->Data()[0]->Id, 100);

    // The query is the reload's: a search typed afterwards does not reach its next page.
    home->SearchFilters()->SearchBar()->SetTextWithoutNotify("mlijeko");
    home->OnScrollPositionChanged(0);
    ASSERT_TRUE(WaitForPages(3));
    EXPECT_EQ(Pages()[2].Param("search"), "");
    EXPECT_EQ(Pages()[2].Param("retailers"), "1");
}

TEST_F(PromoHomeViewTest, AFailedPageEndsTheLoadingTellsTheUserAndIsAskedAgain) {
    Open();
    ASSERT_TRUE(WaitForPages(1));
    server.SetText("GET", PRODUCTS_PATH, "down", 503);
    home->OnScrollPositionChanged(0);
    ASSERT_TRUE(WaitForPages(2));
    EXPECT_FALSE(home->IsLoading());
    EXPECT_FALSE(home->scrollerControl->loadingIndicator->Object()->ActiveSelf());
    EXPECT_EQ(messageOpenings, 1);
    EXPECT_EQ(MessageShown(), Engine::StringTables::Default().GetLocalizedString("PromotionsModule", "ProductsLoadingError"));
    // The first message is closed before the next failure, so the second count stands for a window
    // that opened anew.
    windows->CloseAllOpenWindows();
    driver->Step(30);
    // This answer succeeds as a request and is valid JSON, but it is no list; the view has to
    // treat it like the failed request above.
    server.SetJson("GET", PRODUCTS_PATH, "{\"not\": \"a list\"}");
    home->OnScrollPositionChanged(0);
    ASSERT_TRUE(WaitForPages(3));
    EXPECT_EQ(Pages()[2].Param("pageNumber"), "2") << "the failed page is asked again";
    EXPECT_EQ(messageOpenings, 2) << "an undecodable page is told too";
    server.SetJson("GET", PRODUCTS_PATH, Page(5, 21));
    home->OnScrollPositionChanged(0);
    ASSERT_TRUE(WaitForPages(4));
    EXPECT_EQ(Pages()[3].Param("pageNumber"), "2");
    // The 20 products of page 1 outlived both failures, and neither failure added or skipped
    // anything: 20 + 5.
    EXPECT_EQ(home->Data().size(), 25u);
}

TEST_F(PromoHomeViewTest, WithoutAPositionInNineSecondsTheListLoadsWithoutTheRadiusAndALaterOneReloads) {
    // The optional is shared with every source the factory makes, so the test can supply a
    // position long after the sources were created. While it is empty, Poll reports no position.
    auto position = std::make_shared<std::optional<Engine::GeoCoordinate>>();
    Engine::LocationSources::SetOverride([position] {
        struct Driven : Engine::LocationSource {
            std::shared_ptr<std::optional<Engine::GeoCoordinate>> position;
            std::string Name() const override { return "test"; }
            std::optional<Engine::GeoCoordinate> Poll() override { return *position; }
        };
        auto source = std::make_unique<Driven>();
        source->position = position;
        return source;
    });
    // Open is not used here, because the radius filter has to be switched on between the start of
    // the app and the opening of the module.
    Orvalis::Promotions::RegisterPromotionsScreens();
    StartApp();
    ASSERT_TRUE(WaitForMessageRequests(1));
    PromotionsFavoritesManager::Instance->Promotions_RadiusFilterEnabled = true;
    app->OpenModule("PromotionsModule");
    home = app->CurrentModule()->GetView<PromoHomeView>();
    adapter = home->scrollerControl->BasicListAdapter();
    driver->RunFor(5);
    EXPECT_TRUE(Pages().empty()) << "waiting for the position";
    // 5 + 4.5 seconds make 9.5, just past the nine seconds the view waits for a position.
    driver->RunFor(4.5);
    ASSERT_TRUE(WaitForPages(1));
    EXPECT_EQ(Pages()[0].Param("userRadiusFilter"), "") << "no radius pieces, never a (0, 0) position";
    EXPECT_EQ(Pages()[0].Param("userGeolocation"), "");
    EXPECT_EQ(MessageShown(), Engine::StringTables::Default().GetLocalizedString("PromotionsModule", "LocationUnavailable"));
    EXPECT_TRUE(PromotionsFavoritesManager::Instance->Promotions_RadiusFilterEnabled) << "the filter stays on";

    // The location map is a fresh one for each switch-on; this one reports later.
    *position = Engine::GeoCoordinate{45.8131, 15.9775};
    // No scroll and no new filter leads to this request: the position alone starts the reload, and
    // it begins at page 1 again instead of going on to page 2.
    ASSERT_TRUE(WaitForPages(2));
    EXPECT_EQ(Pages()[1].Param("userRadiusFilter"), "True");
    EXPECT_EQ(Pages()[1].Param("userGeolocation"), "45.8131,15.9775");
    EXPECT_EQ(Pages()[1].Param("pageNumber"), "1");
}

}  // namespace
