// The offers module replayed headless against the demo backend from resources/replays/offers.txt:
// the home view, the stores near the demo's position, the assortment and retailer filters,
// sorting and a reset, a retailer's offers and its offer with the demo clip, the season, the
// favourites and search tabs, the way back to the menu and the home view and the season in
// English, each step judged by what the screen shows and by what the backend was asked.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "AppReplay.hpp"
#include "data/media/VideoPlayerControl.hpp"
#include "engine/net/WebRequest.hpp"
#include "engine/ui/UITreeDump.hpp"
#include "modules/offers/favorites/OffersFavoritesManager.hpp"
#include "modules/offers/windows/OfferWindow.hpp"
#include "shell/app/ApplicationController.hpp"

namespace {

constexpr int FIRST_STORE = 101;  // the first store retailer: a favourite, its offer plays the clip

class OffersReplayTests : public Testing::AppReplay {
protected:
    // The offer-group requests whose query holds every one of `pieces`.
    int Requests(std::vector<std::string> pieces, const std::string& route = "/api/offers/get?") {
        int count = 0;
        for (const std::string& line : server.LogLines()) {
            if (line.find(route) == std::string::npos) continue;
            bool all = true;
            for (const std::string& piece : pieces) all = all && line.find(piece) != std::string::npos;
            count += all;
        }
        return count;
    }
    std::vector<std::string> Received(const std::string& event) {
        std::vector<std::string> values;
        const std::string prefix = "analytics event: " + event + " (offers_module) = ";
        for (const std::string& line : server.LogLines())
            if (line.rfind(prefix, 0) == 0) values.push_back(line.substr(prefix.size()));
        return values;
    }
};

TEST_F(OffersReplayTests, HomeStoresFiltersRetailerVideoSeasonFavouritesSearchAndBack) {
    // What each screenshot of the script must show.
    const std::map<std::string, std::vector<std::string>> expected = {
        {"offers-home", {"Top ponude", "Trgovački centri", "Trgovine", "Web trgovine", "Kuponi", "Sezona"}},
        {"offers-stores", {"Trgovine", "Asortiman", "U blizini", "Po popustu", "Broj ponuda: 2"}},
        {"offers-assortments", {"Asortiman", "Označi sve", "Moda", "Široka potrošnja", "Prikaži ponude"}},
        {"offers-moda", {"Trgovine", "Broj ponuda: 1"}},
        {"offers-retailers", {"Trgovci", "Zvonko Sport", "Kutak Drogerija"}},
        {"offers-two-retailers", {"Trgovine", "Broj ponuda: 1"}},
        {"offers-sorted", {"Trgovine", "Broj ponuda: 1"}},
        {"offers-reset", {"Trgovine", "Broj ponuda: 2"}},
        {"offers-retailer", {"Ponude trgovca", "Tjedna košarica – Kvart Market", "Otvori", "Web stranica"}},
        {"offers-video", {"Ponuda", "Tjedna košarica – Kvart Market", "-10%", "14.12.2026. - 28.2.2027."}},
        {"offers-season", {"Zimska sezona", "Broj ponuda: 1"}},
        {"offers-favourites", {"Favoriti", "Broj ponuda: 4"}},
        {"offers-search", {"sport", "Broj ponuda: 6"}},
        {"offers-left", {"Orvalis"}},
        {"offers-home-en", {"Top offers", "Shopping centres", "Stores", "Online stores", "Coupons", "Season"}},
        {"offers-season-en", {"Winter season", "Number of offers: 1", "Nearby"}},
    };
    Launch();
    const std::string script = ReplayScript("offers.txt");
    ASSERT_FALSE(script.empty());
    std::size_t shotsTaken = 0;
    ASSERT_NO_FATAL_FAILURE(shotsTaken = ReplayShowing(script, expected, [&](const std::string& name, const Shot& shot) {
        if (name == "offers-retailer") {
            EXPECT_FALSE(ShowsText("<size=")) << "the rows show the texts without their size tags";
        } else if (name == "offers-video") {
            auto* window = player->FindObjectOfType<Orvalis::UI::Windows::OfferWindow>();
            ASSERT_NE(window, nullptr);
            for (VideoPlayerControl* media : {window->_aboveTextVideoPlayerControl.Get(),
                                              window->_belowTextVideoPlayerControl.Get()}) {
                ASSERT_NE(media, nullptr);
                EXPECT_TRUE(media->Object()->ActiveInHierarchy()) << "the clip above and below the text";
                EXPECT_NE(media->RenderTexture(), nullptr);
            }
        } else if (name == "offers-favourites") {
            auto* favorites = Orvalis::User::OffersFavoritesManager::Instance.Get();
            ASSERT_NE(favorites, nullptr);
            EXPECT_TRUE(favorites->Contains(FIRST_STORE));
        } else if (name == "offers-left") {
            EXPECT_FALSE(ShowsText("Top ponude")) << shot.tree;
        }
    }).size());
    EXPECT_EQ(shotsTaken, expected.size());

    // Let the last requests arrive before reading what the backend was asked.
    WaitFor([] { return Engine::WebRequest::ActiveTransfers() == 0; }, 60);
    const std::string near = "userRadiusFilter=True&userGeolocation=45.8131,15.9775";
    EXPECT_EQ(Requests({"isStore=True&searchText=&pageNumber=1&" + near}), 1) << "the stores near the demo position";
    EXPECT_EQ(Requests({"get?isStore=True&categories=20&", near}), 1) << "the fashion stores";
    EXPECT_EQ(Requests({"assortmentIds=20&isStore=True"}, "/api/offers/get-retailers?"), 1);
    EXPECT_EQ(Requests({"ids=103,114&isStore=True&categories=20&", near}), 2) << "two retailers, then sorted";
    EXPECT_EQ(Requests({"ids=103,114", "sortBySalePercentage=True"}), 1);
    EXPECT_EQ(Requests({"isStore=True&searchText=&pageNumber=1 "}), 1) << "the reset list: nothing but the kind";
    EXPECT_EQ(Requests({"isSeason=True&searchText=&pageNumber=1 "}), 2) << "the season lists after the reset, in both languages";
    EXPECT_EQ(Requests({"searchText=sport"}), 1);
    EXPECT_EQ(Received("search_filter_categories"), (std::vector<std::string>{"open", "fashion"}));
    EXPECT_EQ(Received("search_filter_retailers"), (std::vector<std::string>{"open", "Zvonko Sport, Kutak Drogerija"}));
    EXPECT_EQ(Received("search_filter_sort"), std::vector<std::string>{"enable"});
    EXPECT_EQ(Received("search_filter_reset"), std::vector<std::string>{"click"});
    auto* app = Orvalis::ApplicationManagement::ApplicationController::Instance.Get();
    ASSERT_NE(app, nullptr);
    EXPECT_EQ(app->CurrentModule(), nullptr) << "back on the menu";
}

}  // namespace
