// The catalogue record: decoding, its first page downloaded on demand (one download at a
// time, a cleared page's late answer dropped) and the validity text.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "data/backend/BackendFixture.hpp"
#include "data/models/Catalog.hpp"
#include "data/models/NoImage.hpp"
#include "engine/image/Sprite.hpp"
#include "engine/json/JsonRecord.hpp"
#include "framework/utilities/IDUtility.hpp"

namespace {

using Orvalis::Database::Models::Catalog;
using Orvalis::Database::Models::NoImage;
using Orvalis::UI::Views::Catalogs::CatalogCategory;

class CatalogTests : public Testing::BackendFixture {
protected:
    CatalogTests() {
        // Sets up the shared placeholder that a failed page download puts into Page1 and that the
        // tests compare against.
        NoImage::Register();
        MakeClient();
    }

    std::shared_ptr<Catalog> MakeCatalog(const std::string& page1Path) {
        auto catalog = std::make_shared<Catalog>();
        catalog->Id = 7;
        catalog->Page1Path = page1Path;
        // The handler counts into the fixture, not into the record, so the count stays readable
        // after the catalog itself is gone. Each test makes a single catalog, so the count belongs
        // to that record alone.
        catalog->OnPage1ImageReady.Subscribe([this] { ++ready; });
        return catalog;
    }
    // The delay holds the answer back, which leaves room for a second call, a clear or a reset
    // while the request is still on its way.
    void ServeSlowPng(const std::string& path, double seconds) {
        ServePng(path);
        server.SetDelay("GET", path, seconds);
    }
    // Lets every download on its way land.
    void Settle() {
        Pump([&] { return player->WorkInFlight() == 0; }, 4000);
        // A few more steps after the last work has ended give a stray callback the chance to run,
        // so that a count which stayed the same means something.
        driver->Step(5);
    }

    int ready = 0;
};

TEST(CatalogRecord, DecodesWithDefaultsAndSearchableName) {
    auto decoded = Engine::JsonRecord::Decode<Catalog>(
        R"({"id": 3, "name": "Tjedni Katalog Čćž", "category": 7, "pageCount": 12, "page1Path": "/c/3/0001.jpg",
            "primaryWeekly": true, "unknown": 1})");
    ASSERT_TRUE(decoded) << decoded.Error();
    EXPECT_EQ(decoded->Id, 3);
    // The category travels as a bare number, here 7, and a member the record does not know is
    // skipped without failing the decode.
    EXPECT_EQ(decoded->Category, CatalogCategory::Tech);
    EXPECT_EQ(decoded->PageCount, 12);
    EXPECT_TRUE(decoded->PrimaryWeekly);
    EXPECT_FALSE(decoded->Description.has_value());
    EXPECT_EQ(decoded->PromoEndDate, Engine::DateTime::MinValue());
    // Compared with the utility's own result instead of a literal, so the test pins that the two
    // agree and not how the text is simplified.
    EXPECT_EQ(decoded->SearchableName(), Orvalis::Utility::Identifiers::IDUtility::ToSearchable(decoded->Name));

    Catalog empty;
    EXPECT_FALSE(empty.PageCount.has_value());
    EXPECT_FALSE(empty.Page1Path.has_value());
    EXPECT_EQ(empty.Name, "");
}

TEST(CatalogRecord, Init2TakesTheGroupsRetailer) {
    // Init2 asks no more of a group than a Retailer member, so a local struct will do. The record
    // then shares the group's retailer instead of copying it.
    struct Group {
        std::shared_ptr<Orvalis::Database::Models::Retailer> Retailer;
    } group{std::make_shared<Orvalis::Database::Models::Retailer>()};
    Catalog catalog;
    catalog.Init2(group);
    EXPECT_EQ(catalog.Retailer, group.Retailer);
}

TEST(CatalogRecord, ValidityTextTable) {
    // A fixed moment keeps the table independent of the clock.
    const Engine::DateTime now = *Engine::DateTime::TryCreate(2026, 12, 20, 12);
    struct Case {
        Engine::DateTime start, end;
        std::string text;
    };
    // A date is shown only when it lies near enough to now. From 20.12.2026, 15 days back gives
    // 5.12. and 10 days ahead gives 30.12., so both appear, without leading zeros. A start two
    // years back drops out and leaves "Do" with the end, an end two years ahead leaves "Od" with
    // the start, and with both out of range the stock text takes over.
    const Case cases[] = {
        {now.AddDays(-15), now.AddDays(10), "5.12.2026. - 30.12.2026."},
        {now.AddYears(-2), now.AddDays(5), "Do 25.12.2026."},
        {now.AddDays(-5), now.AddYears(2), "Od 15.12.2026."},
        {now.AddYears(-2), now.AddYears(2), "Do isteka zaliha!"},
        // A reply without dates: the minimum end always counts.
        {Engine::DateTime::MinValue(), Engine::DateTime::MinValue(), "Do 1.1.1."},
    };
    for (const Case& c : cases) {
        Catalog catalog;
        catalog.PromoStartDate = c.start;
        catalog.PromoEndDate = c.end;
        EXPECT_EQ(catalog.GetPromoValidityDateText(now), c.text);
    }
}

TEST_F(CatalogTests, TwoCallsStartOneDownload) {
    ServeSlowPng("/c/7/0001.jpg", 0.05);
    auto catalog = MakeCatalog("/c/7/0001.jpg");
    // Both calls come before any pumping, so the second finds the first download still under way.
    catalog->DownloadPage1();
    catalog->DownloadPage1();
    ASSERT_TRUE(Pump([&] { return ready > 0; }, 2000));
    Settle();
    EXPECT_EQ(ready, 1);
    EXPECT_EQ(server.RequestCount(), 1);
    ASSERT_TRUE(catalog->Page1);
    // Page1 being set is not enough, because a failed download fills it as well.
    EXPECT_NE(catalog->Page1, NoImage::Sprite());

    catalog->DownloadPage1();  // present: nothing more
    Settle();
    EXPECT_EQ(server.RequestCount(), 1);
}

TEST_F(CatalogTests, FailedDownloadGivesThePlaceholderAndStillRaises) {
    server.SetStatus("GET", "/c/7/0001.jpg", 500);
    auto catalog = MakeCatalog("/c/7/0001.jpg");
    catalog->DownloadPage1();
    ASSERT_TRUE(Pump([&] { return ready > 0; }, 2000));
    EXPECT_EQ(catalog->Page1, NoImage::Sprite());
    // A failure ends the download like a success does, so the record no longer reports one as
    // running.
    EXPECT_FALSE(catalog->IsDownloadingPage1());

    // Clearing the placeholder leaves the shared resource alive.
    catalog->ClearPage1();
    EXPECT_EQ(catalog->Page1, nullptr);
    EXPECT_TRUE(NoImage::Sprite());
}

TEST_F(CatalogTests, ClearWhilePendingDropsTheAnswerAndALaterCallDownloadsAgain) {
    ServeSlowPng("/c/7/0001.jpg", 0.05);
    auto catalog = MakeCatalog("/c/7/0001.jpg");
    catalog->DownloadPage1();
    catalog->ClearPage1();
    // The clear ends the download for the record at once, although the request itself still goes
    // out, as the count of one below shows.
    EXPECT_FALSE(catalog->IsDownloadingPage1());
    // Waiting until the request has reached the server makes sure there is an answer to drop, so
    // that silence afterwards proves something.
    Pump([&] { return server.RequestCount() == 1; }, 4000);
    Settle();
    EXPECT_EQ(server.RequestCount(), 1);
    EXPECT_EQ(ready, 0);
    EXPECT_EQ(catalog->Page1, nullptr);

    // The dropped download must not block a new one: this call sends the second request, and its
    // answer is kept.
    catalog->DownloadPage1();
    ASSERT_TRUE(Pump([&] { return ready > 0; }, 4000));
    EXPECT_EQ(server.RequestCount(), 2);
    EXPECT_TRUE(catalog->Page1);
}

// Two requests for the same path overlap here, and the first belongs to the page that was cleared.
// A record that remembered only whether a download is running would take the first answer for the
// second request's and could raise twice, so each answer has to be matched to the request that
// asked for it.
TEST_F(CatalogTests, AnAnswerClearedAndAskedForAgainCountsOnceForTheNewRequest) {
    ServeSlowPng("/c/7/0001.jpg", 0.1);
    auto catalog = MakeCatalog("/c/7/0001.jpg");
    catalog->DownloadPage1();
    catalog->ClearPage1();
    catalog->DownloadPage1();
    ASSERT_TRUE(Pump([&] { return ready > 0; }, 4000));
    // The event may come before all the work is over, so the test waits for both requests and
    // settles before it trusts the count of one.
    Pump([&] { return server.RequestCount() == 2; }, 4000);
    Settle();
    EXPECT_EQ(server.RequestCount(), 2);
    EXPECT_EQ(ready, 1);
    EXPECT_TRUE(catalog->Page1);
    EXPECT_FALSE(catalog->IsDownloadingPage1());
}

TEST_F(CatalogTests, ARecordGoneBeforeItsPageLandsIsLeftAlone) {
    ServeSlowPng("/c/7/0001.jpg", 0.05);
    auto catalog = MakeCatalog("/c/7/0001.jpg");
    catalog->DownloadPage1();
    // Drops the test's only reference while the answer is pending. An answer that still reached
    // the record would raise its event and show up in the fixture's count.
    catalog.reset();
    Pump([&] { return server.RequestCount() == 1; }, 2000);
    Settle();
    EXPECT_EQ(ready, 0);
}

}  // namespace
