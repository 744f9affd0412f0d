// The promotions module replayed headless against the demo backend from a first start, as
// resources/replays/promotions.txt drives it: products with banner rows, two days of the day
// panel and all days again, the second page, the retailer and category windows, sorting, the
// reset, a search with results and one without, a product window (a favourite made there, and
// again in English), a sponsored product's window, and back to the menu.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "AppReplay.hpp"
#include "engine/core/Paths.hpp"
#include "engine/ui/UITreeDump.hpp"
#include "data/models/Product.hpp"
#include "engine/net/WebRequest.hpp"
#include "modules/promotions/controls/HomeViewSearchFiltersControl.hpp"
#include "modules/promotions/favorites/FavoritesManager.hpp"
#include "modules/promotions/favorites/PromotionsFavoritesManager.hpp"
#include "modules/promotions/views/PromoHomeView.hpp"
#include "shell/app/ApplicationController.hpp"

namespace {

using Orvalis::UI::Views::Promotions::PromoHomeView;

// Replays the promotions script in slices, so the test can look at the live view, the managers and
// the backend's log between two steps. Part cuts a slice out of the script by its marker texts,
// Replay plays it, and FirstPages then tells which product query the last step led to. The slices
// must run in script order, as each one starts from the screen and the filters the one before it
// left. The screenshot line that ends a slice is not played; where the test needs the picture it
// calls Screenshot itself.
class PromotionsReplayTests : public Testing::AppReplay {
protected:
    // The script's lines up to the one starting with `upTo` (that line excluded), from `from`.
    static std::string Part(const std::string& script, const std::string& from, const std::string& upTo) {
        std::size_t start = from.empty() ? 0 : script.find(from);
        // The search for the end begins at start, so an earlier occurrence of the same text is
        // ignored. An empty upTo, or one that isn't found, takes the rest of the script.
        std::size_t end = upTo.empty() ? std::string::npos : script.find(upTo, start);
        EXPECT_NE(start, std::string::npos) << from;
        return script.substr(start, end == std::string::npos ? std::string::npos : end - start);
    }
    PromoHomeView* Home() const { return player->FindObjectOfType<PromoHomeView>(); }
    // The product pages the backend served: their query arguments, in order.
    std::vector<std::string> FirstPages() {
        // A request still under way may not be in the log yet, and callers read the last entry as
        // the result of the step just played.
        WaitFor([] { return Engine::WebRequest::ActiveTransfers() == 0; }, 60);
        std::vector<std::string> pages;
        const std::string route = "GET /api/promotions/products?";
        for (const std::string& line : server.LogLines()) {
            std::size_t at = line.find(route);
            if (at == std::string::npos) continue;
            // Takes the text between the question mark and the next space, so "GET
            // /api/promotions/products?pageNumber=1&x=2 -> 200" gives "pageNumber=1&x=2".
            std::string query = line.substr(at + route.size(), line.find(' ', at + route.size()) - at - route.size());
            // The trailing & keeps pages 10 to 19 out. Follow-up pages are dropped because
            // scrolling requests them too, while a changed filter starts again at page 1.
            if (query.find("pageNumber=1&") != std::string::npos) pages.push_back(query);
        }
        return pages;
    }
};

TEST_F(PromotionsReplayTests, ProductsPagesSearchesAProductWindowAndBack) {
    std::ifstream file(Engine::Paths::ResourcesPath() / "replays" / "promotions.txt");
    std::string script((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // A file that can't be opened also reads as an empty string, so this covers a missing script
    // as well.
    ASSERT_FALSE(script.empty());
    Launch();

    // The newline belongs to the marker: without it, "screenshot promotions" would also match the
    // longer names such as promotions-page-2.
    Replay(Part(script, "", "screenshot promotions\n"));
    const Shot& first = Screenshot("promotions");
    // This pointer is used up to the search without results, so the home view has to stay alive
    // under the windows opened meanwhile.
    PromoHomeView* home = Home();
    ASSERT_NE(home, nullptr) << first.tree;
    EXPECT_EQ(home->PageNumber(), 1);
    EXPECT_EQ(home->Data().size(), 20u);
    EXPECT_TRUE(ShowsText("Tjedne akcije") || first.tree.find("Banner") != std::string::npos) << first.tree;
    EXPECT_TRUE(ShowsText("\xE2\x82\xAC")) << "prices in euro\n" << first.tree;
    auto* bar = home->SearchFilters();
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(bar->IsExpanded()) << "the day panel unfolded";
    EXPECT_TRUE(ShowsText("Danas")) << first.tree;
    EXPECT_EQ(FirstPages().back(), "days=0,2&pageNumber=1&sortBySalePercentage=False");

    Replay(Part(script, "# All days again", "screenshot promotions-all-days\n"));
    // With all days chosen the days argument is gone altogether, rather than listing every day.
    EXPECT_EQ(FirstPages().back(), "pageNumber=1&sortBySalePercentage=False");

    Replay(Part(script, "# Down the list", "screenshot promotions-page-2\n"));
    const Shot& second = Screenshot("promotions-page-2");
    EXPECT_GE(home->PageNumber(), 2) << second.tree;
    // Page 1 brought 20 products; more than 20 now means the second page was appended and did not
    // replace the first.
    EXPECT_GT(home->Data().size(), 20u);

    Replay(Part(script, "# The retailer window", "screenshot promotions-retailers\n"));
    const Shot& retailers = Screenshot("promotions-retailers");
    // The literal is split because a hex escape takes in every hex digit after it: the "a" of "an"
    // would become part of \x87.
    EXPECT_TRUE(ShowsText("Mega Du\xC4\x87" "an")) << retailers.tree;
    Replay(Part(script, "tap 500 700", "screenshot promotions-one-retailer\n"));
    EXPECT_EQ(FirstPages().back(), "retailers=203&pageNumber=1&sortBySalePercentage=False");
    // This loop passes on an empty list, so the query checked above is what proves that the filter
    // was sent.
    for (const auto& product : home->Data()) EXPECT_EQ(product->RetailerId, 203);

    Replay(Part(script, "# The category window", "screenshot promotions-categories\n"));
    Replay(Part(script, "tap MainScene/WindowsCanvas/FullScreen/ProductCategorySearchFilterWindow/Header/CloseButton",
                "# The button row"));
    auto* filters = Orvalis::UI::Views::Promotions::PromotionsFavoritesManager::Instance.Get();
    ASSERT_NE(filters, nullptr);
    // All six categories are in the filter collection after the window closes, yet the latest
    // first-page query still carries the retailer alone.
    EXPECT_EQ(filters->ProductCategorySearchFilters.size(), 6u);
    EXPECT_TRUE(filters->IsAnyProductCategoryHidden());
    EXPECT_EQ(FirstPages().back(), "retailers=203&pageNumber=1&sortBySalePercentage=False")
        << "every category hidden is no category filter";

    Replay(Part(script, "# The button row", "screenshot promotions-sorted\n"));
    // Sorting keeps the retailer filter and changes only the last argument; the reset below drops
    // the one and turns the other back to False.
    EXPECT_EQ(FirstPages().back(), "retailers=203&pageNumber=1&sortBySalePercentage=True");
    Replay(Part(script, "tap MainScene/MainCanvas/ModuleParent/PromotionsModule/Content/Views/Home/Layout/SearchFilters/"
                        "FilterButtons/FiltersScroll/Content/ResetButton",
                "screenshot promotions-reset\n"));
    EXPECT_EQ(FirstPages().back(), "pageNumber=1&sortBySalePercentage=False");
    EXPECT_TRUE(filters->RetailerSearchFilters.empty());

    Replay(Part(script, "# A search with results", "screenshot promotions-search\n"));
    const Shot& found = Screenshot("promotions-search");
    EXPECT_EQ(home->PageNumber(), 1);
    // Needed before the loop, which would pass without looking at anything if the search had found
    // nothing. The match is case-sensitive: "Jaja" contains "aj".
    EXPECT_FALSE(home->Data().empty()) << found.tree;
    for (const auto& product : home->Data()) EXPECT_NE(product->Name.find("aj"), std::string::npos) << product->Name;

    Replay(Part(script, "tap 300 1060", "screenshot promotions-product\n"));
    const Shot& window = Screenshot("promotions-product");
    EXPECT_TRUE(ShowsText("Trenutna cijena")) << window.tree;
    EXPECT_TRUE(ShowsText("kn)")) << window.tree;
    auto* favorites = Orvalis::User::FavoritesManager::Instance.Get();
    ASSERT_NE(favorites, nullptr);
    // Counted before the tap, so the check asks for one more favourite whatever the number was.
    std::size_t before = favorites->favorites.size();
    Replay(Part(script, "# Made a favourite", "screenshot promotions-product-favourite\n"));
    EXPECT_EQ(favorites->favorites.size(), before + 1);

    // Part takes the first "key back" in the whole script, so an earlier one added to the script
    // would move the start of this slice.
    Replay(Part(script, "key back", "screenshot promotions-no-results\n"));
    const Shot& none = Screenshot("promotions-no-results");
    EXPECT_TRUE(home->Data().empty()) << none.tree;
    EXPECT_TRUE(ShowsText("Nema proizvoda")) << none.tree;

    Replay(Part(script, "# The app in English", "screenshot promotions-product-en\n"));
    const Shot& english = Screenshot("promotions-product-en");
    EXPECT_TRUE(ShowsText("Current price")) << english.tree;
    EXPECT_TRUE(ShowsText("Regular price")) << english.tree;
    Replay(Part(script, "# A sponsored product", "screenshot promotions-sponsored\n"));
    const Shot& sponsoredShot = Screenshot("promotions-sponsored");
    // An empty path would mean the window isn't in the tree. This has to hold first, or the
    // missing label below would prove nothing.
    EXPECT_TRUE(PathOf("SponsoredProductWindow").size() > 0) << sponsoredShot.tree;
    EXPECT_FALSE(ShowsText("Current price")) << "no labels in the sponsored window\n" << sponsoredShot.tree;

    Replay(Part(script, "# Back to the main menu", "screenshot promotions-left\n"));
    auto* app = Orvalis::ApplicationManagement::ApplicationController::Instance.Get();
    ASSERT_NE(app, nullptr);
    // No current module means the main menu; on failure the whole tree is printed to show where
    // the app stopped.
    EXPECT_EQ(app->CurrentModule(), nullptr) << Engine::UITreeDump(player->SceneRoot());
}

}  // namespace
