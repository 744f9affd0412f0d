// The product tile as the promotions list row builds it: prices, badges and the information
// button by what the product has, a recycled tile that keeps nothing of the one before, a
// product of an unknown retailer, the scroll event once per product, favourite changes, taps by
// the retailer's setting and texts applied over frames.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/analytics/AnalyticsEvent.hpp"
#include "data/models/Product.hpp"
#include "data/models/Retailer.hpp"
#include "engine/core/Resources.hpp"
#include "engine/image/Sprite.hpp"
#include "engine/image/Texture2D.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/widgets/Button.hpp"
#include "framework/controls/ToggleControl.hpp"
#include "framework/misc/LoadingIndicator.hpp"
#include "modules/lists/ListItem.hpp"
#include "modules/promotions/controls/ProductControl.hpp"
#include "modules/promotions/favorites/FavoritesManager.hpp"
#include "modules/promotions/screens/PromotionsScreens.hpp"
#include "modules/promotions/windows/ProductWindow.hpp"
#include "support/PlayerFixture.hpp"

namespace {

using Orvalis::Database::Models::Product;
using Orvalis::Database::Models::Retailer;
using Orvalis::EventLogging::AnalyticsEvent;
using Orvalis::EventLogging::AnalyticsEventRecord;
using Orvalis::UI::Controls::ProductControl;

// Each test gets one tile, taken from a freshly instantiated promotions row, and drives it by
// calling Initialize again and again with products from Make. The results are read straight from
// the tile's parts, while logged analytics records collect in events. The constructor must
// register the screens before it instantiates the row, and the destructor must unsubscribe because
// the log handler writes into this object.
class ProductControlTest : public Testing::PlayerFixture {
protected:
    ProductControlTest() {
        // The ids already logged for scrolling are static and outlive a tile. Without this, a
        // product id used by an earlier test in the same process would log no scroll event here.
        ProductControl::ClearShownIds();
        Orvalis::Promotions::RegisterPromotionsScreens();
        Engine::SceneObject* row = Engine::Resources::Instantiate(std::string("Promotions/ProductRow"));
        tile = row->GetComponent<Nimbrel::UI::Lists::ListItem>()->productControl.Get();
        favorites = MakeObject("Favorites")->AddComponent<Orvalis::User::FavoritesManager>();
        favorites->Initialize();
        retailer->Id = 3;
        retailer->Name = "Bazar";
        retailer->ClientId = 303;
        retailer->EnableExtendedDetailsWindow = true;
        retailer->LogoImage = Engine::Sprite::Create(std::make_shared<Engine::Texture2D>(4, 4));
        // The handler captures this, so it may not outlive the fixture. The connection is kept in
        // logged for the destructor to hand back.
        logged = AnalyticsEvent::OnLogged().Subscribe([this](const AnalyticsEventRecord& r) { events.push_back(r); });
        driver->Step(1);
    }
    ~ProductControlTest() override {
        AnalyticsEvent::OnLogged().Unsubscribe(logged);
        Engine::Resources::Clear();
    }

    // A nullopt leaves that field of the product unset, which is different from zero. The handle
    // is "h" plus the id, so Make(5, ...) is the favourite "h5". With knownRetailer false only the
    // pointer stays unset, and RetailerId is still 3. The pointer is raw, so the retailer must
    // live as long as the product is used.
    std::shared_ptr<Product> Make(int id, std::optional<const char*> regular, std::optional<const char*> promo,
                                  std::optional<int> sale, bool knownRetailer = true) {
        auto product = std::make_shared<Product>();
        product->Id = id;
        product->Handle = "h" + std::to_string(id);
        product->Name = "Kruh " + std::to_string(id);
        product->Description = "500 g";
        product->RetailerId = 3;
        if (regular) product->RegularPrice = Engine::Decimal::Parse(*regular);
        if (promo) product->PromoPrice = Engine::Decimal::Parse(*promo);
        product->SalePercentage = sale;
        if (knownRetailer) product->Retailer = retailer.get();
        return product;
    }
    // Looks at the object's own active flag, not at its parents. A null pointer counts as hidden,
    // so only a true result also proves that the part exists.
    static bool Shown(const Engine::Text* text) { return text && text->Object()->ActiveSelf(); }
    static bool Shown(const Engine::SceneObject* object) { return object && object->ActiveSelf(); }
    static std::string TextOf(const Engine::Ref<Engine::Text>& text) { return text ? text->GetText() : "<none>"; }

    std::shared_ptr<Retailer> retailer = std::make_shared<Retailer>();
    ProductControl* tile = nullptr;
    Orvalis::User::FavoritesManager* favorites = nullptr;
    std::vector<AnalyticsEventRecord> events;
    Engine::Connection logged = 0;
};

TEST_F(ProductControlTest, PricesBadgesAndTheInformationButtonTable) {
    // Whole euros, comma and cents are three separate texts, so 0.5 must come out as "0" and
    // "50\n€" with its cents padded. The 131072.01 row needs exact decimals: a 32-bit float has
    // steps of 1/64 there, its nearest value is 131072.015625, and the cents would read 02.
    struct Case {
        std::optional<const char*> regular, promo;
        std::optional<int> sale;
        const char* regularText;  // "" when hidden
        const char* euros;        // "" when hidden
        const char* cents;
        const char* badge;  // "small", "big" or ""
        // True only in the first row, which has neither a regular price nor a sale. A sale of 0
        // beside a regular price shows no badge, but the button stays hidden as well.
        bool info;
    } cases[] = {
        {std::nullopt, "2.49", std::nullopt, "", "2", "49\n€", "", true},
        {"3.30", "2.49", 25, "3,30€", "2", "49\n€", "small", false},
        {std::nullopt, std::nullopt, 40, "", "", "", "big", false},
        {"3.30", "2.49", 0, "3,30€", "2", "49\n€", "", false},
        {"10", "131072.01", std::nullopt, "10,00€", "131072", "01\n€", "", false},
        {std::nullopt, "0.5", 10, "", "0", "50\n€", "small", false},
    };
    // The rows share one tile and one product id, so a part shown for one row must be actively
    // hidden for the next. After the big 40% badge, for example, the row with a sale of 0 has to
    // clear it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.promo.value_or("no promo price"));
        tile->Initialize(Make(1, c.regular, c.promo, c.sale), nullptr, ProductControl::DisplayStyle::Default);
        // Tests the first character: an empty string starts with its terminator, 0, which stands
        // for hidden. The content of a hidden text is not compared.
        EXPECT_EQ(Shown(tile->regularPriceText.Get()), *c.regularText != 0);
        if (*c.regularText) {
            EXPECT_EQ(TextOf(tile->regularPriceText), c.regularText);
        }
        // Taken from the expected euros, not from the row's input. It governs the three price
        // parts together, since a comma left without its digits would be wrong.
        bool promo = *c.euros != 0;
        EXPECT_EQ(Shown(tile->currentPriceEuroText.Get()), promo);
        EXPECT_EQ(Shown(tile->currentPriceEuroTextComma.Get()), promo);
        EXPECT_EQ(Shown(tile->currentPriceCentText.Get()), promo);
        if (promo) {
            EXPECT_EQ(TextOf(tile->currentPriceEuroText), c.euros);
            EXPECT_EQ(TextOf(tile->currentPriceCentText), c.cents);
            EXPECT_EQ(TextOf(tile->currentPriceEuroTextComma), ",") << "Croatian: a comma";
        }
        // As a std::string the comparisons below go by content; on the raw pointers they would
        // compare addresses.
        std::string badge = c.badge;
        EXPECT_EQ(Shown(tile->salePercentageObject.Get()), badge == "small");
        EXPECT_EQ(Shown(tile->salePercentageBigObject.Get()), badge == "big");
        if (!badge.empty()) {
            // This reads the small badge's text even in the row where the big badge shows, so the
            // tile has to fill it whichever badge is visible. The rows with a badge all have a
            // sale, so the optional holds a value here.
            EXPECT_EQ(TextOf(tile->salePercentageText), "-" + std::to_string(*c.sale) + "%");
        }
        EXPECT_EQ(Shown(tile->infoButton->Object()), c.info);
    }
}

// The first product fills as many parts as it can: both prices, a sale, the sponsored name and the
// favourite state. The second lacks them, so whatever Initialize fails to reset remains visible.
TEST_F(ProductControlTest, ARecycledTileKeepsNothingOfTheProductBefore) {
    auto sponsored = Make(1, "5", "4", 20);
    sponsored->IsSponsored = true;
    // Has to come before Initialize, which sets the toggle from the favourites. Nothing later in
    // this test would switch it on.
    favorites->AddToFavorite("h1");
    tile->Initialize(sponsored, nullptr, ProductControl::DisplayStyle::Default);
    EXPECT_FALSE(Shown(tile->productNameText.Get()));
    EXPECT_EQ(TextOf(tile->sponsoredProductNameText), "<b>Kruh 1</b>");
    EXPECT_TRUE(tile->promoListToggle->IsOn());

    // The next product's picture and its retailer's logo are still on their way.
    auto plain = Make(2, std::nullopt, "1.99", std::nullopt);
    // The fixture's retailer already has a logo. A second one with the same id but no logo puts
    // the tile into its waiting state.
    auto other = std::make_shared<Retailer>();
    other->Id = 3;
    plain->Retailer = other.get();
    tile->Initialize(plain, nullptr, ProductControl::DisplayStyle::Default);
    EXPECT_TRUE(Shown(tile->productNameText.Get()));
    EXPECT_EQ(TextOf(tile->productNameText), "<b>Kruh 2</b> 500 g");
    // The sponsored texts must be emptied and not merely hidden, or "Kruh 1" would come back with
    // the next sponsored product.
    EXPECT_EQ(TextOf(tile->sponsoredProductNameText), "");
    EXPECT_EQ(TextOf(tile->sponsoredProductNameHeaderText), "");
    EXPECT_FALSE(tile->promoListToggle->IsOn());
    EXPECT_FALSE(Shown(tile->salePercentageObject.Get()));
    EXPECT_FALSE(Shown(tile->regularPriceText.Get()));
    // No sprite at all is expected here. The earlier picture may not stay up as a stopgap, for it
    // would show one product beside the other's price.
    EXPECT_EQ(tile->productImage->GetSprite(), nullptr);
    EXPECT_FALSE(tile->retailerLogoImage->Enabled());

    // The earlier product's picture lands late: the tile shows the current one's only.
    sponsored->Image = Engine::Sprite::Create(std::make_shared<Engine::Texture2D>(2, 2));
    // The image is assigned before the event is raised, because listeners find it on the product.
    // Reacting to this event would put the wrong picture on the tile, which by now belongs to
    // product 2.
    sponsored->OnImageReady.Raise();
    EXPECT_EQ(tile->productImage->GetSprite(), nullptr);
    plain->Image = Engine::Sprite::Create(std::make_shared<Engine::Texture2D>(2, 2));
    plain->OnImageReady.Raise();
    EXPECT_EQ(tile->productImage->GetSprite(), plain->Image);
    other->LogoImage = Engine::Sprite::Create(std::make_shared<Engine::Texture2D>(2, 2));
    other->OnLogoImageReady.Raise();
    EXPECT_EQ(tile->retailerLogoImage->GetSprite(), other->LogoImage);
    // A listener left behind would hold on to a recycled tile and pile up with each reuse, so the
    // count must return to 0 after the first delivery.
    EXPECT_EQ(plain->OnImageReady.Count(), 0u) << "a picture is waited for once";
    EXPECT_EQ(other->OnLogoImageReady.Count(), 0u);
}

TEST_F(ProductControlTest, AnUnknownRetailerShowsNoLogoTakesNoTapAndLogsAnEmptyName) {
    // Both settings go in before Initialize, since Initialize itself logs the scroll event.
    tile->analyticsEnabled = true;
    tile->parameterName = "product_click";
    tile->Initialize(Make(7, std::nullopt, "1.00", std::nullopt, false), nullptr, ProductControl::DisplayStyle::Default);
    EXPECT_FALSE(tile->retailerLogoImage->Enabled());
    EXPECT_FALSE(Shown(tile->loadingIndicator->Object())) << "no logo will come";
    EXPECT_FALSE(tile->backgroundButton->Enabled());
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].eventName, "products_scroll");
    EXPECT_EQ(events[0].value, "[] [Kruh 7]");
    // The client id comes from the retailer and is absent without one. The retailer id comes from
    // the product and so is still known.
    EXPECT_FALSE(events[0].details.clientId.has_value());
    EXPECT_EQ(events[0].details.retailerId, 3);
    // Calls the handler directly, past the disabled button, so the handler itself must refuse the
    // tap.
    tile->OnTap();
    EXPECT_EQ(events.size(), 1u) << "no tap, no click event";
}

// Initialize logs a scroll event only for an id not yet in the shown set. Products 5, 6 and 5
// again give two events, and after ClearShownIds product 5 gives a third.
TEST_F(ProductControlTest, ScrollEventsOncePerProductAndFavouritesOnlyOnAChange) {
    tile->analyticsEnabled = true;
    auto product = Make(5, std::nullopt, "1.00", std::nullopt);
    tile->Initialize(product, nullptr, ProductControl::DisplayStyle::Default);
    tile->Initialize(Make(6, std::nullopt, "1.00", std::nullopt), nullptr, ProductControl::DisplayStyle::Default);
    tile->Initialize(product, nullptr, ProductControl::DisplayStyle::Default);
    ASSERT_EQ(events.size(), 2u) << "each product once";
    EXPECT_EQ(events[0].value, "[Bazar] [Kruh 5]");
    EXPECT_EQ(events[0].details.clientId, 303);
    ProductControl::ClearShownIds();
    tile->Initialize(product, nullptr, ProductControl::DisplayStyle::Default);
    EXPECT_EQ(events.size(), 3u) << "again after a reload";

    int changes = 0;
    events.clear();
    // Product 5 is already in the shown set, so this call logs nothing and events holds the
    // favourite events alone.
    tile->Initialize(product, [&] { ++changes; }, ProductControl::DisplayStyle::Default);
    tile->OnFavoriteToggleChanged(true);
    tile->OnFavoriteToggleChanged(true);  // already a favourite: nothing
    tile->OnFavoriteToggleChanged(false);
    // On, on, off makes two changes: the middle call finds the product already a favourite and
    // neither calls back nor logs.
    EXPECT_EQ(changes, 2);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].eventName, "product_favorited");
    EXPECT_EQ(events[1].eventName, "product_unfavorited");
    EXPECT_FALSE(favorites->Contains("h5"));

    // The previous step removed h5 from the favourites, so switching it off is no change. The
    // toggle must hide all the same, or a row in the favourites list would keep a dead trash can.
    tile->Initialize(product, nullptr, ProductControl::DisplayStyle::PromoList);
    tile->OnFavoriteToggleChanged(false);  // not a favourite: no change, yet the trash goes
    EXPECT_FALSE(Shown(tile->promoListToggle->Object()));
    EXPECT_FALSE(tile->retailerLogoImage->Enabled()) << "no logo in the favourites list";
}

TEST_F(ProductControlTest, TapsFollowTheRetailerAndTextsCanBeSpreadOverFrames) {
    tile->Initialize(Make(8, "2", "1", 50), nullptr, ProductControl::DisplayStyle::Default);
    EXPECT_TRUE(tile->backgroundButton->Enabled());
    // The setting is read when a product is put on the tile, so it is changed before the next
    // Initialize.
    retailer->EnableExtendedDetailsWindow = false;
    tile->Initialize(Make(9, "2", "1", 50), nullptr, ProductControl::DisplayStyle::Default);
    EXPECT_FALSE(tile->backgroundButton->Enabled());

    // From here Initialize queues its texts and the tile applies one per frame. Products 8 and 9
    // had a sale of 50, so "-10%" can come only from product 10.
    tile->_applyTextChangesImmediately = false;
    tile->Initialize(Make(10, "3", "2.50", 10), nullptr, ProductControl::DisplayStyle::Default);
    int queued = tile->QueuedTextCount();
    EXPECT_GT(queued, 4);
    EXPECT_NE(TextOf(tile->salePercentageBigText), "-10%") << "queued, not set";
    // Two frames apply at most two texts, and more than four are queued, so the big badge's text
    // must still be waiting.
    driver->Step(2);
    EXPECT_NE(TextOf(tile->salePercentageBigText), "-10%") << "one text a frame";
    // Stepping by the full queue length is enough whatever the order, as two texts' worth of
    // frames have already passed.
    driver->Step(queued);
    EXPECT_EQ(TextOf(tile->productNameText), "<b>Kruh 10</b> 500 g");
    EXPECT_EQ(TextOf(tile->currentPriceEuroText), "2");
    EXPECT_EQ(TextOf(tile->salePercentageBigText), "-10%");
    EXPECT_EQ(tile->QueuedTextCount(), 0);
}

// The text functions are static and take the language as a flag, true for English, so no window or
// app is started. 2.00 euros at 7.5345 make 15.069, shown as 15.07kn; 12.49 make 94.105905, shown
// as 94.11kn.
TEST(ProductWindowPriceTests, PricesWithTheirKunaAmountsInBothLanguages) {
    using Orvalis::UI::Windows::ProductWindow;
    Product product;
    product.PromoPrice = Engine::Decimal::Parse("2.00");
    product.RegularPrice = Engine::Decimal::Parse("12.49");
    EXPECT_EQ(ProductWindow::CurrentPriceText(product, true),
              "Current price: <b><color=\"red\">2.00€</color></b><b><color=\"red\"> (15.07kn)</color></b>");
    EXPECT_EQ(ProductWindow::RegularPriceText(product, false), "Redovna cijena: 12,49€ (94,11kn)");
    EXPECT_EQ(ProductWindow::RegularPriceText(product, true), "Regular price: 12.49€ (94.11kn)");
    // Without a price the result is an empty string, not a label with nothing behind it.
    Product none;
    EXPECT_EQ(ProductWindow::CurrentPriceText(none, false), "");
    EXPECT_EQ(ProductWindow::RegularPriceText(none, true), "");
}

}  // namespace
