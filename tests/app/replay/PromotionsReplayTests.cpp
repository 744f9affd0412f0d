// The promotions module replayed headless against the demo backend from a first start, as
// resources/replays/promotions.txt drives it: products with banner rows, the second page, a
// search with results and one without, a product window, and back to the menu.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "AppReplay.hpp"
#include "engine/core/Paths.hpp"
#include "engine/ui/UITreeDump.hpp"
#include "data/models/Product.hpp"
#include "modules/promotions/views/PromoHomeView.hpp"
#include "shell/app/ApplicationController.hpp"

namespace {

using Orvalis::UI::Views::Promotions::PromoHomeView;

class PromotionsReplayTests : public Testing::AppReplay {
protected:
    // The script's lines up to the one starting with `upTo` (that line excluded), from `from`.
    static std::string Part(const std::string& script, const std::string& from, const std::string& upTo) {
        std::size_t start = from.empty() ? 0 : script.find(from);
        std::size_t end = upTo.empty() ? std::string::npos : script.find(upTo, start);
        EXPECT_NE(start, std::string::npos) << from;
        return script.substr(start, end == std::string::npos ? std::string::npos : end - start);
    }
    PromoHomeView* Home() const { return player->FindObjectOfType<PromoHomeView>(); }
};

TEST_F(PromotionsReplayTests, ProductsPagesSearchesAProductWindowAndBack) {
    std::ifstream file(Engine::Paths::ResourcesPath() / "replays" / "promotions.txt");
    std::string script((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(script.empty());
    Launch();

    Replay(Part(script, "", "screenshot promotions\n"));
    const Shot& first = Screenshot("promotions");
    PromoHomeView* home = Home();
    ASSERT_NE(home, nullptr) << first.tree;
    EXPECT_EQ(home->PageNumber(), 1);
    EXPECT_EQ(home->Data().size(), 20u);
    EXPECT_TRUE(ShowsText("Tjedne akcije") || first.tree.find("Banner") != std::string::npos) << first.tree;
    EXPECT_TRUE(ShowsText("\xE2\x82\xAC")) << "prices in euro\n" << first.tree;

    Replay(Part(script, "# Down the list", "screenshot promotions-page-2\n"));
    const Shot& second = Screenshot("promotions-page-2");
    EXPECT_GE(home->PageNumber(), 2) << second.tree;
    EXPECT_GT(home->Data().size(), 20u);

    Replay(Part(script, "# A search with results", "screenshot promotions-search\n"));
    const Shot& found = Screenshot("promotions-search");
    EXPECT_EQ(home->PageNumber(), 1);
    EXPECT_FALSE(home->Data().empty()) << found.tree;
    for (const auto& product : home->Data()) EXPECT_NE(product->Name.find("aj"), std::string::npos) << product->Name;

    Replay(Part(script, "tap 300 1060", "screenshot promotions-product\n"));
    const Shot& window = Screenshot("promotions-product");
    EXPECT_TRUE(ShowsText("Trenutna cijena") || ShowsText("\xE2\x82\xAC")) << window.tree;

    Replay(Part(script, "key back", "screenshot promotions-no-results\n"));
    const Shot& none = Screenshot("promotions-no-results");
    EXPECT_TRUE(home->Data().empty()) << none.tree;
    EXPECT_TRUE(ShowsText("Nema proizvoda")) << none.tree;

    Replay(Part(script, "# Back to the main menu", "screenshot promotions-left\n"));
    auto* app = Orvalis::ApplicationManagement::ApplicationController::Instance.Get();
    ASSERT_NE(app, nullptr);
    EXPECT_EQ(app->CurrentModule(), nullptr) << Engine::UITreeDump(player->SceneRoot());
}

}  // namespace
