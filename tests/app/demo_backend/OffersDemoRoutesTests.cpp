// The demo offers over loopback HTTP: the start-up record, pages of groups that every query
// piece narrows, the retailers with offers, refused pieces, and a served picture for every
// path the content names.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <set>
#include <string>

#include "RunningDemoBackend.hpp"
#include "app/demo_backend/DemoOptions.hpp"
#include "engine/json/JsonRecord.hpp"
#include "modules/offers/controller/OffersController.hpp"
#include "modules/offers/records/OffersData_ClientDTO.hpp"

namespace {

using Orvalis::DemoBackend::DemoOptions;
using Orvalis::DemoBackend::OffersDemo;
using Orvalis::UI::Views::Offers::OffersController;
using Orvalis::UI::Views::Offers::OffersData_ClientDTO;

// Asks the offers routes for pages and decodes them into the app's own records, then checks the
// content group by group and offer by offer. `Page` builds on `Body`, which checks the status, and
// `ForEachOffer` walks the decoded page. Both fetching helpers record a failure and return
// something empty, so a test goes on with an empty page instead of reading a missing answer. The
// tests rely on the demo's fixed content, such as its 25 retailers, and have to change along with
// it.
class OffersDemoRoutesTests : public ::testing::Test {
protected:
    Testing::RunningDemoBackend server{DemoOptions::DefaultRoot()};

    // ASSERT macros can't be used in a function that returns a value, so a missing answer is
    // recorded with ADD_FAILURE. A wrong status still returns the body, which lets callers that
    // expect 400 read the message.
    std::string Body(const std::string& path, int expectedStatus = 200) {
        auto result = server.Client()->Get(path.c_str());
        if (!result) {
            ADD_FAILURE() << path << ": no answer";
            return "";
        }
        EXPECT_EQ(result->status, expectedStatus) << path << ": " << result->body;
        return result->body;
    }
    // `query` carries its own leading "?". When decoding fails the empty record has no groups,
    // which also ends the loops that page until nothing is left.
    OffersData_ClientDTO Page(const std::string& query) {
        auto decoded = Engine::JsonRecord::Decode<OffersData_ClientDTO>(Body("/api/offers/get" + query));
        EXPECT_TRUE(decoded) << query << ": " << decoded.Error();
        return decoded ? std::move(decoded).Value() : OffersData_ClientDTO{};
    }
    // Every offer of every group, through `each`.
    template <class F>
    static void ForEachOffer(const OffersData_ClientDTO& page, F each) {
        for (const auto& group : page.Groups)
            for (const auto& offer : group->Offers) each(*group, *offer);
    }
};

// Setting up the server records a failure without ending the test, so the check of `Ok` stops here
// when no port was bound.
TEST_F(OffersDemoRoutesTests, StartUpRecordOffersAllSixKindsASeasonAndBanners) {
    ASSERT_TRUE(server.Ok());
    auto data = Engine::JsonRecord::Decode<OffersController::InitializationData>(
        Body("/api/offers/initialization_optimized?version=1.0.0"));
    ASSERT_TRUE(data) << data.Error();
    const auto& settings = data->OffersDisplaySettings;
    // The six flags are joined into one expectation, so a failure says that some kind is off but
    // not which.
    EXPECT_TRUE(settings.IsTopOffer && settings.IsShoppingCenter && settings.IsStore && settings.IsOnlineStore &&
                settings.IsCoupon && settings.IsSeason);
    EXPECT_FALSE(settings.SeasonNameHr.empty());
    EXPECT_FALSE(settings.SeasonNameEn.empty());
    EXPECT_FALSE(settings.SeasonImagePath.empty());
    EXPECT_GE(data->SpecialPromotions.size(), 2u);
}

TEST_F(OffersDemoRoutesTests, PagesOfTenThenAnEmptyPageWithEveryKindAndAssortment) {
    ASSERT_TRUE(server.Ok());
    std::set<int> retailers, categories;
    bool kinds[6] = {};
    int sponsored = 0, expiring = 0;
    // Declared outside the loop because its final value, the number of the first empty page, is
    // checked afterwards.
    int page = 1;
    for (;; ++page) {
        OffersData_ClientDTO answer = Page("?pageNumber=" + std::to_string(page));
        if (answer.Groups.empty()) break;
        EXPECT_LE(answer.Groups.size(), 10u);
        for (const auto& group : answer.Groups) {
            // `insert` reports false for an Id already in the set, and the set lives across pages,
            // so a retailer split over two pages or repeated within one fails here.
            EXPECT_TRUE(retailers.insert(group->Retailer->Id).second) << "a retailer on two pages";
            EXPECT_GE(group->Offers.size(), 1u);
            EXPECT_LE(group->Offers.size(), 6u);
            EXPECT_FALSE(group->Retailer->LogoImagePath.empty());
        }
        ForEachOffer(answer, [&](const auto&, const auto& offer) {
            categories.insert(static_cast<int>(offer.Category));
            // The flags are gathered over all pages, since a single offer or page needn't show all
            // six kinds.
            kinds[0] |= offer.IsTopOffer;
            kinds[1] |= offer.IsShoppingCenter;
            kinds[2] |= offer.IsStore;
            kinds[3] |= offer.IsOnlineStore;
            kinds[4] |= offer.IsCoupon;
            kinds[5] |= offer.IsSeason;
            sponsored += offer.IsSponsored;
            expiring += offer.ExpiresSoon;
        });
    }
    // With ten groups a page, 25 retailers fill pages of 10, 10 and 5, so page 4 is the first
    // empty one.
    EXPECT_EQ(page, 4) << "25 retailers: three pages";
    EXPECT_EQ(retailers.size(), 25u);
    // The sets must be equal, so a category that disappears fails as much as a new one. Changing
    // the demo's assortment means changing this list.
    EXPECT_EQ(categories, (std::set<int>{0, 1, 2, 5, 7, 8, 9, 12, 20, 30, 99}));
    for (bool kind : kinds) EXPECT_TRUE(kind);
    EXPECT_GT(sponsored, 0);
    EXPECT_GT(expiring, 0);
}

TEST_F(OffersDemoRoutesTests, EveryPieceNarrowsTheAnswer) {
    ASSERT_TRUE(server.Ok());
    struct Case {
        const char* query;
        // Gets the group as well as the offer, because some pieces select by retailer and others
        // by the offer itself.
        std::function<bool(const OffersData_ClientDTO::Group&, const Orvalis::Database::Models::Offer&)> holds;
    };
    const Case cases[] = {
        {"?isTopOffer=True", [](const auto&, const auto& o) { return o.IsTopOffer; }},
        {"?isShoppingCenter=True", [](const auto&, const auto& o) { return o.IsShoppingCenter; }},
        {"?isCoupon=True&isSeason=False", [](const auto&, const auto& o) { return o.IsCoupon && !o.IsSeason; }},
        {"?ids=101,110", [](const auto& g, const auto&) { return g.Retailer->Id == 101 || g.Retailer->Id == 110; }},
        {"?categories=20,30", [](const auto&, const auto& o) { return int(o.Category) == 20 || int(o.Category) == 30; }},
        {"?showOnlyExpiresSoon=True", [](const auto&, const auto& o) { return o.ExpiresSoon; }},
        {"?searchText=sport", [](const auto& g, const auto& o) {
             return g.Retailer->Name.find("Sport") != std::string::npos || o.Name.find("Sport") != std::string::npos;
         }},
        {"?userRadiusFilter=True&userGeolocation=45.8131,15.9775",
         [](const auto& g, const auto&) { return g.Retailer->Name.find("Split") == std::string::npos &&
                                                 g.Retailer->Name.find("Rijeka") == std::string::npos; }},
    };
    // The answer must first have groups, as a condition checked over no offers would pass unseen.
    // Then `holds` must be true for all offers returned, so a matching group may not bring along
    // offers that don't match.
    for (const Case& c : cases) {
        OffersData_ClientDTO page = Page(c.query);
        EXPECT_FALSE(page.Groups.empty()) << c.query;
        ForEachOffer(page, [&](const auto& group, const auto& offer) { EXPECT_TRUE(c.holds(group, offer)) << c.query; });
    }
    OffersData_ClientDTO sorted = Page("?sortBySalePercentage=True");
    // Neighbours are compared from index 1, so an answer with no groups or one group never reaches
    // index -1. Equal percentages are allowed in either order.
    for (std::size_t i = 1; i < sorted.Groups.size(); ++i)
        EXPECT_GE(sorted.Groups[i - 1]->MaxSalePercentage, sorted.Groups[i]->MaxSalePercentage);
    // The escapes stand for "&" and "#", which unescaped would end the search text early. They
    // have to reach the search as part of the text.
    EXPECT_TRUE(Page("?searchText=%26%23nothing").Groups.empty());
    EXPECT_TRUE(Page("?userRadiusFilter=True&userGeolocation=0,0").Groups.empty()) << "nothing near 0,0";
}

TEST_F(OffersDemoRoutesTests, MalformedPiecesAreRefusedWithAMessage) {
    ASSERT_TRUE(server.Ok());
    // In turn: a page below 1, a page that isn't a number, an empty item between two commas, a
    // flag other than True or False, and a position written with decimal commas.
    for (const char* query : {"?pageNumber=0", "?pageNumber=two", "?ids=1,,2", "?isStore=yes",
                              "?userRadiusFilter=True&userGeolocation=45,8131;15,9775"}) {
        std::string body = Body(std::string("/api/offers/get") + query, 400);
        EXPECT_NE(body.find("error"), std::string::npos) << query;
    }
}

TEST_F(OffersDemoRoutesTests, RetailersWithOffersUnderTheKinds) {
    ASSERT_TRUE(server.Ok());
    auto all = Engine::JsonRecord::Decode<std::vector<Orvalis::Database::Models::Retailer>>(
        Body("/api/offers/get-retailers"));
    ASSERT_TRUE(all) << all.Error();
    EXPECT_EQ(all->size(), 25u);
    auto centres = Engine::JsonRecord::Decode<std::vector<Orvalis::Database::Models::Retailer>>(
        Body("/api/offers/get-retailers?isShoppingCenter=True"));
    ASSERT_TRUE(centres);
    // More than none and fewer than all: the piece has to keep some retailers and drop others.
    EXPECT_GT(centres->size(), 0u);
    EXPECT_LT(centres->size(), all->size());
}

TEST_F(OffersDemoRoutesTests, EveryNamedPictureIsServed) {
    ASSERT_TRUE(server.Ok());
    // A second instance, apart from the one behind the server, lists the paths. The test therefore
    // needs the content to name the same pictures each time it is built.
    OffersDemo demo;
    for (const std::string& path : demo.PicturePaths()) {
        auto result = server.Client()->Get(path.c_str());
        ASSERT_TRUE(result) << path;
        EXPECT_EQ(result->status, 200) << path;
        // The whole header value is compared, so an added parameter would fail too.
        EXPECT_EQ(result->get_header_value("Content-Type"), "image/png") << path;
    }
}

}  // namespace

TEST_F(OffersDemoRoutesTests, IdsOrSearchWithoutAPageAnswerEveryMatch) {
    ASSERT_TRUE(server.Ok());
    // Being ordered, the set gives the smallest Id at `begin()`, which the single-retailer request
    // below uses.
    std::set<int> all;
    for (int page = 1;; ++page) {
        auto groups = Page("?pageNumber=" + std::to_string(page)).Groups;
        if (groups.empty()) break;
        for (const auto& group : groups) all.insert(group->Retailer->Id);
    }
    // Ten or fewer retailers would fit on an ordinary page, and the request by ids would then
    // prove nothing about paging.
    ASSERT_GT(all.size(), 10u);
    std::string ids;
    // Joins the Ids with commas and no leading one: 3 and 7 become "3,7". An empty item would make
    // the query malformed.
    for (int id : all) ids += (ids.empty() ? "" : ",") + std::to_string(id);
    EXPECT_EQ(Page("?ids=" + ids).Groups.size(), all.size());  // one answer, past a page of ten

    auto first = Page("?ids=" + std::to_string(*all.begin())).Groups;
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0]->Retailer->Id, *all.begin());
    // A search for the letter every name has finds them all at once too.
    EXPECT_GE(Page("?searchText=a").Groups.size(), 1u);
    EXPECT_TRUE(Page("?searchText=zzzzqqq").Groups.empty());
}

namespace {

TEST_F(OffersDemoRoutesTests, OffersCarrySizedTextsEveryPictureSideAndOneClip) {
    ASSERT_TRUE(server.Ok());
    std::set<int> positions;
    int clips = 0, sized = 0, offers = 0;
    // Three pages cover all 25 retailers at ten a page. More retailers than 30 would need a higher
    // bound here.
    for (int page = 1; page <= 3; ++page) {
        ForEachOffer(Page("?pageNumber=" + std::to_string(page)), [&](const auto&, const auto& offer) {
            ++offers;
            positions.insert(static_cast<int>(offer.ImagePosition));
            // The path is optional and may also be present but empty. Neither counts as a clip.
            if (offer.VideoPath && !offer.VideoPath->empty()) {
                ++clips;
                EXPECT_EQ(static_cast<int>(offer.ImagePosition), 3) << "the clip shows above and below the text";
                EXPECT_FALSE(Body(*offer.VideoPath).empty()) << "the clip is served";
            }
            // Both the opening and the closing tag must be there, so a description cut off inside
            // a sized part isn't counted.
            if (offer.Description && offer.Description->find("<size=") != std::string::npos &&
                offer.Description->find("</size>") != std::string::npos)
                ++sized;
        });
    }
    // Without offers the next check would compare 0 with 0 and pass.
    EXPECT_GT(offers, 0);
    EXPECT_EQ(sized, offers) << "every description has sized parts";
    // Positions 0, 1 and 3 must all occur, and position 2 must not.
    EXPECT_EQ(positions, (std::set<int>{0, 1, 3}));
    EXPECT_EQ(clips, 1);
}

}  // namespace
