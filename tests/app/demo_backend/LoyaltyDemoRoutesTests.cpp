// The demo loyalty providers over loopback HTTP: the start-up record, every category and kind
// present, and each query piece the app sends narrowing the answer.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "RunningDemoBackend.hpp"
#include "app/demo_backend/DemoOptions.hpp"
#include "engine/json/JsonRecord.hpp"
#include "modules/loyalty/controller/LoyaltyController.hpp"
#include "modules/loyalty/records/LoyaltyData_ClientDTO.hpp"

namespace {

using Orvalis::DemoBackend::DemoOptions;
using Orvalis::DemoBackend::LoyaltyDemo;
using Orvalis::UI::Views::Loyalty::LoyaltyController;
using Orvalis::UI::Views::Loyalty::LoyaltyData_ClientDTO;

class LoyaltyDemoRoutesTests : public ::testing::Test {
protected:
    Testing::RunningDemoBackend server{DemoOptions::DefaultRoot()};

    httplib::Result Fetch(const std::string& path) { return server.Client()->Get(path.c_str()); }
    // The ids of one answer, in its order.
    std::vector<int> Ids(const std::string& query) {
        auto result = Fetch("/api/loyalty/get" + query);
        EXPECT_TRUE(result && result->status == 200) << query;
        auto decoded = Engine::JsonRecord::Decode<LoyaltyData_ClientDTO>(result ? result->body : "");
        EXPECT_TRUE(decoded) << query << ": " << decoded.Error();
        std::vector<int> ids;
        if (decoded)
            for (const auto& provider : decoded->LoyaltyProviders) ids.push_back(provider->Id);
        return ids;
    }
};

TEST_F(LoyaltyDemoRoutesTests, StartUpAndContent) {
    ASSERT_TRUE(server.Ok());
    auto init = Fetch("/api/loyalty/initialization_optimized");
    ASSERT_TRUE(init);
    auto data = Engine::JsonRecord::Decode<LoyaltyController::InitializationData>(init->body);
    ASSERT_TRUE(data) << data.Error();
    EXPECT_FALSE(data->SpecialPromotions.empty());

    auto all = Fetch("/api/loyalty/get");
    ASSERT_TRUE(all);
    auto decoded = Engine::JsonRecord::Decode<LoyaltyData_ClientDTO>(all->body);
    ASSERT_TRUE(decoded) << decoded.Error();
    std::set<int> categories;
    int cards = 0, digital = 0, apps = 0, cardSponsored = 0, appSponsored = 0;
    for (const auto& p : decoded->LoyaltyProviders) {
        categories.insert(static_cast<int>(p->Category));
        cards += p->HasLoyaltyCard;
        digital += p->HasDigitalCard;
        apps += p->AndroidAppDownloadUrl.has_value();
        cardSponsored += p->IsCardSponsored;
        appSponsored += p->IsAppSponsored;
        EXPECT_TRUE(p->LogoImagePath.has_value()) << p->Name;
        EXPECT_EQ(p->AppLogoImagePath.has_value(), p->AndroidAppDownloadUrl.has_value()) << p->Name;
    }
    EXPECT_EQ(decoded->LoyaltyProviders.size(), 47u) << "no page asked: every provider";
    EXPECT_EQ(categories, (std::set<int>{0, 1, 2, 5, 8, 9, 12, 13, 14, 15, 16, 20, 30, 99}));
    EXPECT_GT(cards, 10);
    EXPECT_GT(digital, 5);
    EXPECT_GT(apps, 5);
    EXPECT_GE(cardSponsored, 1);
    EXPECT_GE(appSponsored, 1);
    // Logos are pictures the backend serves.
    auto logo = Fetch(decoded->LoyaltyProviders[0]->LogoImagePath.value());
    ASSERT_TRUE(logo);
    EXPECT_EQ(logo->status, 200);
}

TEST_F(LoyaltyDemoRoutesTests, EveryQueryPieceNarrowsTheAnswer) {
    // The all-cards list: sponsored cards first, then by name, ten a page; at least three
    // pages for each list.
    std::vector<int> firstPage = Ids("?type=0&categories=0,1,2,5,8,9,12,13,14,15,16,20,30,99&searchText=&pageNumber=1");
    ASSERT_EQ(firstPage.size(), 10u);
    EXPECT_EQ(firstPage[0], 320) << "Kutak Drogerija";
    EXPECT_EQ(firstPage[1], 301) << "Kvart Market";
    EXPECT_EQ(firstPage[2], 321) << "Adria Pet, the first name";
    EXPECT_EQ(Ids("?type=0&pageNumber=3").size(), 10u);
    EXPECT_EQ(Ids("?type=1&pageNumber=3").size(), 10u);
    EXPECT_TRUE(Ids("?type=0&pageNumber=6").empty());
    // The all-apps list: the sponsored apps first, only providers with an app.
    std::vector<int> apps = Ids("?type=1&pageNumber=1");
    ASSERT_GE(apps.size(), 2u);
    EXPECT_EQ(apps[0], 310);
    EXPECT_EQ(apps[1], 315);
    for (int id : apps) EXPECT_NE(id, 302) << "302 has no app";
    // Favourites: the saved ids of a kind, no page.
    EXPECT_EQ(Ids("?ids=316,302,305&type=0"), (std::vector<int>{305, 302}));
    EXPECT_EQ(Ids("?ids=316,302,305&type=1"), (std::vector<int>{316}));
    // Card kinds, categories, an empty selection sent as -1, the search text any case.
    for (int id : Ids("?cardType=1")) EXPECT_NE(id, 302);
    EXPECT_EQ(Ids("?categories=30"), (std::vector<int>{313}));
    EXPECT_TRUE(Ids("?type=0&categories=-1&searchText=&pageNumber=1").empty());
    EXPECT_EQ(Ids("?searchText=%C4%8Dar"), (std::vector<int>{319}));
    EXPECT_EQ(Ids("?searchText=MALA%20lje"), (std::vector<int>{307}));
    EXPECT_TRUE(Ids("?searchText=a%26b%23").empty());

    for (const char* bad : {"?ids=1,x", "?type=3", "?pageNumber=0", "?cardType=x"}) {
        auto refused = Fetch(std::string("/api/loyalty/get") + bad);
        ASSERT_TRUE(refused);
        EXPECT_EQ(refused->status, 400) << bad;
    }
}

}  // namespace
