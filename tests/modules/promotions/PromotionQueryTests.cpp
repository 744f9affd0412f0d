// What the promotions list asks the backend for: the filters' query fragment, the favourites'
// operations, the page arguments with search texts and positions, and how banner rows are
// interleaved with the products.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/models/Product.hpp"
#include "data/models/SpecialPromotion.hpp"
#include "modules/promotions/favorites/FavoritesManager.hpp"
#include "modules/promotions/favorites/PromotionsFavoritesManager.hpp"
#include "modules/promotions/views/PromoHomeView.hpp"
#include "support/CommaLocale.hpp"
#include "support/PlayerFixture.hpp"

namespace {

using Orvalis::Database::Models::Product;
using Orvalis::Database::Models::SpecialPromotion;
using Orvalis::UI::Views::Promotions::PromoHomeView;
using Orvalis::UI::Views::Promotions::PromotionsFavoritesManager;
using Orvalis::UI::Views::Promotions::SearchFilter;
using Filters = PromotionsFavoritesManager::Filters;

// Entries are put in as they are listed, and that order is what the query writes out. An id given
// twice would keep the later flag.
Filters Make(std::initializer_list<std::pair<int, bool>> entries) {
    Filters filters;
    for (auto [id, show] : entries) filters.insert_or_assign(id, SearchFilter(id, show));
    return filters;
}

class PromotionFiltersTest : public Testing::PlayerFixture {
protected:
    // The manager is made and initialised anew for each test, so no filter is carried over from
    // one test to another.
    PromotionFiltersTest() {
        manager = MakeObject("Settings")->AddComponent<PromotionsFavoritesManager>();
        manager->Initialize();
    }
    PromotionsFavoritesManager* manager = nullptr;
};

// A group of filters adds its piece only when it is mixed, with at least one entry shown and one
// hidden; the piece then lists the shown ids. Retailers 30 and 32 shown with 31 hidden give
// "&retailers=30,32". All shown and all hidden both mean no restriction and add nothing.
TEST_F(PromotionFiltersTest, QueryFragmentTable) {
    struct Case {
        const char* what;
        Filters days, retailers, categories;
        const char* expected;
    } cases[] = {
        {"no entries", {}, {}, {}, ""},
        {"some days, in insertion order", Make({{0, true}, {1, false}, {2, true}, {3, false}, {4, false}, {5, false}, {6, false}}),
         {}, {}, "&days=0,2"},
        {"insertion order, not id order", Make({{4, true}, {1, true}, {2, false}}), {}, {}, "&days=4,1"},
        {"every day hidden", Make({{0, false}, {1, false}}), {}, {}, ""},
        {"every day shown", Make({{0, true}, {1, true}}), {}, {}, ""},
        {"every retailer hidden lists them all", {}, Make({{7, false}, {8, false}}), {}, ""},
        {"all three, in their order", Make({{1, true}, {2, false}}), Make({{30, true}, {31, false}, {32, true}}),
         Make({{5, false}, {6, true}}), "&days=1&retailers=30,32&categories=6"},
        {"negative ids keep their sign", {}, {}, Make({{-3, true}, {4, false}}), "&categories=-3"},
    };
    // All three groups are assigned in every case, including the empty ones, so nothing remains
    // from the case before.
    for (const Case& c : cases) {
        manager->DaySearchFilters = c.days;
        manager->RetailerSearchFilters = c.retailers;
        manager->ProductCategorySearchFilters = c.categories;
        EXPECT_EQ(manager->GetActiveSearchFiltersQuery(), c.expected) << c.what;
    }
}

TEST_F(PromotionFiltersTest, PredicatesSortAndReset) {
    // The two answers are not opposites. A group with every entry hidden counts as all days
    // enabled, since it does not filter, and still has hidden entries. Only a mixed group makes
    // IsAllDaysEnabled false, and an empty one counts as enabled with nothing hidden.
    struct Case {
        Filters filters;
        bool allDays, anyHidden;
    } cases[] = {
        {{}, true, false},
        {Make({{0, true}, {1, true}}), true, false},
        {Make({{0, false}, {1, false}}), true, true},
        {Make({{0, true}, {1, false}}), false, true},
    };
    for (const Case& c : cases) {
        manager->DaySearchFilters = c.filters;
        manager->RetailerSearchFilters = c.filters;
        manager->ProductCategorySearchFilters = c.filters;
        EXPECT_EQ(manager->IsAllDaysEnabled(), c.allDays);
        EXPECT_EQ(manager->IsAnyRetailerHidden(), c.anyHidden);
        EXPECT_EQ(manager->IsAnyProductCategoryHidden(), c.anyHidden);
    }

    int applied = 0;
    manager->OnSearchFiltersApplied.Subscribe([&] { ++applied; });
    manager->EnableSortBySalePercentage(true);
    EXPECT_TRUE(manager->SortBySalePercentage);
    EXPECT_EQ(applied, 0) << "sorting alone reloads nothing";
    manager->Promotions_RadiusFilterEnabled = true;
    // Clearing empties the three groups and also switches off the sorting and the radius, yet
    // tells the listeners only once.
    manager->ClearAndApplySearchFilters();
    EXPECT_EQ(applied, 1);
    EXPECT_TRUE(manager->DaySearchFilters.empty() && manager->RetailerSearchFilters.empty() &&
                manager->ProductCategorySearchFilters.empty());
    EXPECT_FALSE(manager->SortBySalePercentage);
    EXPECT_FALSE(manager->Promotions_RadiusFilterEnabled);
    // Nothing has changed since the last call, but applying still raises the event: there is no
    // comparison with the former filters.
    manager->ApplySearchFilters();
    EXPECT_EQ(applied, 2);
}

TEST_F(PromotionFiltersTest, FavouriteProductsAddRemoveAndContain) {
    auto* favorites = MakeObject("Favorites")->AddComponent<Orvalis::User::FavoritesManager>();
    EXPECT_TRUE(favorites->AddToFavorite("a"));
    EXPECT_TRUE(favorites->AddToFavorite("b"));
    EXPECT_FALSE(favorites->AddToFavorite("a")) << "already there";
    // The order of adding is kept, and the refused second "a" neither adds an entry nor moves the
    // first.
    EXPECT_EQ(favorites->favorites, (std::vector<std::string>{"a", "b"}));
    EXPECT_TRUE(favorites->Contains("b"));
    EXPECT_FALSE(favorites->Contains("B")) << "handles are compared exactly";
    EXPECT_TRUE(favorites->RemoveFromFavorite("a"));
    // Removing a handle that is not in the list changes nothing and reports false.
    EXPECT_FALSE(favorites->RemoveFromFavorite("a"));
    EXPECT_EQ(favorites->favorites, (std::vector<std::string>{"b"}));
}

TEST(PromoPageArgumentsTests, SearchTextsAndPositions) {
    Testing::CommaLocale comma;  // as on a Croatian phone: nothing may come out with a comma
    // The values of a Query are, in order, the filter fragment, the search text, the sort flag,
    // the radius flag and the two coordinates. The coordinates are written only when the radius
    // flag is set. A search of nothing but spaces is left out, but other texts are not trimmed:
    // "#1 " becomes "%231%20", with its last space kept. Letters outside ASCII are escaped byte by
    // byte in UTF-8, so "č" gives "%C4%8D".
    struct Case {
        PromoHomeView::Query query;
        int page;
        const char* expected;
    } cases[] = {
        {{"", "", false, false, 0, 0}, 1, "&pageNumber=1&sortBySalePercentage=False"},
        {{"&days=0,2", "", true, false, 0, 0}, 3, "&days=0,2&pageNumber=3&sortBySalePercentage=True"},
        {{"", "   ", false, false, 0, 0}, 1, "&pageNumber=1&sortBySalePercentage=False"},
        {{"", "mlijeko & kruh", false, false, 0, 0}, 1,
         "&search=mlijeko%20%26%20kruh&pageNumber=1&sortBySalePercentage=False"},
        {{"", "#1 ", false, false, 0, 0}, 2, "&search=%231%20&pageNumber=2&sortBySalePercentage=False"},
        {{"", " čokolada", false, false, 0, 0}, 1, "&search=%20%C4%8Dokolada&pageNumber=1&sortBySalePercentage=False"},
        {{"&retailers=3", "a=b?", false, true, 45.8131f, 15.9775f}, 1,
         "&retailers=3&search=a%3Db%3F&pageNumber=1&sortBySalePercentage=False&userRadiusFilter=True"
         "&userGeolocation=45.8131,15.9775"},
        {{"", "", false, true, -33.5f, -70.25f}, 4,
         "&pageNumber=4&sortBySalePercentage=False&userRadiusFilter=True&userGeolocation=-33.5,-70.25"},
    };
    // Whole strings are compared, so the order is fixed too: filters, search, page, sorting,
    // radius, position. The filter fragment goes in as it is, because it already begins with its
    // own "&".
    for (const Case& c : cases) EXPECT_EQ(PromoHomeView::PageArguments(c.query, c.page), c.expected);
}

// The interleaving of banner rows: "B" for a banner row, product ids otherwise.
std::string Shape(const std::vector<Nimbrel::UI::Lists::MyListItemModel>& rows) {
    std::string shape;
    for (const auto& row : rows) {
        if (!shape.empty()) shape += " ";
        // A row with neither a product nor promotions shows as "?", which no expected text
        // contains, so an empty row makes the comparison fail.
        shape += row.Product ? std::to_string(row.Product->Id) : (row.SpecialPromotions.empty() ? "?" : "B");
    }
    return shape;
}

// Both ends are included: Ids(41, 45) is "41 42 43 44 45". There is no space at either end, and
// the table adds its own around the "B".
std::string Ids(int from, int to) {
    std::string ids;
    for (int i = from; i <= to; ++i) ids += (ids.empty() ? "" : " ") + std::to_string(i);
    return ids;
}

// A banner comes first and then after every `frequency` products, but only if another product
// follows. With 45 products, 20 puts banners before 1, 21 and 41, while 45 leaves just the first,
// since the second would stand at the very end. A frequency of 0 gives two banners at the top and
// none later. Without promotions there are no banner rows, whatever the frequency.
TEST(PromoRowsTests, BannerRowsInterleaveTable) {
    PromoHomeView::Products products;
    for (int i = 1; i <= 45; ++i) {
        products.push_back(std::make_shared<Product>());
        products.back()->Id = i;
    }
    // One promotion is enough for every banner row, as a row is not used up by the promotions it
    // shows.
    PromoHomeView::SpecialPromotions one{std::make_shared<SpecialPromotion>()};
    struct Case {
        int frequency;
        bool promotions;
        std::string expected;
    } cases[] = {
        {20, true, "B " + Ids(1, 20) + " B " + Ids(21, 40) + " B " + Ids(41, 45)},
        {1, true, [] {
             std::string s = "B";
             for (int i = 1; i <= 45; ++i) s += " " + std::to_string(i) + (i < 45 ? " B" : "");
             return s;
         }()},
        {0, true, "B B " + Ids(1, 45)},
        {20, false, Ids(1, 45)},
        {45, true, "B " + Ids(1, 45)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Shape(PromoHomeView::BuildRows(products, c.promotions ? one : PromoHomeView::SpecialPromotions{},
                                                 c.frequency)),
                  c.expected)
            << "frequency " << c.frequency;

    // Null entries are skipped without counting; no products gives at most the first banner.
    PromoHomeView::Products gaps{products[0], nullptr, products[1], products[2]};
    // The null stands between products 1 and 2. Had it been counted, the second banner would
    // already come before product 2, as "B 1 B 2 3".
    EXPECT_EQ(Shape(PromoHomeView::BuildRows(gaps, one, 2)), "B 1 2 B 3");
    // Without products the first banner still appears, and the frequency plays no part.
    EXPECT_EQ(Shape(PromoHomeView::BuildRows({}, one, 20)), "B");
}

}  // namespace
