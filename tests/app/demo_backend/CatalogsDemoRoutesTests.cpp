// The demo catalogues over loopback HTTP: the start-up record, pages of groups narrowed by ids,
// categories and search, the counts, and the numbered page pictures (the 24-page catalogue,
// the one without its page 3).
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>
#include <string>

#include "RunningDemoBackend.hpp"
#include "app/demo_backend/DemoOptions.hpp"
#include "data/models/Catalog.hpp"
#include "engine/image/Texture2D.hpp"
#include "engine/json/JsonRecord.hpp"
#include "modules/catalogs/controller/CatalogsController.hpp"
#include "modules/catalogs/records/CatalogsCountPerCategory_ClientDTO.hpp"
#include "modules/catalogs/records/CatalogsData_ClientDTO.hpp"

namespace {

using Orvalis::DemoBackend::CatalogsDemo;
using Orvalis::DemoBackend::DemoOptions;
using Orvalis::UI::Views::Catalogs::CatalogsController;
using Orvalis::UI::Views::Catalogs::CatalogsCountPerCategory_ClientDTO;
using Orvalis::UI::Views::Catalogs::CatalogsData_ClientDTO;

class CatalogsDemoRoutesTests : public ::testing::Test {
protected:
    Testing::RunningDemoBackend server{DemoOptions::DefaultRoot()};

    // The path is sent as written, so callers percent-encode it themselves. The result is false
    // when no answer came, and must be tested before its status or body is read.
    httplib::Result Fetch(const std::string& path) { return server.Client()->Get(path.c_str()); }
    // Takes the query with its leading "?", or an empty string for none. The checks are non-fatal
    // because the method returns a value: after a failure it gives back an empty page, and the
    // test is already marked as failed even where the caller expects no groups.
    CatalogsData_ClientDTO Page(const std::string& query) {
        auto result = Fetch("/api/catalogs/get" + query);
        EXPECT_TRUE(result && result->status == 200) << query;
        auto decoded = Engine::JsonRecord::Decode<CatalogsData_ClientDTO>(result ? result->body : "");
        EXPECT_TRUE(decoded) << query << ": " << decoded.Error();
        return decoded ? std::move(decoded).Value() : CatalogsData_ClientDTO{};
    }
};

TEST_F(CatalogsDemoRoutesTests, StartUpHasBannersAndThreePagesSponsoredFirstThenByNameWithOneCategoryEmpty) {
    ASSERT_TRUE(server.Ok());
    auto init = Fetch("/api/catalogs/initialization_optimized");
    ASSERT_TRUE(init);
    auto data = Engine::JsonRecord::Decode<CatalogsController::InitializationData>(init->body);
    ASSERT_TRUE(data) << data.Error();
    EXPECT_FALSE(data->SpecialPromotions.empty());

    // Sends no page number at all, while the loop further down names pages 1 to 3 explicitly.
    auto page = Page("");
    ASSERT_FALSE(page.Groups.empty());
    EXPECT_LE(page.Groups.size(), static_cast<std::size_t>(CatalogsDemo::PAGE_SIZE));
    EXPECT_TRUE(page.Groups[0]->IsSponsored);
    // These totals live outside the page loop, so the order is checked over the three pages joined
    // together and not just within each one.
    int sponsored = 0;
    std::set<int> categories;
    std::vector<std::string> names;
    bool sponsoredAfterOthers = false;
    for (int p = 1; p <= 3; ++p) {
        auto groups = Page("?pageNumber=" + std::to_string(p)).Groups;
        EXPECT_FALSE(groups.empty()) << "page " << p;
        for (const auto& group : groups) {
            sponsored += group->IsSponsored;
            // A non-empty `names` means an ordinary group has already passed. With the order
            // sponsored, ordinary, sponsored, the third group finds one name there and sets the
            // flag, which then stays set.
            sponsoredAfterOthers = sponsoredAfterOthers || (group->IsSponsored && !names.empty());
            if (!group->IsSponsored) names.push_back(group->Retailer->Name);
            for (const auto& catalog : group->Catalogs) categories.insert(static_cast<int>(catalog->Category));
        }
    }
    EXPECT_EQ(sponsored, 3);
    EXPECT_FALSE(sponsoredAfterOthers);
    // Equal neighbours pass, so two retailers may share a name.
    EXPECT_TRUE(std::is_sorted(names.begin(), names.end())) << "the others come by name";
    // Eight categories turn up over the three pages. Category 9 is not among them, and asking for
    // it below gives no groups.
    EXPECT_EQ(categories, (std::set<int>{0, 1, 2, 5, 7, 8, 12, 20})) << "every category but the empty one";
    // A page past the end is still a 200 with an empty list, because `Page` itself checks the
    // status.
    EXPECT_TRUE(Page("?pageNumber=4").Groups.empty());
    EXPECT_TRUE(Page("?categories=9").Groups.empty());
}

TEST_F(CatalogsDemoRoutesTests, QueryPiecesNarrowTheAnswer) {
    // The size check catches extra groups and missing ones; the loop then accepts the two ids in
    // either order.
    auto byIds = Page("?ids=101,103");
    ASSERT_EQ(byIds.Groups.size(), 2u);
    for (const auto& group : byIds.Groups) EXPECT_TRUE(group->Retailer->Id == 101 || group->Retailer->Id == 103);
    // The loop binds to a member of the temporary page, which keeps the whole page alive until the
    // loop ends.
    for (const auto& group : Page("?categories=20").Groups)
        for (const auto& catalog : group->Catalogs) EXPECT_EQ(static_cast<int>(catalog->Category), 20);
    auto search = Page("?searchText=tjedni&pageNumber=1");
    ASSERT_FALSE(search.Groups.empty());
    // "%20" is a space in encoded form, since a raw one would break the request line. A search
    // without a match is an ordinary empty answer, not an error.
    EXPECT_TRUE(Page("?searchText=nema%20toga").Groups.empty());
    // One unreadable id refuses the whole list: "1,x" is not narrowed to id 1. `Fetch` is used
    // here because `Page` would count the 400 as a failure.
    auto refused = Fetch("/api/catalogs/get?ids=1,x");
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->status, 400);

    auto counts = Fetch("/api/catalogs/get_count_per_category");
    ASSERT_TRUE(counts);
    auto decoded = Engine::JsonRecord::Decode<CatalogsCountPerCategory_ClientDTO>(counts->body);
    ASSERT_TRUE(decoded) << decoded.Error();
    // Nine is the eight categories found on the pages plus the empty one, which is listed with a
    // count of zero and not left out.
    EXPECT_EQ(decoded->Groups.size(), 9u);
    for (const auto& group : decoded->Groups) {
        if (static_cast<int>(group->Category) == CatalogsDemo::EMPTY_CATEGORY)
            EXPECT_EQ(group->Count, 0);
        else
            EXPECT_GT(group->Count, 0);
    }
}

TEST_F(CatalogsDemoRoutesTests, NumberedPagesAreDistinctJpegsAndTheGapIsMissing) {
    auto page = [&](int id, int n) {
        char path[64];
        // The page number is padded to four digits, so page 1 becomes "0001.jpg" and page 24
        // "0024.jpg". The fixed text and a four-digit page take 46 characters, which leaves room
        // in the 64 for any positive int as the id and the closing zero.
        std::snprintf(path, sizeof path, "/media/catalogs/%d/%04d.jpg?t=638000000000000000", id, n);
        return Fetch(path);
    };
    auto first = page(CatalogsDemo::LONG_CATALOGUE_ID, 1);
    auto last = page(CatalogsDemo::LONG_CATALOGUE_ID, 24);
    ASSERT_TRUE(first && last);
    EXPECT_EQ(first->status, 200);
    EXPECT_EQ(last->status, 200);
    EXPECT_EQ(first->get_header_value("Content-Type"), "image/jpeg");
    // Different bytes show that the pages are drawn one by one and not served from a single shared
    // picture.
    EXPECT_NE(first->body, last->body);
    // The 1 by 1 size is only a start: loading replaces it, so the width check below also shows
    // that the JPEG was really decoded.
    Engine::Texture2D texture(1, 1);
    ASSERT_TRUE(texture.LoadImage(std::vector<std::uint8_t>(first->body.begin(), first->body.end())));
    EXPECT_EQ(texture.Width(), CatalogsDemo::PAGE_WIDTH);
    // 25 is the first number past the 24 pages, so this checks the upper edge.
    EXPECT_EQ(page(CatalogsDemo::LONG_CATALOGUE_ID, 25)->status, 404);
    EXPECT_EQ(page(CatalogsDemo::GAP_CATALOGUE_ID, 2)->status, 200);
    // Pages 2 and 4 are there on both sides of the gap, so a missing page doesn't end the
    // catalogue.
    EXPECT_EQ(page(CatalogsDemo::GAP_CATALOGUE_ID, 3)->status, 404);
    EXPECT_EQ(page(CatalogsDemo::GAP_CATALOGUE_ID, 4)->status, 200);
}

TEST_F(CatalogsDemoRoutesTests, TestRouteAnswersTheRetailersCataloguesAsOneArray) {
    ASSERT_TRUE(server.Ok());
    auto groups = Page("").Groups;
    ASSERT_GE(groups.size(), 2u);
    // The ids come from the lists themselves, so the test holds whichever retailers come first in
    // the content.
    int first = groups[0]->Retailer->Id;
    int second = groups[1]->Retailer->Id;
    // The ids are sent in reverse, second before first. If the answer simply followed the request,
    // the front and back checks below would find the wrong retailers.
    auto result = Fetch("/api/catalogs/get_test?retailerIds=" + std::to_string(second) + "," + std::to_string(first));
    ASSERT_TRUE(result);
    ASSERT_EQ(result->status, 200);
    auto catalogs = Engine::JsonRecord::Decode<std::vector<Orvalis::Database::Models::Catalog>>(result->body);
    ASSERT_TRUE(catalogs) << catalogs.Error();
    // The flat array must be as long as both groups together: groups of 2 and 3 catalogues have to
    // give 5.
    ASSERT_EQ(catalogs->size(), groups[0]->Catalogs.size() + groups[1]->Catalogs.size());
    // In the retailers' order of the lists, each retailer's primary weekly catalogue first.
    EXPECT_EQ(catalogs->front().RetailerId, first);
    EXPECT_TRUE(catalogs->front().PrimaryWeekly);
    EXPECT_EQ(catalogs->back().RetailerId, second);
    // An unknown but well-formed id gives an empty array with no error, unlike the malformed
    // queries below.
    EXPECT_EQ(Fetch("/api/catalogs/get_test?retailerIds=999999")->body, "[]");
    // Three ways to be refused: no ids at all, a separator other than a comma, and an id that is
    // not a number.
    for (const char* bad : {"/api/catalogs/get_test", "/api/catalogs/get_test?retailerIds=7;1", "/api/catalogs/get_test?retailerIds=x"})
        EXPECT_EQ(Fetch(bad)->status, 400) << bad;
}

}  // namespace
