// The regular and the sponsored product windows as the app builds them: prices with their kuna
// amounts in both languages, relabelling, the sale badges, the brand of a sponsored product,
// which addresses get the web button, and the favourite toggle as a heart and as a trash can.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/analytics/AnalyticsEvent.hpp"
#include "data/models/Product.hpp"
#include "data/models/Retailer.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/device/ExternalOpener.hpp"
#include "engine/image/Sprite.hpp"
#include "engine/image/Texture2D.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/widgets/Button.hpp"
#include "framework/controls/ButtonControl.hpp"
#include "framework/controls/ToggleControl.hpp"
#include "modules/promotions/favorites/FavoritesManager.hpp"
#include "modules/promotions/screens/PromotionsScreens.hpp"
#include "modules/promotions/windows/ProductWindow.hpp"
#include "modules/promotions/windows/SponsoredProductWindow.hpp"
#include "shell/localization/LocalizationController.hpp"
#include "tests/modules/promotions/PromotionsFixture.hpp"

namespace {

using namespace PromotionsTesting;
using Orvalis::ApplicationManagement::LocalizationController;
using Orvalis::ApplicationManagement::Locale;
using Orvalis::Database::Models::Product;
using Orvalis::Database::Models::Retailer;
using Orvalis::EventLogging::AnalyticsEvent;
using Orvalis::EventLogging::AnalyticsEventRecord;
using Orvalis::UI::Windows::ProductWindow;
using Orvalis::UI::Windows::ProductWindowBase;
using Orvalis::UI::Windows::SponsoredProductWindow;
using Style = ProductWindowBase::DisplayStyle;

std::string TextOf(const Engine::Ref<Engine::Text>& text) { return text ? text->GetText() : "<none>"; }

// Runs the real windows inside a started app. A test builds a product with Make, shows it through
// OpenIn and reads the window's texts and objects. The same two window instances serve a whole
// test, so each opening also has to overwrite what the last one left. Log records, opened
// addresses and change callbacks collect in the fixture's own fields.
class ProductWindowsTest : public PromotionsFixture {
protected:
    // The order matters: pictures, screens and favourites are registered before the app starts,
    // and the windows can be fetched only afterwards. Waiting for the shell keeps its restored
    // locale from landing on top of one a test sets. The log is subscribed last, so records from
    // the start don't enter events.
    ProductWindowsTest() {
        Orvalis::Database::Models::NoImage::Register();
        Orvalis::Promotions::RegisterPromotionsScreens();
        favorites = MakeObject("Favorites")->AddComponent<Orvalis::User::FavoritesManager>();
        favorites->Initialize();
        StartApp();
        EXPECT_TRUE(WaitForMessageRequests(1));  // the shell is up, its locale restored
        retailer->Id = 3;
        retailer->Name = "Bazar";
        retailer->ClientId = 303;
        retailer->LogoImage = Engine::Sprite::Create(std::make_shared<Engine::Texture2D>(4, 4));
        logged = AnalyticsEvent::OnLogged().Subscribe([this](const AnalyticsEventRecord& r) { events.push_back(r); });
        Engine::ExternalOpener::SetDisplay(true);
        // Stands in for the system's opener: it keeps the last argument, the address, and reports
        // success, so no browser starts.
        Engine::ExternalOpener::SetLauncher([this](const std::vector<std::string>& argv) {
            opened.push_back(argv.back());
            return true;
        });
        window = windows->GetWindow<ProductWindow>();
        sponsored = windows->GetWindow<SponsoredProductWindow>();
    }
    // The log handler and the launcher both capture this and are held outside the fixture. Left in
    // place, they would write into a destroyed object during the next test.
    ~ProductWindowsTest() override {
        AnalyticsEvent::OnLogged().Unsubscribe(logged);
        Engine::ExternalOpener::SetLauncher(nullptr);
        Engine::ExternalOpener::SetDisplay(std::nullopt);
    }
    // The products share id 41 and handle "h-41", so a window that skipped its update for an
    // unchanged id would fail these tests. There is no description, brand or web address unless a
    // test sets one.
    std::shared_ptr<Product> Make(std::optional<const char*> regular, std::optional<const char*> promo,
                                  std::optional<int> sale = std::nullopt) {
        auto product = std::make_shared<Product>();
        product->Id = 41;
        product->Handle = "h-41";
        product->Name = "Kruh";
        product->RetailerId = 3;
        product->Retailer = retailer.get();
        if (regular) product->RegularPrice = Engine::Decimal::Parse(*regular);
        if (promo) product->PromoPrice = Engine::Decimal::Parse(*promo);
        product->SalePercentage = sale;
        return product;
    }
    // The method hides the type of the same name inside the class, hence the fully qualified
    // parameter. Locale::EN still works in the tests, because a name before :: is looked up only
    // among types and namespaces.
    void Locale(Orvalis::ApplicationManagement::Locale locale) { LocalizationController::Instance->SetLocale(locale); }
    // Passes a callback that counts favourite changes, then runs two frames so that the window has
    // settled before its parts are read. A null product is allowed and empties the window.
    void OpenIn(ProductWindowBase* w, std::shared_ptr<Product> product, Style style = Style::Default) {
        w->Open(std::move(product), [this] { ++callbacks; }, style);
        driver->Step(2);
    }
    static bool Shown(Engine::SceneObject* object) { return object && object->ActiveSelf(); }
    // References to a scene object take this overload, as a non-template wins over the template
    // below. The template would ask the scene object for an Object() of its own.
    static bool Shown(const Engine::Ref<Engine::SceneObject>& object) { return Shown(object.Get()); }
    template <class C>
    static bool Shown(const Engine::Ref<C>& control) {
        // The reference is tested before Object() is called, so a missing control counts as
        // hidden.
        return control && Shown(control->Object());
    }

    std::shared_ptr<Retailer> retailer = std::make_shared<Retailer>();
    Orvalis::User::FavoritesManager* favorites = nullptr;
    ProductWindow* window = nullptr;
    SponsoredProductWindow* sponsored = nullptr;
    std::vector<AnalyticsEventRecord> events;
    std::vector<std::string> opened;
    Engine::Connection logged = 0;
    // Runs on over all openings in a test and is never reset, so the expected counts are totals.
    int callbacks = 0;
};

TEST_F(ProductWindowsTest, PricesCarryTheirExactKunaAmountsInTheAppLanguage) {
    ASSERT_NE(window, nullptr);
    struct Case {
        // Spelled out in full because the fixture's Locale method hides the short name here.
        Orvalis::ApplicationManagement::Locale locale;
        const char* euros;
        const char* current;
        const char* regular;
    };
    // The kuna amount is the euro amount times 7.5345, rounded to two places. 10.00 gives exactly
    // 75.345 and goes up to 75,35; 0.01 gives 0.075345, so 0,08; 131072.01 gives 987562.059345, so
    // 987562,06.
    const Case cases[] = {
        {Locale::EN, "2.00", "Current price: <b><color=\"red\">2.00€</color></b><b><color=\"red\"> (15.07kn)</color></b>",
         "Regular price: 2.00€ (15.07kn)"},
        {Locale::HR, "12.49", "Trenutna cijena: <b><color=\"red\">12,49€</color></b><b><color=\"red\"> (94,11kn)</color></b>",
         "Redovna cijena: 12,49€ (94,11kn)"},
        // 75.345 and 0.075345: midpoints and below go the usual way, never by binary rounding.
        {Locale::HR, "10.00", "Trenutna cijena: <b><color=\"red\">10,00€</color></b><b><color=\"red\"> (75,35kn)</color></b>",
         "Redovna cijena: 10,00€ (75,35kn)"},
        {Locale::HR, "0.01", "Trenutna cijena: <b><color=\"red\">0,01€</color></b><b><color=\"red\"> (0,08kn)</color></b>",
         "Redovna cijena: 0,01€ (0,08kn)"},
        {Locale::HR, "131072.01",
         "Trenutna cijena: <b><color=\"red\">131072,01€</color></b><b><color=\"red\"> (987562,06kn)</color></b>",
         "Redovna cijena: 131072,01€ (987562,06kn)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.euros);
        Locale(c.locale);
        // One amount serves as both prices, so a single row checks the marked-up current text and
        // the plain regular one.
        OpenIn(window, Make(c.euros, c.euros));
        EXPECT_EQ(TextOf(window->currentPriceText), c.current);
        EXPECT_EQ(TextOf(window->regularPriceText), c.regular);
    }
    // The window still holds the last row's prices, so both texts must be emptied along with their
    // labels.
    OpenIn(window, Make(std::nullopt, std::nullopt));
    EXPECT_EQ(TextOf(window->currentPriceText), "");
    EXPECT_EQ(TextOf(window->regularPriceText), "");
}

TEST_F(ProductWindowsTest, ALocaleSwitchRelabelsTheRegularWindowOnly) {
    Locale(Locale::HR);
    OpenIn(window, Make("12.49", "9.99"));
    auto product = Make("12.49", "9.99");
    product->Brand = "Domaće";
    OpenIn(sponsored, product);
    EXPECT_EQ(TextOf(sponsored->currentPriceText), "9,99 €");
    EXPECT_EQ(TextOf(sponsored->regularPriceText), "12,49 €");
    // Neither window is opened again and no frame is run, so the open texts must be rewritten by
    // the locale change itself.
    Locale(Locale::EN);
    EXPECT_EQ(TextOf(window->regularPriceText), "Regular price: 12.49€ (94.11kn)");
    EXPECT_EQ(TextOf(window->currentPriceText),
              "Current price: <b><color=\"red\">9.99€</color></b><b><color=\"red\"> (75.27kn)</color></b>");
    // The sponsored price has no label to translate and no kuna amount, but its decimal comma has
    // become a point.
    EXPECT_EQ(TextOf(sponsored->regularPriceText), "12.49 €") << "unlabelled, in the product's own notation";
    EXPECT_EQ(TextOf(sponsored->productNameText), "Kruh") << "no markup";
}

// The small badge goes with prices and the big one with a sale that has none: 33 with two prices
// is small, 20 without prices is big, and 0 shows neither.
TEST_F(ProductWindowsTest, NameDescriptionBadgesAndABrandThatGoesWithItsProduct) {
    auto described = Make("3.00", "2.00", 33);
    described->Description = "Domaći, 500 g";
    OpenIn(window, described);
    EXPECT_EQ(TextOf(window->productNameText), "<b>Kruh</b>\n\nDomaći, 500 g");
    EXPECT_TRUE(Shown(window->salePercentageObject));
    EXPECT_FALSE(Shown(window->salePercentageBigObject));
    EXPECT_EQ(TextOf(window->salePercentageText), "-33%");
    auto blank = Make(std::nullopt, std::nullopt, 20);
    // Spaces alone count as no description. Otherwise the name would be followed by an empty
    // paragraph.
    blank->Description = "  ";
    OpenIn(window, blank);
    EXPECT_EQ(TextOf(window->productNameText), "<b>Kruh</b>");
    EXPECT_FALSE(Shown(window->salePercentageObject));
    EXPECT_TRUE(Shown(window->salePercentageBigObject)) << "a sale without prices";
    EXPECT_EQ(TextOf(window->salePercentageBigText), "-20%");
    OpenIn(window, Make("3.00", std::nullopt, 0));
    EXPECT_FALSE(Shown(window->salePercentageObject)) << "0 is no sale";
    EXPECT_FALSE(Shown(window->salePercentageBigObject));

    auto branded = Make("3.00", "2.00");
    branded->Brand = "Pekara";
    branded->Description = "Svjež";
    OpenIn(sponsored, branded);
    EXPECT_EQ(TextOf(sponsored->productBrandNameText), "Pekara");
    EXPECT_EQ(TextOf(sponsored->productDescriptionText), "Svjež");
    // Opens over the branded product without brand, description or regular price, so those three
    // texts must be emptied.
    OpenIn(sponsored, Make(std::nullopt, "2.00"));
    EXPECT_EQ(TextOf(sponsored->productBrandNameText), "");
    EXPECT_EQ(TextOf(sponsored->productDescriptionText), "");
    EXPECT_EQ(TextOf(sponsored->regularPriceText), "");
}

TEST_F(ProductWindowsTest, OnlyAWebAddressGetsTheButtonAndATapLogsAndOpensIt) {
    struct Case {
        std::optional<const char*> url;
        bool button;
    };
    const Case cases[] = {{std::nullopt, false},           {"   ", false},
                          {"https://bazar.example/kruh", true}, {"HTTP://bazar.example", true},
                          {"mailto:info@bazar.example", false}, {"javascript:alert(1)", false},
                          {"/proizvodi/kruh", false},           {"https://", false}};
    // The casts give the list one element type. The address rule belongs to the common base, and
    // both windows must keep it.
    for (ProductWindowBase* w : {static_cast<ProductWindowBase*>(window), static_cast<ProductWindowBase*>(sponsored)})
        for (const Case& c : cases) {
            SCOPED_TRACE(c.url.value_or("none"));
            auto product = Make("3.00", "2.00");
            if (c.url) product->WebPageUrl = std::string(*c.url);
            OpenIn(w, product);
            EXPECT_EQ(Shown(w->gotoProductUrlButton), c.button);
            // The handler is called even when the button is hidden, so it must check the address
            // itself and open nothing for a rejected one.
            w->OnGotoProductUrl();
            EXPECT_EQ(opened.empty(), !c.button);
            opened.clear();
        }
    auto product = Make("3.00", "2.00");
    product->WebPageUrl = "https://bazar.example/kruh";
    OpenIn(window, product);
    // The calls in the loop above logged events too; they are dropped so that the single press can
    // be counted.
    events.clear();
    // Presses the real button instead of calling the handler, which also proves that the two are
    // connected.
    window->gotoProductUrlButton->button->Press();
    EXPECT_EQ(opened, std::vector<std::string>{"https://bazar.example/kruh"});
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].eventName, "product_window_goto_url");
    EXPECT_EQ(events[0].value, "[Bazar] [Kruh]");
    EXPECT_EQ(events[0].details.clientId, 303);
    EXPECT_EQ(events[0].details.retailerId, 3);
    EXPECT_EQ(events[0].details.productId, 41);

    // A product whose retailer the module does not know: no logo, an empty retailer name.
    auto orphan = Make("3.00", "2.00");
    // Only the pointer is cleared. The address still opens and the tap is still logged, with an
    // empty retailer name and no client id.
    orphan->Retailer = nullptr;
    orphan->WebPageUrl = "https://bazar.example/kruh";
    OpenIn(window, orphan);
    EXPECT_FALSE(window->retailerImage->Enabled());
    events.clear();
    window->OnGotoProductUrl();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].value, "[] [Kruh]");
    EXPECT_FALSE(events[0].details.clientId.has_value());
}

TEST_F(ProductWindowsTest, TheFavouriteToggleIsAHeartOrATrashCanThatClosesTheWindow) {
    auto* toggle = window->promoListToggle.Get();
    ASSERT_NE(toggle, nullptr);
    // Kept before the favourites style replaces it, to compare with once the window is opened in
    // the default style again.
    std::shared_ptr<Engine::Sprite> heart = toggle->Sprite();
    // The picture behind the heart sits on the parent of the toggle's own image. The trash can is
    // drawn without it.
    Engine::Image* behind = toggle->Image()->Object()->Parent()->GetComponent<Engine::Image>();
    ASSERT_NE(behind, nullptr);

    auto product = Make("3.00", "2.00");
    OpenIn(window, product);
    EXPECT_TRUE(Shown(window->promoListToggle));
    EXPECT_FALSE(toggle->IsOn());
    toggle->SetIsOn(true);
    EXPECT_TRUE(favorites->Contains("h-41"));
    EXPECT_EQ(callbacks, 1);
    // Changes made directly at the manager don't reach the window's callback. These four lines end
    // with the product not a favourite and the toggle silently off, which is where the next
    // changes start.
    favorites->RemoveFromFavorite("h-41");
    favorites->AddToFavorite("h-41");
    toggle->SetIsOnWithoutNotify(false);
    favorites->RemoveFromFavorite("h-41");
    toggle->SetIsOn(true);
    toggle->SetIsOn(false);
    toggle->SetIsOn(false);
    // One change from before, then on and off make three. The second off finds nothing to remove
    // and isn't reported.
    EXPECT_EQ(callbacks, 3) << "only changes are reported";
    EXPECT_TRUE(window->IsOpen()) << "the heart keeps the window open";
    EXPECT_EQ(events.size(), 0u) << "the window logs no favourite change";

    // The favourites list holds only favourites, so the product is added first and the toggle
    // opens switched on.
    favorites->AddToFavorite("h-41");
    OpenIn(window, product, Style::PromoList);
    EXPECT_EQ(toggle->Sprite(), window->trashSprite);
    EXPECT_FALSE(behind->Enabled());
    EXPECT_TRUE(toggle->IsOn());
    // One switch sets off the whole chain: the favourite is removed, the callback runs, the toggle
    // hides and the window closes.
    toggle->SetIsOn(false);
    EXPECT_FALSE(favorites->Contains("h-41"));
    EXPECT_EQ(callbacks, 4);
    EXPECT_FALSE(Shown(window->promoListToggle));
    EXPECT_FALSE(window->IsOpen()) << "the trash can closes the window";
    // Lets the closing window run for some frames before it is opened again.
    driver->Step(40);

    // The next opening from a promotions list shows the heart again.
    OpenIn(window, product, Style::Default);
    EXPECT_EQ(toggle->Sprite(), heart);
    // The window instance is the same, so the default style must undo what the trash can changed:
    // the sprite, the image behind it and the hidden toggle.
    EXPECT_TRUE(behind->Enabled());
    EXPECT_TRUE(Shown(window->promoListToggle));

    // No product: everything cleared and hidden.
    OpenIn(window, nullptr);
    EXPECT_FALSE(Shown(window->promoListToggle));
    EXPECT_FALSE(Shown(window->gotoProductUrlButton));
    EXPECT_EQ(TextOf(window->productNameText), "");
    EXPECT_EQ(TextOf(window->currentPriceText), "");
    // With no product there is no handle to add, so the toggle does nothing and the total stays at
    // 4.
    toggle->SetIsOn(true);
    EXPECT_EQ(callbacks, 4);
}

}  // namespace
