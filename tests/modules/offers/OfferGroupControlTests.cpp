// The offer group tile: its kinds line and text, the marks its offers decide, the logo, the
// click that opens the retailer's offers, the once-per-reload scroll event and the favourite.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/models/Offer.hpp"
#include "engine/image/Sprite.hpp"
#include "engine/image/Texture2D.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "framework/controls/ButtonControl.hpp"
#include "framework/controls/TextControl.hpp"
#include "framework/misc/LoadingIndicator.hpp"
#include "modules/offers/controls/ExpiresSoonIcon.hpp"
#include "modules/offers/controls/OfferControl.hpp"
#include "modules/offers/controls/OfferGroupControl.hpp"
#include "modules/offers/favorites/OffersFavoritesManager.hpp"
#include "modules/offers/screens/OffersWindowScreens.hpp"
#include "modules/offers/windows/ListOffersWindow.hpp"
#include "modules/offers/windows/OfferWindow.hpp"
#include "shell/localization/LocalizationController.hpp"
#include "tests/shell/app/ShellFixture.hpp"

namespace {

using namespace ShellTesting;
using Orvalis::Controls::OfferGroupControl;
using Orvalis::Database::Models::Offer;
using Orvalis::Database::Models::Retailer;
using Orvalis::UI::Windows::ListOffersWindow;
using Orvalis::UI::Windows::OfferWindow;
using Orvalis::User::OffersFavoritesManager;
using Group = OfferGroupControl::Group;

// Designated initializers set the fields a test needs and the rest stay false. C++ wants the
// designators in declaration order, so {.top = true, .coupon = true} compiles and the reverse does
// not; a new field must keep the existing calls in order.
struct Kinds {
    bool top = false, center = false, store = false, online = false, coupon = false, season = false, sponsored = false;
};

// The headline is built from the id, so offer 3 carries "-3%". The click test counts on that when
// it expects "[Kvart] [Zima] [-3%]".
std::shared_ptr<Offer> MakeOffer(int id, const std::string& name, Kinds k = {}) {
    auto offer = std::make_shared<Offer>();
    offer->Id = id;
    offer->Name = name;
    offer->DescriptionHeader = "-" + std::to_string(id) + "%";
    offer->IsTopOffer = k.top;
    offer->IsShoppingCenter = k.center;
    offer->IsStore = k.store;
    offer->IsOnlineStore = k.online;
    offer->IsCoupon = k.coupon;
    offer->IsSeason = k.season;
    offer->IsSponsored = k.sponsored;
    return offer;
}

// A retailerId of 0 leaves the group without a retailer, which is how the bad-group test gets its
// orphan. Otherwise the client id is 900 plus the id, so retailer 7 gives 907 in the logged
// details. The offers may include null entries.
std::shared_ptr<Group> MakeGroup(int retailerId, const std::string& name, std::vector<std::shared_ptr<Offer>> offers) {
    auto group = std::make_shared<Group>();
    if (retailerId) {
        group->Retailer = std::make_shared<Retailer>();
        group->Retailer->Id = retailerId;
        group->Retailer->Name = name;
        group->Retailer->ClientId = 900 + retailerId;
    }
    group->Offers = std::move(offers);
    // Each offer is given its retailer as the last step of its set-up. For an orphan group that
    // argument is null, and null offers are skipped.
    for (auto& offer : group->Offers)
        if (offer) offer->Init2(group->Retailer);
    // The same discount text is used for every group, whatever its offers say, so the expected
    // strings can hold "do -40%" as a constant.
    group->MaxSalePercentageDescriptionHeader = "do -40%";
    return group;
}

class OfferGroupControlTests : public ShellFixture {
protected:
    // The screens are registered before the app starts, and localization is awaited because the
    // tests compare exact translated words. The check is an EXPECT since a fatal ASSERT cannot be
    // used in a constructor.
    OfferGroupControlTests() {
        Orvalis::Offers::RegisterOffersWindowScreens();
        StartApp();
        auto* localization = Orvalis::ApplicationManagement::LocalizationController::Instance.Get();
        EXPECT_TRUE(driver->RunUntil([&] { return localization->IsInitialized(); }, 600));
        favorites = MakeObject("Favorites")->AddComponent<OffersFavoritesManager>();
        favorites->Initialize();
        // Both signals write into one list, so a test can check the order of additions and
        // removals as well as their number.
        favorites->OnAdded.Subscribe([this](int id) { favouriteEvents.push_back("added " + std::to_string(id)); });
        favorites->OnRemoved.Subscribe([this](int id) { favouriteEvents.push_back("removed " + std::to_string(id)); });
        // The record of retailers already logged is static and outlives a single test. Without
        // this call a retailer shown by an earlier test would log no scroll event here.
        OfferGroupControl::ClearShownIds();
        first = MakeTile("First");
        second = MakeTile("Second");
        // One step lets the new tiles run before any test binds them, and the clear after it drops
        // what start-up logged, so that tests count their events from zero.
        driver->Step();
        loggedEvents.clear();
    }

    // Builds a tile by hand, with every part the tests look at wired to its field while the build
    // scope is still open. The scope ends on return, so a further part has to be created and
    // assigned inside this function.
    OfferGroupControl* MakeTile(const std::string& name) {
        Engine::BuildScope scope;
        auto* object = Engine::RectTransform::Create(name, app->Object())->Object();
        auto* tile = object->AddComponent<OfferGroupControl>();
        tile->rect = Engine::RectTransform::Of(object);
        tile->logo = Engine::RectTransform::Create("Logo", object)->Object()->AddComponent<Engine::Image>();
        auto* details = MakeObject("Details", object)->AddComponent<Nimbrel::UI::Controls::TextControl>();
        details->text = details->Object()->AddComponent<Engine::Text>();
        tile->detailsText = details;
        tile->favoritesButton = MakeObject("Favorite", object)->AddComponent<Nimbrel::UI::Controls::ButtonControl>();
        tile->topOfferBackground = MakeObject("TopBack", object);
        tile->topOfferForeground = MakeObject("TopFront", object);
        tile->sponsoredOfferBackground = MakeObject("SponsoredBack", object);
        tile->sponsoredOfferForeground = MakeObject("SponsoredFront", object);
        tile->loadingIndicator = MakeObject("Spinner", object)->AddComponent<Orvalis::UI::Misc::LoadingIndicator>();
        // This icon gets its two marks but no image and no sprites. The tile tests ask it just
        // whether it plays and which set it uses; the frames themselves are covered by
        // ExpiresSoonIconTests.
        auto* icon = MakeObject("Icon", object)->AddComponent<ExpiresSoonIcon>();
        icon->expiresSoonGO = MakeObject("Mark", icon->Object());
        icon->favoriteGO = MakeObject("Heart", icon->Object());
        tile->expiresSoonIcon = icon;
        return tile;
    }
    std::string Details(const OfferGroupControl* tile) const { return tile->detailsText->Text(); }
    std::vector<std::string> EventNames() const {
        std::vector<std::string> names;
        for (const auto& e : loggedEvents) names.push_back(e.eventName);
        return names;
    }
    // The kinds are the last line of the details text. If the text has no line break, rfind gives
    // npos, adding 1 wraps to 0, and the whole text is returned.
    static std::string Kinds(const OfferGroupControl* tile) {
        std::string text = tile->detailsText->Text();
        return text.substr(text.rfind('\n') + 1);
    }

    OffersFavoritesManager* favorites = nullptr;
    OfferGroupControl* first = nullptr;
    OfferGroupControl* second = nullptr;
    // Holds entries such as "added 7", in the order the manager raised them.
    std::vector<std::string> favouriteEvents;
};

// One tile is bound again for each case, so a kind left over from the previous group would show up
// as a mismatch. Top offers add no word of their own, and a line without kinds is a single space,
// not an empty string.
TEST_F(OfferGroupControlTests, KindsLineListsTheOffersKindsInItsFixedOrder) {
    struct Case {
        const char* name;
        // The leading :: is needed because the fixture's static function Kinds hides the struct of
        // the same name inside the test body.
        std::vector<::Kinds> offers;
        const char* expected;
    };
    // In the third case the coupon and season come from the first offer yet end the line, and the
    // store flag is set on two offers yet "Trgovina" appears once. The order follows the kinds,
    // not the offers.
    const Case cases[] = {
        {"a coupon and a shopping-centre offer", {{.coupon = true}, {.center = true}}, "Trgovački centar, Kupon"},
        {"top offers only", {{.top = true}, {.top = true}}, " "},
        {"every kind, each once",
         {{.coupon = true, .season = true}, {.online = true}, {.center = true, .store = true}, {.store = true}},
         "Trgovački centar, Trgovina, Web trgovina, Kupon, Sezona"},
        {"no offers", {}, " "},
    };
    for (const Case& c : cases) {
        std::vector<std::shared_ptr<Offer>> offers;
        for (std::size_t i = 0; i < c.offers.size(); ++i) offers.push_back(MakeOffer(int(i) + 1, "O", c.offers[i]));
        first->Initialize(MakeGroup(4, "Kvart", offers), std::nullopt);
        EXPECT_EQ(Kinds(first), c.expected) << c.name;
    }
    // The offer is a coupon, so "Kupon" would appear if the override were appended or ignored.
    first->Initialize(MakeGroup(4, "Kvart", {MakeOffer(1, "O", {.coupon = true})}), std::string("Sezona zime"));
    EXPECT_EQ(Kinds(first), "Sezona zime") << "an override replaces the line";
}

// The group's flags are set to the opposite of what its offers say: the first offer is a top offer
// and none is sponsored. The top marks must show and the sponsored ones must not.
TEST_F(OfferGroupControlTests, DetailsTextIsExactAndTheOffersDecideTheMarks) {
    auto group = MakeGroup(4, "Kvart", {MakeOffer(1, "A", {.top = true, .coupon = true}), MakeOffer(2, "B"), MakeOffer(3, "C")});
    group->HasTopOffer = false;
    group->IsSponsored = true;  // the group's own flags do not decide
    first->Initialize(group, std::nullopt);
    EXPECT_EQ(Details(first), "<b>Broj ponuda: 3</b>\n<b>Popust: <color=red>do -40%</color></b>\nKupon");
    EXPECT_TRUE(first->topOfferBackground->ActiveSelf());
    EXPECT_TRUE(first->topOfferForeground->ActiveSelf());
    EXPECT_FALSE(first->sponsoredOfferBackground->ActiveSelf());
    EXPECT_FALSE(first->sponsoredOfferForeground->ActiveSelf());

    // The same tile now gets a sponsored offer and no top offer, so the marks of the previous
    // group have to be switched off as well as the new ones on.
    first->Initialize(MakeGroup(5, "Luka", {MakeOffer(4, "D", {.sponsored = true})}), std::nullopt);
    EXPECT_FALSE(first->topOfferBackground->ActiveSelf());
    EXPECT_TRUE(first->sponsoredOfferForeground->ActiveSelf());
}

// Exactly one offer goes straight to the offer window; none or several go to the list window,
// which then has one row per offer.
TEST_F(OfferGroupControlTests, ClicksOpenTheRetailersOffersAndLogAsTheyShould) {
    struct Case {
        const char* name;
        std::vector<std::shared_ptr<Offer>> offers;
        // Selects which of the two windows the case expects. The row count is compared just when
        // this is true.
        bool listWindow;
        std::vector<std::string> events;
        std::size_t rows;
    };
    // An offer with an empty name still opens its window, but the click logs nothing at all, not
    // even the retailer event.
    const Case cases[] = {
        {"two offers", {MakeOffer(1, "A"), MakeOffer(2, "B")}, true, {"retailer_window_open"}, 2},
        {"no offers", {}, true, {"retailer_window_open"}, 0},
        {"one named offer", {MakeOffer(3, "Zima")}, false, {"retailer_window_open", "offer_window_open"}, 0},
        {"one offer without a name", {MakeOffer(4, "")}, false, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Windows from the previous case are closed first, so an open window afterwards can be
        // credited to this click.
        windows->CloseAllOpenWindows();
        driver->Step();
        auto group = MakeGroup(7, "Kvart", c.offers);
        first->Initialize(group, std::nullopt);
        // Binding the tile can log a scroll event for the retailer, so the list is emptied between
        // Initialize and the click.
        loggedEvents.clear();
        first->OnClick();
        EXPECT_EQ(EventNames(), c.events);
        if (c.listWindow) {
            auto* window = windows->GetWindow<ListOffersWindow>();
            ASSERT_NE(window, nullptr);
            EXPECT_TRUE(window->IsOpen());
            EXPECT_EQ(window->Controls().size(), c.rows);
        } else {
            auto* window = windows->GetWindow<OfferWindow>();
            ASSERT_NE(window, nullptr);
            EXPECT_TRUE(window->IsOpen());
            // Pointers are compared here, so the window must hold the very offer of the group and
            // not an equal one.
            EXPECT_EQ(window->GetOffer(), c.offers[0]);
            EXPECT_EQ(window->GetRetailer(), group->Retailer);
        }
    }
    first->Initialize(MakeGroup(7, "Kvart", {MakeOffer(3, "Zima")}), std::nullopt);
    loggedEvents.clear();
    first->OnClick();
    // The retailer event comes first and the offer event second. The fatal check on the size
    // protects the indexing below.
    ASSERT_EQ(loggedEvents.size(), 2u);
    EXPECT_EQ(loggedEvents[1].moduleName, "offers_module");
    EXPECT_EQ(loggedEvents[1].value, "[Kvart] [Zima] [-3%]");
    EXPECT_EQ(loggedEvents[1].details.offerId, 3);
    EXPECT_EQ(loggedEvents[1].details.clientId, 907);
    EXPECT_EQ(loggedEvents[0].moduleName, "root") << "the open module's tag; none is open";
}

// The record is keyed by retailer and shared by the tiles. Retailer 7 logs from the first tile and
// is silent in the second, then retailer 8 logs when the first tile is bound again, which makes
// two events from three bindings.
TEST_F(OfferGroupControlTests, EachRetailerIsLoggedOncePerReload) {
    first->Initialize(MakeGroup(7, "Kvart", {MakeOffer(1, "A")}), std::nullopt);
    second->Initialize(MakeGroup(7, "Kvart", {MakeOffer(1, "A")}), std::nullopt);
    first->Initialize(MakeGroup(8, "Luka", {MakeOffer(2, "B")}), std::nullopt);
    ASSERT_EQ(EventNames(), (std::vector<std::string>{"retailers_scroll", "retailers_scroll"}));
    EXPECT_EQ(loggedEvents[0].value, "[Kvart]");
    EXPECT_EQ(loggedEvents[0].moduleName, "offers_module");
    EXPECT_EQ(loggedEvents[0].details.retailerId, 7);
    // Stands for the reload. Retailer 7 has been logged already, so the third event can come just
    // from this reset.
    OfferGroupControl::ClearShownIds();
    second->Initialize(MakeGroup(7, "Kvart", {MakeOffer(1, "A")}), std::nullopt);
    EXPECT_EQ(loggedEvents.size(), 3u) << "logged again after a reload";
}

TEST_F(OfferGroupControlTests, TogglingTheFavouriteTwiceReturnsToTheFirstState) {
    auto group = MakeGroup(7, "Kvart", {MakeOffer(1, "A")});
    // Unlike the top and sponsored flags, this one is read from the group and starts the icon's
    // animation.
    group->HasSoonExpiringOffer = true;
    first->Initialize(group, std::nullopt);
    EXPECT_FALSE(first->favoritesButton->IsActive());
    EXPECT_TRUE(first->expiresSoonIcon->IsPlaying());
    EXPECT_FALSE(first->expiresSoonIcon->IsFavorite());
    // Drops the scroll event from the binding above, leaving just the two favourite events to
    // compare.
    loggedEvents.clear();

    first->OnFavoriteClick();
    EXPECT_TRUE(first->favoritesButton->IsActive());
    EXPECT_TRUE(first->expiresSoonIcon->IsFavorite());
    EXPECT_TRUE(favorites->Contains(7));
    first->OnFavoriteClick();
    EXPECT_FALSE(first->favoritesButton->IsActive());
    EXPECT_FALSE(first->expiresSoonIcon->IsFavorite());
    EXPECT_TRUE(first->expiresSoonIcon->IsPlaying()) << "the animation runs on with the other set";
    EXPECT_EQ(favouriteEvents, (std::vector<std::string>{"added 7", "removed 7"}));
    EXPECT_EQ(EventNames(), (std::vector<std::string>{"retailer_favorited", "retailer_unfavorited"}));

    // The favourite is added through the manager and not by a click, so the second tile can learn
    // of it just by asking when it is bound.
    favorites->AddToFavorite(7);
    second->Initialize(MakeGroup(7, "Kvart", {MakeOffer(1, "A")}), std::nullopt);
    EXPECT_TRUE(second->favoritesButton->IsActive()) << "a favourite shows active when bound";
}

// Three kinds of damage are tried on one tile: a group without a retailer, no group at all, and a
// group whose single offer is null.
TEST_F(OfferGroupControlTests, BadGroupsShowWhatTheyCanAndNeverFail) {
    auto orphan = MakeGroup(0, "", {MakeOffer(1, "A", {.coupon = true})});
    first->Initialize(orphan, std::nullopt);
    EXPECT_EQ(Details(first), "<b>Broj ponuda: 1</b>\n<b>Popust: <color=red>do -40%</color></b>\nKupon");
    EXPECT_FALSE(first->logo->Enabled());
    EXPECT_FALSE(first->loadingIndicator->Object()->ActiveSelf());
    // With no retailer there is no id to store, so the click changes no favourite and logs
    // nothing. The empty log also shows that binding the orphan raised no scroll event.
    first->OnFavoriteClick();
    EXPECT_TRUE(favouriteEvents.empty());
    EXPECT_TRUE(loggedEvents.empty());
    first->OnClick();
    EXPECT_TRUE(windows->GetWindow<OfferWindow>()->IsOpen()) << "a lone offer still opens";

    // Binding null has to clear what the orphan left: the text becomes empty and the marks go off.
    // The two clicks that follow pass if they return without failing.
    first->Initialize(nullptr, std::nullopt);
    EXPECT_EQ(Details(first), "");
    EXPECT_FALSE(first->topOfferBackground->ActiveSelf());
    first->OnClick();
    first->OnFavoriteClick();

    auto holes = MakeGroup(9, "Rupa", {nullptr});
    first->Initialize(holes, std::nullopt);
    first->OnClick();
    // A null offer still counts in the number shown. The expected beginning is 21 characters long:
    // 3 for the opening tag, 14 for the words and 4 for the closing tag.
    EXPECT_EQ(Details(first).substr(0, 21), "<b>Broj ponuda: 1</b>");
}

TEST_F(OfferGroupControlTests, LogoShowsWhenItArrivesAndARecycledTileKeepsItsOwn) {
    server.SetBytes("GET", "/logos/7.png", PngBytes(), "image/png");
    // The delay keeps the logo back long enough for the tile to be bound to another group before
    // it arrives.
    server.SetDelay("GET", "/logos/7.png", 0.1);
    server.SetBytes("GET", "/offers/1.png", PngBytes(), "image/png");
    auto slow = MakeGroup(7, "Kvart", {MakeOffer(1, "A")});
    slow->Retailer->LogoImagePath = "/logos/7.png";
    slow->Offers[0]->ImagePath = "/offers/1.png";
    first->Initialize(slow, std::nullopt);
    EXPECT_FALSE(first->logo->Enabled());
    EXPECT_TRUE(first->loadingIndicator->Object()->ActiveSelf());

    // This retailer has its sprite from the start, so the logo must be enabled within Initialize,
    // with no step of the driver.
    auto ready = MakeGroup(8, "Luka", {MakeOffer(2, "B")});
    ready->Retailer->LogoImage = Engine::Sprite::Create(std::make_shared<Engine::Texture2D>(4, 4));
    second->Initialize(ready, std::nullopt);
    EXPECT_TRUE(second->logo->Enabled()) << "a logo already there shows at once";
    EXPECT_EQ(second->logo->GetSprite(), ready->Retailer->LogoImage);

    first->Initialize(ready, std::nullopt);  // recycled before the slow logo came
    // The wait is on the retailer's own field, because the download finishes for the model even
    // though the tile has moved on. The extra step gives a late callback its chance to overwrite
    // the tile's sprite before the check.
    ASSERT_TRUE(driver->RunUntil([&] { return slow->Retailer->LogoImage != nullptr; }, 600));
    driver->Step();
    EXPECT_EQ(first->logo->GetSprite(), ready->Retailer->LogoImage);
    // The picture was requested while the tile showed the slow group, and it still reaches that
    // offer after the tile was given to another.
    EXPECT_TRUE(driver->RunUntil([&] { return slow->Offers[0]->Image != nullptr; }, 600))
        << "the tile asks for its offers' pictures";
}

}  // namespace
