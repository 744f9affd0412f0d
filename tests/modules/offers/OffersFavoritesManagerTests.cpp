// The offers favourites and filters: favourite events, the filter reads the offer list turns
// into its query, the reset and what a load raises.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "modules/offers/favorites/OffersFavoritesManager.hpp"
#include "support/PlayerFixture.hpp"

namespace {

using Orvalis::User::OffersFavoritesManager;
using SearchFilter = OffersFavoritesManager::SearchFilter;

// Added and removed ids go into one shared list, so a test can check their order across both
// events. Applied filters carry no value and are only counted.
class OffersFavoritesManagerTests : public Testing::PlayerFixture {
protected:
    OffersFavoritesManagerTests() {
        manager = MakeObject("Settings")->AddComponent<OffersFavoritesManager>();
        // Runs before the subscriptions, so nothing it may raise is recorded and tests start with
        // no events and a count of zero.
        manager->Initialize();
        manager->OnAdded.Subscribe([this](int id) { events.push_back("added " + std::to_string(id)); });
        manager->OnRemoved.Subscribe([this](int id) { events.push_back("removed " + std::to_string(id)); });
        manager->OnSearchFiltersApplied.Subscribe([this] { ++applied; });
    }

    OffersFavoritesManager* manager = nullptr;
    std::vector<std::string> events;
    int applied = 0;
};

TEST_F(OffersFavoritesManagerTests, AFreshManagerHasTheRadiusOnAndNoRestriction) {
    EXPECT_EQ(OffersFavoritesManager::Instance.Get(), manager);
    EXPECT_TRUE(manager->Offers_RadiusFilter);
    EXPECT_FALSE(manager->Offers_SortBySalePercentageFilter);
    EXPECT_FALSE(manager->Offers_ExpiresSoonFilter);
    // No value means that retailers are not restricted, which is different from an empty list,
    // where all of them are hidden.
    EXPECT_EQ(manager->GetSelectedRetailerIds(), std::nullopt);
    EXPECT_TRUE(manager->GetActiveAssortmentIds().empty());
    EXPECT_FALSE(manager->IsAnyAssortmentHidden());
    EXPECT_FALSE(manager->IsAnyRetailerHidden());
    EXPECT_EQ(manager->GetActiveSearchFiltersQuery(), "");
}

// The return value and the event go together: adding 5 twice or removing the absent 9 returns
// false and raises nothing. After a removal the same id counts as new again.
TEST_F(OffersFavoritesManagerTests, FavouritesRaiseOnlyOnChange) {
    EXPECT_TRUE(manager->AddToFavorite(5));
    EXPECT_TRUE(manager->AddToFavorite(2));
    EXPECT_FALSE(manager->AddToFavorite(5));
    EXPECT_FALSE(manager->RemoveFromFavorite(9));
    EXPECT_TRUE(manager->RemoveFromFavorite(5));
    EXPECT_TRUE(manager->AddToFavorite(5));
    EXPECT_EQ(events, (std::vector<std::string>{"added 5", "added 2", "removed 5", "added 5"}));
    // 5 was removed and added again after 2, so this result fits both the order of adding and the
    // numeric order.
    EXPECT_EQ(manager->Favorites(), (std::vector<int>{2, 5}));
    EXPECT_TRUE(manager->Contains(2));
    EXPECT_FALSE(manager->Contains(9));
    // The piece begins with "&", so it can be appended to a query that already has content;
    // without favourites it is empty, as a fresh manager shows.
    EXPECT_EQ(manager->GetActiveSearchFiltersQuery(), "&malls=2,5");
}

TEST_F(OffersFavoritesManagerTests, FilterReadsFollowTheEntries) {
    struct Case {
        const char* name;
        OffersFavoritesManager::Filters assortments;
        OffersFavoritesManager::Filters retailers;
        std::vector<int> activeAssortments;
        std::optional<std::vector<int>> selectedRetailers;
        bool assortmentHidden, retailerHidden;
    };
    // The two filters differ in two ways. Assortments entered as 20, 1 come back as 1, 20, while
    // retailers 9 and 6 keep their entry order. With everything hidden, assortments give the same
    // empty list as no filter at all, but retailers give an empty list instead of no value.
    const Case cases[] = {
        {"assortments in category order, hidden ones left out",
         {{20, SearchFilter(20, true)}, {1, SearchFilter(1, true)}, {7, SearchFilter(7, false)}},
         {},
         {1, 20},
         std::nullopt,
         true,
         false},
        {"all assortments hidden restrict nothing", {{0, SearchFilter(0, false)}, {99, SearchFilter(99, false)}}, {}, {},
         std::nullopt, true, false},
        {"retailers in entry order",
         {},
         {{9, SearchFilter(9, true)}, {4, SearchFilter(4, false)}, {6, SearchFilter(6, true)}},
         {},
         std::vector<int>{9, 6},
         false,
         true},
        {"all retailers hidden give an empty list",
         {},
         {{3, SearchFilter(3, false)}},
         {},
         std::vector<int>{},
         false,
         true},
    };
    // Both filters are replaced in each pass, so no entry from an earlier case remains.
    for (const Case& c : cases) {
        manager->Offers_AssortmentFilters = c.assortments;
        manager->Offers_RetailerFilters = c.retailers;
        EXPECT_EQ(manager->GetActiveAssortmentIds(), c.activeAssortments) << c.name;
        EXPECT_EQ(manager->GetSelectedRetailerIds(), c.selectedRetailers) << c.name;
        EXPECT_EQ(manager->IsAnyAssortmentHidden(), c.assortmentHidden) << c.name;
        EXPECT_EQ(manager->IsAnyRetailerHidden(), c.retailerHidden) << c.name;
    }
    // The last case is still in place here and holds only retailer 3, hidden. Retailer 5 has no
    // entry and so counts as selected.
    EXPECT_TRUE(manager->IsRetailerSelected(5)) << "no entry counts as selected";
    EXPECT_FALSE(manager->IsRetailerSelected(3));
    EXPECT_EQ(applied, 0) << "setting the filters raises nothing";
}

// The second call for 9 must change its value without adding an entry or moving it behind 4. The
// order matters because the selected ids are returned in entry order.
TEST_F(OffersFavoritesManagerTests, SelectRetailerReplacesItsEntryInPlace) {
    manager->SelectRetailer(9, true);
    manager->SelectRetailer(4, true);
    manager->SelectRetailer(9, false);
    EXPECT_EQ(manager->GetSelectedRetailerIds(), std::vector<int>{4});
    ASSERT_EQ(manager->Offers_RetailerFilters.size(), 2u);
    EXPECT_EQ(manager->Offers_RetailerFilters.begin()->first, 9) << "the first key keeps its place";
}

// The setters only store their value, so several can be changed before a single apply tells the
// listeners once.
TEST_F(OffersFavoritesManagerTests, FlagsChangeSilentlyUntilApplied) {
    manager->EnableSortBySalePercentage(true);
    manager->EnableExpiresSoon(true);
    EXPECT_EQ(applied, 0);
    EXPECT_TRUE(manager->Offers_SortBySalePercentageFilter);
    manager->ApplySearchFilters();
    EXPECT_EQ(applied, 1);
}

TEST_F(OffersFavoritesManagerTests, ResetTurnsEveryFilterOffTheRadiusToo) {
    // Each filter is first moved away from the state the reset should leave, except the radius,
    // which is on from the start.
    manager->Offers_AssortmentFilters = {{5, SearchFilter(5, true)}};
    manager->Offers_RetailerFilters = {{4, SearchFilter(4, false)}};
    manager->EnableSortBySalePercentage(true);
    manager->EnableExpiresSoon(true);
    manager->AddToFavorite(4);
    // Adding the favourite has just recorded an event; clearing it lets the last check show that
    // the reset itself raises none.
    events.clear();

    manager->ClearAndApplySearchFilters();
    // One event for the whole reset, however many filters it changes.
    EXPECT_EQ(applied, 1);
    EXPECT_FALSE(manager->Offers_RadiusFilter) << "unlike a fresh install";
    EXPECT_FALSE(manager->Offers_SortBySalePercentageFilter);
    EXPECT_FALSE(manager->Offers_ExpiresSoonFilter);
    EXPECT_TRUE(manager->Offers_AssortmentFilters.empty());
    // Shows that the entry was removed and not just left hidden: a hidden retailer 4 would give an
    // empty list instead of no value.
    EXPECT_EQ(manager->GetSelectedRetailerIds(), std::nullopt);
    EXPECT_EQ(manager->Favorites(), std::vector<int>{4}) << "favourites are no filter";
    EXPECT_TRUE(events.empty());
}

TEST_F(OffersFavoritesManagerTests, EveryLoadAppliesTheFilters) {
    // The radius and the favourite are both moved off their defaults, so the checks below show
    // that the load replaces what is in memory rather than adding to it.
    manager->Offers_RadiusFilter = false;
    manager->AddToFavorite(8);
    EXPECT_TRUE(manager->OnLoadUserSettings());
    // The load raises the event by itself, so a listener needs no separate apply afterwards.
    EXPECT_EQ(applied, 1);
    EXPECT_TRUE(manager->Offers_RadiusFilter) << "an empty file gives the defaults";
    EXPECT_TRUE(manager->Favorites().empty());
}

}  // namespace
