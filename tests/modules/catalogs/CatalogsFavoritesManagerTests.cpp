// Favourite catalogue retailers (events after a change, refusals silent) and the category
// selection with its load rule.
#include <gtest/gtest.h>

#include <vector>

#include "modules/catalogs/favorites/CatalogsFavoritesManager.hpp"
#include "support/PlayerFixture.hpp"

namespace {

using Orvalis::User::CatalogsFavoritesManager;
using Category = CatalogsFavoritesManager::CatalogCategory;

class CatalogsFavoritesManagerTest : public Testing::PlayerFixture {
protected:
    CatalogsFavoritesManagerTest() {
        manager = MakeObject("Favorites")->AddComponent<CatalogsFavoritesManager>();
        manager->Initialize();
        // Both handlers ask the manager for its state while the event is being raised. An add must
        // already be listed and a removal already gone, which pins the event to after the change.
        manager->OnAdded.Subscribe([this](int id) { events.push_back({'+', id, manager->Contains(id)}); });
        manager->OnRemoved.Subscribe([this](int id) { events.push_back({'-', id, manager->Contains(id)}); });
    }
    struct Raised {
        char kind;
        int id;
        bool listedWhenRaised;
        // The defaulted comparison lets the test compare the complete event log, order included,
        // in one expectation.
        bool operator==(const Raised&) const = default;
    };
    CatalogsFavoritesManager* manager = nullptr;
    std::vector<Raised> events;
};

TEST_F(CatalogsFavoritesManagerTest, AddAndRemoveRaiseOncePerChangeAfterTheChange) {
    EXPECT_EQ(CatalogsFavoritesManager::Instance.Get(), manager);
    struct Step {
        char op;
        int id;
        bool result;
    };
    // Six steps yield three events: the second add of 7, the removal of the unknown 5 and the
    // second removal of 7 return false and raise nothing.
    const Step steps[] = {{'+', 7, true}, {'+', 7, false}, {'+', 3, true}, {'-', 5, false}, {'-', 7, true}, {'-', 7, false}};
    for (const Step& s : steps)
        EXPECT_EQ(s.op == '+' ? manager->AddToFavorite(s.id) : manager->RemoveFromFavorite(s.id), s.result) << s.op << s.id;
    EXPECT_EQ(events, (std::vector<Raised>{{'+', 7, true}, {'+', 3, true}, {'-', 7, false}}));
    EXPECT_EQ(manager->Favorites(), std::vector<int>{3});
}

TEST_F(CatalogsFavoritesManagerTest, SearchQueryAndSelection) {
    EXPECT_EQ(manager->GetActiveSearchFiltersQuery(), "");
    manager->AddToFavorite(3);
    manager->AddToFavorite(11);
    EXPECT_EQ(manager->GetActiveSearchFiltersQuery(), "&retailers=3,11");

    // An empty selection is stored as the single entry -1, not as an empty list.
    manager->AddToSelected({});
    EXPECT_EQ(manager->GetSelected(), std::vector<int>{-1});
    manager->AddToSelected({7, 8});
    manager->AddToSelected({20, 1});
    EXPECT_EQ(manager->GetSelected(), (std::vector<int>{20, 1})) << "a selection replaces the earlier one";
    // The same selection is also kept as enum values in the same order: 20 is Fashion and 1 is
    // Home.
    EXPECT_EQ(manager->SelectedCatalogCategories, (std::vector<Category>{Category::Fashion, Category::Home}));
}

}  // namespace
