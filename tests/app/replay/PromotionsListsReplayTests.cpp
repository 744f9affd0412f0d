// The promotions module's own products replayed headless against the demo backend from
// resources/replays/promotions-lists.txt: favourites of two retailers, the leaflet shown and
// shared, a removal, an item "Jaja" x2, the list shared, its promotions, a new list and a
// refused delete, each step judged by what the screen shows.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "AppReplay.hpp"
#include "engine/device/ShareSheet.hpp"
#include "modules/promotions/favorites/FavoritesManager.hpp"
#include "modules/promotions/tags/TagsManager.hpp"

namespace {

using PromotionsListsReplayTests = Testing::AppReplay;

// Plays the promotions lists script once and judges it on three sides: the texts on screen at each
// named screenshot, the state of the favourites and tags managers, and what the share sheet and
// the logs recorded. ReplayShowing hands each shot to the lambda, so checks on live state sit
// there, while that state still matches the picture. The server's log is read only after the
// script is done, because its counts cover the whole run.
TEST_F(PromotionsListsReplayTests, FavouritesLeafletShoppingListAndItsLists) {
    // An empty list, as for main-menu, asks for no text, yet the entry still counts among the nine
    // that shotsTaken has to equal.
    const std::map<std::string, std::vector<std::string>> expected = {
        {"main-menu", {}},
        {"lists-favorites", {"Svježe Polje", "Kvarner Market", "Deterdžent", "Gel za tuširanje", "Letak", "Omiljeno"}},
        {"lists-leaflet", {"Moji-proizvodi.pdf", "1/1"}},
        {"lists-favorites-removed", {"Kvarner Market", "Gel za tuširanje"}},
        {"lists-shopping-list", {"Kupovna lista", "Kruh", "Jaja", "Akcije za popis", "Podijeli"}},
        {"lists-shared", {"Tekst je kopiran u međuspremnik."}},
        {"lists-promotions", {"Akcije za moj popis"}},
        {"lists-new", {"Moje liste", "Vikend", "- prazno -"}},
        {"lists-refused", {"Nije moguće obrisati trenutno odabranu kupovnu listu."}},
    };
    Launch();
    const std::string script = ReplayScript("promotions-lists.txt");
    ASSERT_FALSE(script.empty());
    std::size_t shotsTaken = 0;
    // An ASSERT that fails inside the lambda only leaves the lambda; this macro notices the
    // failure and ends the test.
    ASSERT_NO_FATAL_FAILURE(shotsTaken = ReplayShowing(script, expected, [&](const std::string& name, const Shot& shot) {
        if (name == "lists-favorites-removed") {
            EXPECT_FALSE(ShowsText("Svježe Polje")) << shot.tree;
            ASSERT_TRUE(Orvalis::User::FavoritesManager::Instance);
            // Favourites of two retailers less the removed one leave one: the product has gone
            // from the manager, not just from the screen.
            EXPECT_EQ(Orvalis::User::FavoritesManager::Instance->favorites.size(), 1u);
        }
        if (name == "lists-shared") {
            const auto& shared = Engine::ShareSheet::Shared();
            bool text = false, file = false;
            for (const auto& item : shared) {
                // One matching item is enough, since the results are or-ed. Only the start and the
                // end of the text are fixed; what follows the title is left open. A quantity is
                // written just for Jaja, as x2.
                text |= item.kind == Engine::SharedItem::Kind::Text && item.subject == "Kupovna lista" &&
                        item.content.starts_with("KUPOVNA LISTA ZA ") &&
                        item.content.ends_with("- Kruh\n- Mlijeko\n- Ulje\n- Jaja x2\n");
            }
            // The leaflet's file goes to the desktop's program (none here, so only the log says).
            for (const auto& logged : log.Lines())
                file |= logged.text.find("Moji-proizvodi.pdf") != std::string::npos &&
                        logged.text.find("open") != std::string::npos;
            EXPECT_TRUE(text) << "the list's text went to the share sheet";
            EXPECT_TRUE(file) << "the leaflet's file went to the desktop's program";
        }
        if (name == "lists-refused") {
            ASSERT_TRUE(Orvalis::User::TagsManager::Instance);
            // The default list and the new one make two, so the refused delete took neither away.
            EXPECT_EQ(Orvalis::User::TagsManager::Instance->runningTagCollections.size(), 2u);
            EXPECT_TRUE(Orvalis::User::TagsManager::Instance->runningTagCollections.contains("default"));
        }
    }).size());
    EXPECT_EQ(shotsTaken, expected.size());

    int leaflets = 0, byTags = 0;
    for (const std::string& logged : server.LogLines()) {
        // Each comparison adds 1 for a matching line and 0 otherwise. The leaflet is both shown
        // and shared, yet it may be generated only once.
        leaflets += logged.find("POST /api/promotions/generatepromopdf -> 200") != std::string::npos;
        // Tags go out in list order, each closed by a semicolon and without its quantity: Jaja x2
        // is sent as Jaja;.
        byTags += logged.find("/api/promotions/productsbyusertags?userTags=Kruh;Mlijeko;Ulje;Jaja;&pageNumber=1") !=
                  std::string::npos;
    }
    EXPECT_EQ(leaflets, 1);
    EXPECT_EQ(byTags, 1);
}

}  // namespace
