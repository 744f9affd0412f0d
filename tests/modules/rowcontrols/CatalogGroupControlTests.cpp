/*
 * Checks what one catalogue tile shows and logs for the group passed to Initialize. The fixture
 * builds a CatalogGroupControl by hand, wires its child controls, starts a favourites manager and
 * collects logged analytics events in a vector. The tests then call Initialize, often several
 * times on the same tile as a recycled list row would, and read the children back. Logos may be
 * present beforehand or be announced later through the retailer's event. The record of retailers
 * already logged belongs to the class, not to a tile, so it carries over from one tile to the next
 * until it is cleared.
 */
#include <gtest/gtest.h>

#include "data/analytics/AnalyticsEvent.hpp"
#include "engine/image/Sprite.hpp"
#include "engine/image/Texture2D.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/text/RichTextParser.hpp"
#include "framework/controls/ButtonControl.hpp"
#include "framework/controls/TextControl.hpp"
#include "framework/misc/LoadingIndicator.hpp"
#include "modules/catalogs/controls/CatalogGroupControl.hpp"
#include "modules/catalogs/favorites/CatalogsFavoritesManager.hpp"
#include "support/PlayerFixture.hpp"

using Orvalis::Controls::CatalogGroupControl;
using Orvalis::Database::Models::Retailer;
using Orvalis::EventLogging::AnalyticsEvent;
using Orvalis::EventLogging::AnalyticsEventRecord;

namespace {

class CatalogGroupControlTest : public Testing::PlayerFixture {
protected:
    CatalogGroupControlTest() {
        // Two tests use retailer 5; without this clear, the second to run in a process would find
        // it already logged and miss its event.
        CatalogGroupControl::ClearShownIds();
        tile = Engine::RectTransform::Create("Tile")->Object()->AddComponent<CatalogGroupControl>();
        auto* object = tile->Object();
        tile->logo = Engine::RectTransform::Create("Logo", object)->Object()->AddComponent<Engine::Image>();
        auto* info = MakeObject("Info", object)->AddComponent<Nimbrel::UI::Controls::TextControl>();
        info->text = info->Object()->AddComponent<Engine::Text>();
        tile->info = info;
        tile->favoritesButton = MakeObject("Favorite", object)->AddComponent<Nimbrel::UI::Controls::ButtonControl>();
        tile->_sponsoredBackgroundRoot = MakeObject("SponsoredBack", object);
        tile->_sponsoredForegroundRoot = MakeObject("SponsoredFront", object);
        tile->loadingIndicator = MakeObject("Spinner", object)->AddComponent<Orvalis::UI::Misc::LoadingIndicator>();
        favorites = MakeObject("Favorites")->AddComponent<Orvalis::User::CatalogsFavoritesManager>();
        favorites->Initialize();
        // Subscribed before the first Initialize, so the vector holds what the tests cause, in
        // logging order.
        AnalyticsEvent::OnLogged().Subscribe([this](const AnalyticsEventRecord& r) { events.push_back(r); });
        // The step comes after the wiring, so frame work done by the components finds their fields
        // set.
        driver->Step(1);
    }

    // The client id is derived from the retailer id, so retailer 5 gets 905 and a mix-up of the
    // two ids in a logged event would show. The catalogues are default-made entries, because only
    // their number matters here. No logo is set; a test that wants one ready must assign it before
    // Initialize.
    static std::shared_ptr<CatalogGroupControl::Group> MakeGroup(int id, const std::string& name, int catalogs,
                                                                 bool sponsored = false) {
        auto group = std::make_shared<CatalogGroupControl::Group>();
        group->Retailer = std::make_shared<Retailer>();
        group->Retailer->Id = id;
        group->Retailer->Name = name;
        group->Retailer->ClientId = 900 + id;
        group->Catalogs.resize(static_cast<std::size_t>(catalogs));
        group->IsSponsored = sponsored;
        return group;
    }
    // Each call makes a new sprite, so comparing pointers tells whose logo is shown.
    static std::shared_ptr<Engine::Sprite> MakeSprite() {
        return Engine::Sprite::Create(std::make_shared<Engine::Texture2D>(4, 4));
    }
    // Drops the markup so that wording can be compared alone; boldness is checked separately on
    // the parsed runs.
    std::string InfoShown() const { return Engine::RichTextParser::PlainText(tile->info->Text()); }

    CatalogGroupControl* tile = nullptr;
    Orvalis::User::CatalogsFavoritesManager* favorites = nullptr;
    std::vector<AnalyticsEventRecord> events;
};

TEST_F(CatalogGroupControlTest, ShowsTheRetailerTheCountAndTheFavouriteMark) {
    // Retailer 12 is in the set and retailer 4 is not, so the second Initialize below also proves
    // that the mark is turned off again on a reused tile.
    favorites->catalogFavorites = {3, 12};
    auto group = MakeGroup(12, "Bazar", 3, true);
    group->Retailer->LogoImage = MakeSprite();
    tile->Initialize(group);

    EXPECT_EQ(InfoShown(), "Bazar\nBroj kataloga: 3");
    EXPECT_TRUE(Engine::RichTextParser::Parse(tile->info->Text())[0].bold);
    EXPECT_TRUE(tile->favoritesButton->IsActive());
    EXPECT_TRUE(tile->favoritesButton->Object()->ActiveSelf());
    EXPECT_TRUE(tile->logo->Enabled()) << "the logo was there: shown at once";
    EXPECT_EQ(tile->logo->GetSprite(), group->Retailer->LogoImage);
    EXPECT_FALSE(tile->loadingIndicator->Object()->ActiveSelf());
    // The group is marked as sponsored, yet that flag alone does not turn the two roots on.
    EXPECT_FALSE(tile->_sponsoredBackgroundRoot->ActiveSelf()) << "no catalogues list view is open";
    EXPECT_FALSE(tile->_sponsoredForegroundRoot->ActiveSelf());

    tile->Initialize(MakeGroup(4, "Dom", 1));
    EXPECT_FALSE(tile->favoritesButton->IsActive());
}

TEST_F(CatalogGroupControlTest, ALogoThatArrivesLaterIsShownOnlyOnTheTileThatStillShowsIt) {
    auto first = MakeGroup(1, "Prvi", 2);
    tile->Initialize(first);
    EXPECT_FALSE(tile->logo->Enabled());
    EXPECT_TRUE(tile->loadingIndicator->Object()->ActiveSelf());
    // The event carries no sprite, so the image has to be stored on the retailer before it is
    // raised.
    first->Retailer->LogoImage = MakeSprite();
    first->Retailer->OnLogoImageReady.Raise();
    EXPECT_TRUE(tile->logo->Enabled());
    EXPECT_EQ(tile->logo->GetSprite(), first->Retailer->LogoImage);
    EXPECT_EQ(first->Retailer->OnLogoImageReady.Count(), 0u) << "the tile listens once";

    // Recycled for another retailer while the old logo was still on its way.
    auto late = MakeGroup(2, "Drugi", 2);
    auto now = MakeGroup(3, "Treci", 2);
    tile->Initialize(late);
    // The tile moves on to retailer 3 while retailer 2 still has no logo; the later event of
    // retailer 2 must leave the tile waiting for its own.
    tile->Initialize(now);
    late->Retailer->LogoImage = MakeSprite();
    late->Retailer->OnLogoImageReady.Raise();
    EXPECT_FALSE(tile->logo->Enabled());
    EXPECT_NE(tile->logo->GetSprite(), late->Retailer->LogoImage);
}

// The ids passed are 5, 6, 5, which gives two events; after the clear, 5 counts as new and makes
// the third.
TEST_F(CatalogGroupControlTest, EachRetailerIsLoggedOnceUntilTheShownIdsAreCleared) {
    auto group = MakeGroup(5, "Konzum", 4);
    tile->Initialize(group);
    tile->Initialize(MakeGroup(6, "Spar", 1));
    tile->Initialize(group);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].moduleName, "catalogs_module");
    EXPECT_EQ(events[0].eventName, "retailers_scroll");
    EXPECT_EQ(events[0].value, "[Konzum]");
    EXPECT_EQ(events[0].details.clientId, 905);
    EXPECT_EQ(events[0].details.retailerId, 5);
    EXPECT_EQ(events[0].details.retailerName, "Konzum");
    CatalogGroupControl::ClearShownIds();
    tile->Initialize(group);
    EXPECT_EQ(events.size(), 3u);
}

TEST_F(CatalogGroupControlTest, NoGroupEmptiesTheTile) {
    tile->Initialize(MakeGroup(5, "Konzum", 4));
    // Two kinds of nothing are tried: a null pointer and a group with no retailer set. The tile
    // was filled first, so the empty state has to come from Initialize and not from a fresh tile.
    for (auto group : {std::shared_ptr<CatalogGroupControl::Group>(), std::make_shared<CatalogGroupControl::Group>()}) {
        tile->Initialize(group);
        EXPECT_EQ(tile->info->Text(), "");
        EXPECT_FALSE(tile->favoritesButton->Object()->ActiveSelf());
        EXPECT_FALSE(tile->favoritesButton->IsActive());
        EXPECT_FALSE(tile->logo->Enabled());
        EXPECT_FALSE(tile->loadingIndicator->Object()->ActiveSelf());
    }
    // The one event is from the filled group; neither empty call logs.
    EXPECT_EQ(events.size(), 1u);
}

}  // namespace
