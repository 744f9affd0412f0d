// The offers module replayed headless against the demo backend from resources/replays/offers.txt:
// the top offers near the demo's position, page 2, a favourite, a retailer's offers, a single
// offer, a search and the way back to the menu, each step judged by what the screen shows.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "AppReplay.hpp"
#include "engine/ui/UITreeDump.hpp"
#include "modules/offers/favorites/OffersFavoritesManager.hpp"
#include "shell/app/ApplicationController.hpp"

namespace {

constexpr int SEVERAL_OFFERS_RETAILER = 121;  // the last top-offer retailer near the demo position

std::string ReadScript() {
    std::ifstream in(std::string(ORVALIS_SOURCE_DIR) + "/resources/replays/offers.txt");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class OffersReplayTests : public Testing::AppReplay {
protected:
    int Requests(const std::string& piece) {
        int count = 0;
        for (const std::string& line : server.LogLines())
            if (line.find("/api/offers/get?") != std::string::npos && line.find(piece) != std::string::npos) ++count;
        return count;
    }
};

TEST_F(OffersReplayTests, TopOffersPagesFavouriteRetailerOfferSearchAndBack) {
    // What each screenshot of the script must show.
    const std::map<std::string, std::vector<std::string>> expected = {
        {"offers-list", {"Top ponude", "Broj ponuda: 3", "Popust:", "TOP", "U blizini"}},
        {"offers-page-2", {"Broj ponuda: 2", "Trgovina, Web trgovina"}},
        {"offers-favourite", {"Broj ponuda: 2"}},
        {"offers-retailer", {"Ponude trgovca", "Sokol Bicikli", "Web stranica", "Otvori"}},
        {"offers-single", {"Ponuda", "Oaza Wellness", "-40%", "14.12.2026. - 28.2.2027."}},
        {"offers-search", {"sport", "Broj ponuda: 1"}},
        {"offers-left", {"Orvalis"}},
    };
    Launch();
    std::string script = ReadScript();
    ASSERT_FALSE(script.empty());
    std::istringstream lines(script);
    std::string chunk, line;
    int shotsTaken = 0;
    while (std::getline(lines, line)) {
        if (!line.starts_with("screenshot ")) {
            chunk += line + "\n";
            continue;
        }
        Replay(chunk);
        chunk.clear();
        std::string name = line.substr(11);
        const Shot& shot = Screenshot(name);
        ++shotsTaken;
        auto it = expected.find(name);
        ASSERT_NE(it, expected.end()) << "unexpected screenshot " << name;
        for (const std::string& text : it->second) EXPECT_TRUE(ShowsText(text)) << name << ": " << text << "\n" << shot.tree;
        if (name == "offers-favourite") {
            auto* favorites = Orvalis::User::OffersFavoritesManager::Instance.Get();
            ASSERT_NE(favorites, nullptr);
            EXPECT_TRUE(favorites->Contains(SEVERAL_OFFERS_RETAILER));
        }
        if (name == "offers-single") {
            EXPECT_FALSE(ShowsText("Ponude trgovca")) << "the list window has closed";
        }
        if (name == "offers-left") {
            EXPECT_FALSE(ShowsText("Top ponude")) << shot.tree;
        }
    }
    Replay(chunk);
    EXPECT_EQ(shotsTaken, static_cast<int>(expected.size()));

    EXPECT_EQ(Requests("pageNumber=1&userRadiusFilter=True&userGeolocation=45.8131,15.9775"), 2)
        << "the list and the search, both near the demo position";
    EXPECT_EQ(Requests("pageNumber=2"), 1);
    EXPECT_EQ(Requests("searchText=sport"), 1);
    auto* app = Orvalis::ApplicationManagement::ApplicationController::Instance.Get();
    ASSERT_NE(app, nullptr);
    EXPECT_EQ(app->CurrentModule(), nullptr) << "back on the menu";
}

}  // namespace
