// A single offer as the windows show it: the offer text, the web button, the brand logo and
// the list window's rows, and the expiring-soon icon's frames.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/media/VideoPlayerControl.hpp"
#include "data/models/Offer.hpp"
#include "engine/image/Sprite.hpp"
#include "engine/image/Texture2D.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"
#include "framework/controls/ButtonControl.hpp"
#include "framework/controls/TextControl.hpp"
#include "modules/offers/controls/ExpiresSoonIcon.hpp"
#include "modules/offers/controls/OfferControl.hpp"
#include "modules/offers/screens/OffersWindowScreens.hpp"
#include "modules/offers/windows/ListOffersWindow.hpp"
#include "modules/offers/windows/OfferWindow.hpp"
#include "shell/settings/FontSizeManager.hpp"
#include "shell/settings/SettingsScreens.hpp"
#include "support/PlayerFixture.hpp"
#include "tests/shell/app/ShellFixture.hpp"

namespace {

using namespace ShellTesting;
using Orvalis::Database::Models::Offer;
using Orvalis::Database::Models::Retailer;
using Orvalis::UI::Windows::ListOffersWindow;
using Orvalis::UI::Windows::OfferWindow;

// Every offer has id 5 and the same name and description, so tests tell offers apart by headline
// or set the name themselves. A url of nullopt means no address, which differs from a blank one.
std::shared_ptr<Offer> MakeOffer(const std::string& header, std::optional<std::string> url, bool shoppingCenter = false) {
    auto offer = std::make_shared<Offer>();
    offer->Id = 5;
    offer->Name = "Zimska akcija";
    offer->DescriptionHeader = header;
    offer->Description = "Opis ponude.";
    offer->WebPageUrl = std::move(url);
    offer->IsShoppingCenter = shoppingCenter;
    // The promotion runs from three years ago to three years ahead, so the offer is current on
    // whatever day the tests run.
    offer->PromoStartDate = Engine::DateTime::Now().AddYears(-3);
    offer->PromoEndDate = Engine::DateTime::Now().AddYears(3);
    return offer;
}

// Adds one retailer shared by the tests. Its sprite is already present, so the group logo can be
// checked right after a window opens, without a server answer. The client id is left for the test
// that needs it.
class OfferWindowsTests : public ShellFixture {
protected:
    OfferWindowsTests() {
        Orvalis::Offers::RegisterOffersWindowScreens();
        StartApp();
        driver->Step();
        retailer = std::make_shared<Retailer>();
        retailer->Id = 3;
        retailer->Name = "Kvart";
        retailer->LogoImage = Engine::Sprite::Create(std::make_shared<Engine::Texture2D>(4, 4));
    }
    std::shared_ptr<Retailer> retailer;
};

// The same windows with the user's text size in the scene, as the app builds it.
class OfferTextSizeTests : public ShellFixture {
protected:
    // The hook that adds the settings parts is put in place before StartApp, because the text size
    // manager the test looks up must be in the scene from the start.
    OfferTextSizeTests() {
        addParts = [](Orvalis::MainSceneParts& parts) { Orvalis::Settings::AddToMainScene(parts); };
        Orvalis::Offers::RegisterOffersWindowScreens();
        StartApp();
        driver->Step();
    }
};

// The text components are fetched once, before the size changes, so the test shows that texts
// already on screen are resized in place and need no reopening.
TEST_F(OfferTextSizeTests, OfferTextsFollowTheTextSizeAndTheButtonsDoNot) {
    using Orvalis::User::FontSizeGroup;
    Orvalis::User::FontSizeManager* manager = Orvalis::User::FontSizeManager::Instance.Get();
    ASSERT_NE(manager, nullptr);
    auto retailer = std::make_shared<Retailer>();
    retailer->Name = "Kvart";
    auto offer = MakeOffer("-30%", "https://example.invalid/o");
    auto* window = windows->GetWindow<OfferWindow>();
    auto* list = windows->GetWindow<ListOffersWindow>();
    ASSERT_TRUE(window && list);
    window->Open(retailer, offer, true);
    list->Open(retailer, {offer}, true);
    driver->Step();
    Engine::Text* windowText = window->detailsText->TextComponent();
    Engine::Text* rowText = list->Controls().at(0)->detailsText->TextComponent();
    Engine::Text* button = window->gotoUrlButton->text.Get();
    ASSERT_TRUE(windowText && rowText && button);
    // The button is compared with its own size at the start and not with a number, so its design
    // size can change without breaking this test.
    const float buttonSize = button->FontSize();
    EXPECT_EQ(windowText->FontSize(), 63) << "the settings' default is Large";
    EXPECT_EQ(rowText->FontSize(), 63);

    struct Case {
        FontSizeGroup group;
        float size;
    } const cases[] = {{FontSizeGroup::Small, 50}, {FontSizeGroup::Medium, 55}, {FontSizeGroup::Large, 63}};
    // Each size is checked in the window and the row directly after the call, with no driver step
    // between, so the change has to be applied at once.
    for (const Case& c : cases) {
        manager->SetFontSizeGroup(c.group);
        EXPECT_EQ(windowText->FontSize(), c.size) << static_cast<int>(c.group);
        EXPECT_EQ(rowText->FontSize(), c.size) << static_cast<int>(c.group);
        EXPECT_EQ(button->FontSize(), buttonSize) << "buttons keep their size";
    }
    // A row built while Small is in use starts at that size.
    manager->SetFontSizeGroup(FontSizeGroup::Small);
    // Reopening the list replaces its rows, so rowText must not be used from here on. The second
    // row did not exist when the size was set, which shows that new rows read the current size.
    list->Open(retailer, {offer, offer}, true);
    driver->Step();
    ASSERT_EQ(list->Controls().size(), 2u);
    EXPECT_EQ(list->Controls().at(1)->detailsText->TextComponent()->FontSize(), 50);
}

// Checks the static text builder and the window's label against the same string, so the two cannot
// drift apart. The window is opened again for each case, which also shows that the button is
// switched both ways.
TEST_F(OfferWindowsTests, OfferTextHeadlineAndWebButton) {
    struct Case {
        const char* name;
        std::shared_ptr<Offer> offer;
        const char* text;
        bool webButton;
    };
    // The spaces around "-30%" are trimmed before the red markup is added. When nothing is left
    // after trimming, the whole headline line is dropped and the description follows the gap under
    // the name directly.
    const Case cases[] = {
        {"a headline and a web page", MakeOffer("  -30%  ", "https://example.invalid/o"),
         "<b>Zimska akcija</b>\n\n\n<b><color=#CC3024>-30%</color></b>\nOpis ponude.", true},
        {"a blank headline has no red line", MakeOffer("   ", std::nullopt), "<b>Zimska akcija</b>\n\n\nOpis ponude.",
         false},
        {"a blank address hides the button", MakeOffer("-5%", " "),
         "<b>Zimska akcija</b>\n\n\n<b><color=#CC3024>-5%</color></b>\nOpis ponude.", false},
    };
    auto* window = windows->GetWindow<OfferWindow>();
    ASSERT_NE(window, nullptr);
    for (const Case& c : cases) {
        c.offer->Init2(retailer);
        window->Open(retailer, c.offer, true);
        EXPECT_EQ(OfferWindow::OfferText(*c.offer), c.text) << c.name;
        EXPECT_EQ(window->detailsText->Text(), c.text) << c.name;
        EXPECT_EQ(window->gotoUrlButton->Object()->ActiveSelf(), c.webButton) << c.name;
        // The group logo comes from the retailer's ready sprite. The brand logo stays off because
        // these offers were made without the shopping centre flag.
        EXPECT_TRUE(window->groupLogoImage->Enabled()) << c.name;
        EXPECT_FALSE(window->brandLogoImage->Enabled()) << "no brand logo outside shopping centres: " << c.name;
    }
    // The window still shows the third offer, whose address is blank. The handler logs the event
    // for it all the same, with the headline "-5%" as the last part of the value.
    loggedEvents.clear();
    window->OnGotoUrlClicked();
    ASSERT_EQ(loggedEvents.size(), 1u);
    EXPECT_EQ(loggedEvents[0].eventName, "offer_window_goto_url");
    EXPECT_EQ(loggedEvents[0].value, "[Kvart] [Zimska akcija] [-5%]");
}

// The offer has a path but no sprite when the window opens, so the logo is enabled some steps
// later, once the download has arrived. The final check ties the displayed sprite to the one
// stored in the offer.
TEST_F(OfferWindowsTests, ShoppingCentreOffersShowTheirBrandLogo) {
    server.SetBytes("GET", "/brands/1.png", PngBytes(), "image/png");
    auto offer = MakeOffer("-10%", std::nullopt, true);
    offer->BrandImagePath = "/brands/1.png";
    auto* window = windows->GetWindow<OfferWindow>();
    window->Open(retailer, offer, true);
    ASSERT_TRUE(driver->RunUntil([&] { return window->brandLogoImage->Enabled(); }, 600));
    EXPECT_EQ(window->brandLogoImage->GetSprite(), offer->BrandImage);
}

TEST_F(OfferWindowsTests, ListWindowRebuildsOneRowPerOffer) {
    auto* window = windows->GetWindow<ListOffersWindow>();
    ASSERT_NE(window, nullptr);
    // The window is opened twice with no step between. Two rows followed by three would give five
    // if the first set were kept, and the null entry must still take up its place.
    window->Open(retailer, {MakeOffer("-1%", std::nullopt), MakeOffer("-2%", "https://example.invalid")}, true);
    window->Open(retailer, {MakeOffer("-3%", std::nullopt), MakeOffer("-4%", std::nullopt), nullptr}, true);
    driver->Step();
    auto rows = window->Controls();
    ASSERT_EQ(rows.size(), 3u) << "the previous rows are gone";
    // A row's text arrives some steps after Open, so it has to be awaited. The third row is not
    // waited for, since its text stays empty.
    ASSERT_TRUE(driver->RunUntil([&] { return !rows[1]->detailsText->Text().empty(); }, 200));
    EXPECT_NE(rows[0]->detailsText->Text().find("-3%"), std::string::npos);
    EXPECT_EQ(rows[2]->detailsText->Text(), "") << "a missing offer is an empty row";
    // The template that rows are made from must stay hidden, or it would appear as an extra blank
    // row.
    EXPECT_FALSE(window->controlTemplate->Object()->ActiveSelf());
}

// Size tags are removed in rows, in plain and percent form and along with their closing tags,
// while the bold and colour markup remains. The single window keeps the text untouched.
TEST_F(OfferWindowsTests, RowsStripSizeTagsAndTheWindowShowsTheTextAsItIs) {
    auto offer = MakeOffer("<size=60>-40%</size>", std::nullopt);
    offer->Description = "Sve <size=120%>jeftinije</size>!";
    auto* list = windows->GetWindow<ListOffersWindow>();
    list->Open(retailer, {offer}, true);
    OfferControl* row = list->Controls().at(0);
    // Read straight after Open with no step in between, so the text is still being prepared.
    EXPECT_EQ(row->detailsText->Text(), "") << "the row waits for the worker";
    ASSERT_TRUE(driver->RunUntil([&] { return !row->detailsText->Text().empty(); }, 200));
    EXPECT_EQ(row->detailsText->Text(), "<b>Zimska akcija</b>\n\n\n<b><color=#CC3024>-40%</color></b>\nSve jeftinije!");

    auto* window = windows->GetWindow<OfferWindow>();
    window->Open(retailer, offer, true);
    // The window does no background work on its text, so the full string can be compared right
    // after Open.
    EXPECT_EQ(window->detailsText->Text(), OfferWindow::OfferText(*offer)) << "unchanged, at once";
    EXPECT_NE(window->detailsText->Text().find("<size=120%>"), std::string::npos);
}

// A row can be given another offer while the text of the last one is still being prepared. The
// result must then be thrown away, or the row would show the wrong offer.
TEST_F(OfferWindowsTests, ARowShowsAStrippedTextOnlyWhileItShowsThatOffer) {
    auto first = MakeOffer("-1%", std::nullopt);
    first->Name = "Prva";
    auto second = MakeOffer("-2%", std::nullopt);
    second->Name = "Druga";
    auto* list = windows->GetWindow<ListOffersWindow>();
    list->Open(retailer, {first}, true);
    OfferControl* row = list->Controls().at(0);
    // The row goes from the first offer to the second and then to none without a step, so work for
    // two offers can be under way when the row is emptied.
    row->Initialize(retailer, second);
    row->Initialize(retailer, nullptr);
    // Waits for the background work to end, then steps three more times so that finished results
    // get the chance to be delivered. The outcome of the wait is not checked; the empty text below
    // is the test.
    driver->RunUntil([&] { return player->WorkInFlight() == 0; }, 200);
    driver->Step(3);
    EXPECT_EQ(row->detailsText->Text(), "") << "neither earlier offer's text arrives in the emptied row";

    // The same race with a real offer at the end. After the first text appears the remaining work
    // is run down as well, so a late "Prva" would overwrite "Druga" and be noticed.
    row->Initialize(retailer, first);
    row->Initialize(retailer, second);
    ASSERT_TRUE(driver->RunUntil([&] { return !row->detailsText->Text().empty(); }, 200));
    driver->RunUntil([&] { return player->WorkInFlight() == 0; }, 200);
    driver->Step(3);
    EXPECT_NE(row->detailsText->Text().find("Druga"), std::string::npos);
}

TEST_F(OfferWindowsTests, WebButtonsOnlyForAbsoluteHttpAddresses) {
    struct Case {
        std::optional<std::string> url;
        bool shown;
    } cases[] = {
        {"https://example.invalid/ponuda", true},
        {"HTTP://example.invalid", true},
        {"www.example.invalid", false},
        {"ftp://example.invalid/file", false},
        {"javascript:alert(1)", false},
        {"https://", false},
        {" ", false},
        {std::nullopt, false},
    };
    auto* list = windows->GetWindow<ListOffersWindow>();
    auto* window = windows->GetWindow<OfferWindow>();
    for (const auto& c : cases) {
        auto offer = MakeOffer("-5%", c.url);
        const std::string name = c.url.value_or("(none)");
        list->Open(retailer, {offer}, true);
        OfferControl* row = list->Controls().at(0);
        // Row and window are checked side by side for each address, since both have to apply the
        // same rule.
        EXPECT_EQ(row->gotoUrlButton->Object()->ActiveSelf(), c.shown) << name;
        window->Open(retailer, offer, true);
        EXPECT_EQ(window->gotoUrlButton->Object()->ActiveSelf(), c.shown) << name;

        // The handlers are called directly, even when their button is hidden. An accepted address
        // is opened twice, once by the row and once by the window; a refused one is not opened by
        // either.
        log.Clear();
        row->OnGotoUrlClicked();
        window->OnGotoUrlClicked();
        EXPECT_EQ(log.Count("OpenURL"), c.shown ? 2 : 0) << "the handlers open nothing else: " << name;
    }
}

TEST_F(OfferWindowsTests, MediaGoByImagePositionAndAReusedWindowDropsThePreviousOnes) {
    auto* window = windows->GetWindow<OfferWindow>();
    // The window keeps these two players for every offer, so both pointers stay good across the
    // calls to Open below, and anything left from one offer would be seen in the next.
    VideoPlayerControl* above = window->_aboveTextVideoPlayerControl.Get();
    VideoPlayerControl* below = window->_belowTextVideoPlayerControl.Get();
    ASSERT_TRUE(above && below);

    // This offer has both a picture and a video and asks for both positions. No picture has been
    // loaded, so the active players and the render texture must come from the video.
    auto both = MakeOffer("-10%", std::nullopt);
    both->ImagePath = "/offers/10.png";
    both->VideoPath = "/videos/demo.ts";
    both->ImagePosition = Orvalis::ImagePosition::TopAndBottom;
    window->Open(retailer, both, true);
    EXPECT_TRUE(above->Object()->ActiveSelf()) << "a video shows at once, without waiting for the picture";
    EXPECT_TRUE(below->Object()->ActiveSelf());
    EXPECT_NE(above->RenderTexture(), nullptr);

    // Moving to an offer with just a picture below must hide the upper player and release its
    // texture. The lower one was active for the video and has to go off again until the picture is
    // there.
    auto bottomOnly = MakeOffer("-20%", std::nullopt);
    bottomOnly->ImagePath = "/offers/20.png";
    bottomOnly->ImagePosition = Orvalis::ImagePosition::Bottom;
    window->Open(retailer, bottomOnly, true);
    EXPECT_FALSE(above->Object()->ActiveSelf()) << "the previous offer's video is gone";
    EXPECT_EQ(above->RenderTexture(), nullptr);
    EXPECT_FALSE(below->Object()->ActiveSelf()) << "the picture is still loading";

    // The test plays the part of the download: it stores the sprite in the offer first and then
    // raises the signal, so a handler that reads either one finds the picture.
    bottomOnly->Image = Engine::Sprite::Create(std::make_shared<Engine::Texture2D>(8, 4));
    bottomOnly->OnImageReady.Raise(bottomOnly->Image);
    EXPECT_TRUE(below->Object()->ActiveSelf());
    EXPECT_FALSE(above->Object()->ActiveSelf());
    EXPECT_EQ(below->_imageDisplay->GetSprite(), bottomOnly->Image);

    // A picture that arrives for an offer the window no longer shows changes nothing.
    auto plain = MakeOffer("-30%", std::nullopt);
    auto late = MakeOffer("-40%", std::nullopt);
    late->ImagePath = "/offers/40.png";
    // The window takes up the late offer and then the plain one, which has no media. Raising the
    // signal of the first afterwards must find no listener that still changes the players.
    window->Open(retailer, late, true);
    window->Open(retailer, plain, true);
    late->Image = Engine::Sprite::Create(std::make_shared<Engine::Texture2D>(8, 4));
    late->OnImageReady.Raise(late->Image);
    EXPECT_FALSE(above->Object()->ActiveSelf());
    EXPECT_FALSE(below->Object()->ActiveSelf());
}

// One click in the row opens the window, and then the web button is pressed in each. The three
// events share their value, client, names and offer id, and differ in the event name and the
// retailer id.
TEST_F(OfferWindowsTests, OfferEventsCarryTheTripleAndTheirIds) {
    retailer->ClientId = 77;
    auto offer = MakeOffer("-15%", "https://example.invalid/o");
    // The retailer itself has id 3, so the two sources can be told apart: the row's events carry
    // 30 and the window's event carries 3.
    offer->RetailerId = 30;  // the offer's own retailer id, which the row reports
    auto* list = windows->GetWindow<ListOffersWindow>();
    list->Open(retailer, {offer}, true);
    OfferControl* row = list->Controls().at(0);
    loggedEvents.clear();
    row->OnOpenWindowClicked();
    row->OnGotoUrlClicked();
    // This works because the row's click above has already opened the offer window with the same
    // offer and retailer.
    windows->GetWindow<OfferWindow>()->OnGotoUrlClicked();
    ASSERT_EQ(loggedEvents.size(), 3u);
    struct Expected {
        const char* event;
        int retailerId;
    } expected[] = {{"offer_window_open", 30}, {"offer_window_goto_url", 30}, {"offer_window_goto_url", 3}};
    // The index is printed for the retailer id, the one detail that varies between the events, so
    // that a failure shows which of them was wrong.
    for (std::size_t i = 0; i < 3; ++i) {
        const auto& e = loggedEvents[i];
        EXPECT_EQ(e.moduleName, "offers_module");
        EXPECT_EQ(e.eventName, expected[i].event);
        EXPECT_EQ(e.value, "[Kvart] [Zimska akcija] [-15%]");
        EXPECT_EQ(e.details.clientId, std::optional<int>(77));
        EXPECT_EQ(e.details.retailerId, std::optional<int>(expected[i].retailerId)) << i;
        EXPECT_EQ(e.details.retailerName, std::optional<std::string>("Kvart"));
        EXPECT_EQ(e.details.offerId, std::optional<int>(5));
        EXPECT_EQ(e.details.offerName, std::optional<std::string>("Zimska akcija"));
    }
    EXPECT_TRUE(windows->GetWindow<OfferWindow>()->IsOpen()) << "the row's button opened the offer window";
    EXPECT_EQ(windows->GetWindow<OfferWindow>()->GetOffer(), offer);

    // Without a retailer name nothing is logged, but the window still opens.
    retailer->Name.clear();
    // The row refers to the same Retailer object, so clearing the name takes effect without
    // opening the list again. The events from before are dropped so that an empty list proves the
    // click was silent.
    loggedEvents.clear();
    row->OnOpenWindowClicked();
    EXPECT_TRUE(loggedEvents.empty());
}

// Runs the icon alone, without the app and its windows. Both sets have four sprites, and each
// sprite is a separate object, so comparing pointers tells exactly which frame of which set is
// shown.
class ExpiresSoonIconTests : public Testing::PlayerFixture {
protected:
    ExpiresSoonIconTests() {
        Engine::BuildScope scope;
        auto* object = MakeObject("Icon");
        icon = object->AddComponent<ExpiresSoonIcon>();
        icon->favoriteGO = MakeObject("Heart", object);
        icon->expiresSoonGO = MakeObject("Mark", object);
        icon->expiresSoonImage = MakeObject("Image", object)->AddComponent<Engine::Image>();
        for (int i = 0; i < 4; ++i) {
            icon->negativeSprites.push_back(Engine::Sprite::Create(std::make_shared<Engine::Texture2D>(2, 2)));
            icon->positiveSprites.push_back(Engine::Sprite::Create(std::make_shared<Engine::Texture2D>(2, 2)));
        }
    }
    ExpiresSoonIcon* icon = nullptr;
};

// With steps of 1/64 and eight sprites a second, a sprite stays for 8 steps and a set of four for
// about 32, which fits in the limit of 40. The favourite changes at step 20, during the third
// sprite, so the first three come from the negative set and the fourth from the positive one.
TEST_F(ExpiresSoonIconTests, FourFramesAtEightASecondThenBackToTheHeart) {
    driver->Step();
    driver->SetFrameLength(1.0 / 64);
    icon->Init(true, false);
    EXPECT_TRUE(icon->IsPlaying());
    std::vector<std::shared_ptr<Engine::Sprite>> shown;
    for (int frame = 0; frame < 40 && icon->IsPlaying(); ++frame) {
        driver->Step();
        auto sprite = icon->expiresSoonImage->GetSprite();
        // A sprite is recorded just when it differs from the last one, which turns some 32 steps
        // into a list of four.
        if (sprite && (shown.empty() || shown.back() != sprite)) shown.push_back(sprite);
        if (frame == 20) icon->SetFavorite(true);
    }
    EXPECT_FALSE(icon->IsPlaying());
    ASSERT_EQ(shown.size(), 4u);
    EXPECT_EQ(shown[0], icon->negativeSprites[0]);
    EXPECT_EQ(shown[3], icon->positiveSprites[3]) << "a favourite change takes the other set at the next frame";
    // When the run ends, the heart takes the place of the expiring mark. Starting again with
    // nothing expiring then hides the image object as well.
    EXPECT_TRUE(icon->favoriteGO->ActiveSelf());
    EXPECT_FALSE(icon->expiresSoonGO->ActiveSelf());

    icon->Init(false, false);
    EXPECT_FALSE(icon->expiresSoonImage->Object()->ActiveSelf());
}

// Init on an inactive object must remember the request and not start it. Activating the object
// begins the run without a second Init, and deactivating it stops the run.
TEST_F(ExpiresSoonIconTests, AnIconOnAnInactiveScreenStartsWhenItBecomesActive) {
    driver->Step();
    icon->Object()->SetActive(false);
    icon->Init(true, true);
    EXPECT_FALSE(icon->IsPlaying());
    icon->Object()->SetActive(true);
    EXPECT_TRUE(icon->IsPlaying());
    icon->Object()->SetActive(false);
    EXPECT_FALSE(icon->IsPlaying());
}

// The index carries over when the sets are swapped, so it can point past the end of the shorter
// set. The run has to end there, without reading outside the set or starting over.
TEST_F(ExpiresSoonIconTests, SetsSwappedMidRunAndShortOrEmptySetsEndTheRun) {
    driver->Step();
    driver->SetFrameLength(1.0 / 64);
    icon->positiveSprites.resize(2);
    icon->Init(true, false);
    std::vector<std::shared_ptr<Engine::Sprite>> shown;
    // Notes changes of sprite and not steps, so the size of the list is the number of different
    // frames seen in a row.
    auto record = [&] {
        auto sprite = icon->expiresSoonImage->GetSprite();
        if (sprite && (shown.empty() || shown.back() != sprite)) shown.push_back(sprite);
    };
    // Three frames of the set of four, then the favourite's set of two: index 3 is beyond it.
    for (int frame = 0; frame < 24 && shown.size() < 3; ++frame) {
        driver->Step();
        record();
    }
    // The third sprite has index 2, already outside the favourite's set of two, so the swap below
    // leaves no valid frame to show.
    ASSERT_EQ(shown.size(), 3u);
    icon->SetFavorite(true);
    for (int frame = 0; frame < 40 && icon->IsPlaying(); ++frame) {
        driver->Step();
        record();
    }
    EXPECT_FALSE(icon->IsPlaying()) << "the shorter set ends the run";
    EXPECT_EQ(shown.size(), 3u) << "no sprite outside the set in use";
    EXPECT_TRUE(icon->favoriteGO->ActiveSelf());

    // An empty set shows nothing and ends at once, looping or not.
    icon->negativeSprites.clear();
    // The last sprite of the earlier run is removed first, otherwise the null check at the end
    // could not tell an old picture from a new one.
    icon->expiresSoonImage->SetSprite(nullptr);
    icon->Init(true, false);
    // The limit of 16 steps is the time of two sprites at this frame length, enough for a run with
    // no frames to notice that it is over.
    for (int frame = 0; frame < 16 && icon->IsPlaying(); ++frame) driver->Step();
    EXPECT_FALSE(icon->IsPlaying());
    EXPECT_EQ(icon->expiresSoonImage->GetSprite(), nullptr);

    // Looping sends the index back to the start, and an empty set has no sprite there either.
    // Sixteen steps without a failure and with no sprite set are what is checked; whether the icon
    // counts as playing is left open.
    icon->loop = true;
    icon->Init(true, false);
    driver->Step(16);
    EXPECT_EQ(icon->expiresSoonImage->GetSprite(), nullptr) << "a looping icon with nothing to show keeps showing nothing";
}

}  // namespace
