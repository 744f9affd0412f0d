/*
 * Drives two promotion windows inside the running app: each test opens a window on a promotion
 * built in memory and reads back which of its roots are active and what they hold. The fixture
 * starts the app with the banner screens, replaces the external opener with one that records
 * addresses, and fetches the banner window. Tests reopen that same window without closing it, so
 * state left by the previous promotion would show up as a failure. The last test opens the older
 * window on the same promotion to pin where the two differ.
 */
#include <gtest/gtest.h>

#include "data/media/GifPlayer.hpp"
#include "data/media/TextAndImageViewerControl.hpp"
#include "data/media/VideoPlayerControl.hpp"
#include "engine/device/ExternalOpener.hpp"
#include "framework/controls/ButtonControl.hpp"
#include "framework/controls/TextControl.hpp"
#include "framework/windows/WindowHeader.hpp"
#include "modules/promotions/BannerFixture.hpp"
#include "modules/promotions/windows/PromotionBannerWindow.hpp"
#include "modules/promotions/windows/SpecialPromotionWindow.hpp"

using Orvalis::ImagePosition;
using Orvalis::UI::Windows::PromotionBannerWindow;
using Orvalis::UI::Windows::SpecialPromotionWindow;

namespace {

// Holds the banner window and the addresses passed to the launcher. Both are filled through SetUp,
// so a test can open promotions at once.
class BannerWindowTest : public Testing::BannerFixture {
protected:
    // The app has to be started first, since the window manager that GetWindow asks belongs to it.
    // The display is forced on and the launcher replaced before a test can press a link.
    void SetUp() override {
        StartBanners();
        Engine::ExternalOpener::SetDisplay(true);
        // The address is taken to be the last argument of the command. Returning true reports a
        // successful launch, so no browser is started.
        Engine::ExternalOpener::SetLauncher([this](const std::vector<std::string>& argv) {
            opened.push_back(argv.back());
            return true;
        });
        window = windows->GetWindow<PromotionBannerWindow>();
        ASSERT_TRUE(window);
    }
    // The opener's settings are static and outlive the test. The launcher also captures this
    // fixture, so it must be removed before the fixture is destroyed.
    void TearDown() override {
        Engine::ExternalOpener::SetLauncher(nullptr);
        Engine::ExternalOpener::SetDisplay(std::nullopt);
    }
    // A missing root counts as not shown. ActiveSelf looks at the object's own flag, so the answer
    // does not depend on whether its parents are active.
    static bool Shown(const Engine::Ref<Engine::SceneObject>& root) { return root && root->ActiveSelf(); }
    std::string Title() const { return window->Header()->TitleText(); }

    PromotionBannerWindow* window = nullptr;
    std::vector<std::string> opened;
};

}  // namespace

// The header falls back from name to title, while the title text in the body depends on the title
// alone. With "Ljeto" and "Ljetna akcija" the header reads "Ljeto" and the body still shows
// "Ljetna akcija".
TEST_F(BannerWindowTest, TitleIsTheNameElseTheTitle) {
    struct Case {
        const char* name;
        const char* title;
        const char* header;
    };
    const Case cases[] = {{"Ljeto", "Ljetna akcija", "Ljeto"}, {"", "Ljetna akcija", "Ljetna akcija"}, {"", "", ""}};
    for (const auto& c : cases) {
        auto p = Promotion(1, c.name);
        p->Title = c.title;
        window->Open(p, true);
        EXPECT_EQ(Title(), c.header);
        // The root is hidden when the title is empty, so the text is compared only when there is
        // one.
        EXPECT_EQ(Shown(window->_promotionNameTextRoot), std::string(c.title) != "");
        if (std::string(c.title) != "") {
            EXPECT_EQ(window->_promotionNameText->Text(), c.title);
        }
    }
}

TEST_F(BannerWindowTest, TheBannerShowsOnlyWhenAskedForAndNotDisplayOnly) {
    struct Case {
        bool show;
        int images;
        bool displayOnly;
        bool banner;
    };
    // The first row is the one combination that shows the banner; each later row changes one of
    // its three conditions. The picture is already present in all four, so the flags and the count
    // alone decide.
    const Case cases[] = {{true, 1, false, true}, {true, 1, true, false}, {false, 1, false, false}, {true, 0, false, false}};
    for (const auto& c : cases) {
        auto p = Promotion(1, "A");
        p->ShowBannerImage = c.show;
        p->ImagesCount = c.images;
        p->PromoImageDisplayOnly = c.displayOnly;
        window->Open(p, true);
        EXPECT_EQ(Shown(window->_bannerVideoPlayerRoot), c.banner);
        // The player must also stay uninitialized when hidden, which matters because the previous
        // case may have set it up.
        EXPECT_EQ(window->_bannerVideoPlayer->Initialized(), c.banner);
    }
}

TEST_F(BannerWindowTest, ThePromotionImageGoesWhereItsPositionSays) {
    struct Case {
        ImagePosition position;
        bool above, below;
    };
    // The last row casts the number 2 instead of using a named position, and expects neither place
    // to show the image.
    const Case cases[] = {{ImagePosition::Top, true, false},
                          {ImagePosition::Bottom, false, true},
                          {ImagePosition::TopAndBottom, true, true},
                          {static_cast<ImagePosition>(2), false, false}};
    for (const auto& c : cases) {
        auto p = Promotion(1, "A");
        p->PromoImagesCount = 1;
        p->PromoImage = Picture();
        p->PromoImagePosition = c.position;
        window->Open(p, true);
        EXPECT_EQ(Shown(window->_aboveDescriptionPromotionImageVideoPlayerRoot), c.above);
        EXPECT_EQ(Shown(window->_belowDescriptionPromotionImageVideoPlayerRoot), c.below);
        if (c.above) {
            // Sprites are compared by pointer, so the display must hold the promotion's own
            // picture and not merely an equal one.
            EXPECT_EQ(window->_aboveDescriptionPromotionImageVideoPlayer->_imageDisplay->GetSprite(), p->PromoImage);
        }
        if (c.below) {
            EXPECT_EQ(window->_belowDescriptionPromotionImageVideoPlayer->_imageDisplay->GetSprite(), p->PromoImage);
        }
    }
}

TEST_F(BannerWindowTest, LinkButtonsOnlyForAbsoluteWebAddresses) {
    struct Case {
        const char* url;
        bool display;
        bool button;
    };
    const Case cases[] = {
        {"https://shop.example/a", true, true},  {"http://shop.example/a", true, true},
        {"HTTPS://shop.example", true, true},    {"https://shop.example/a", false, false},
        {"/relative/page", true, false},         {"mailto:info@shop.example", true, false},
        {"tel:+38511111", true, false},          {"   ", true, false},
        {"https://", true, false},               {"javascript:alert(1)", true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        auto p = Promotion(1, "A");
        p->WebPageUrl = c.url;
        p->DisplayWebPageUrl = c.display;
        p->BuyPageUrl = c.url;
        p->DisplayBuyPageUrl = c.display;
        window->Open(p, true);
        // Both buttons receive the same address and flag in each case, so they must follow the
        // same rule.
        EXPECT_EQ(Shown(window->_openUrlButtonRoot), c.button);
        EXPECT_EQ(Shown(window->_buyUrlButtonRoot), c.button);
    }
}

TEST_F(BannerWindowTest, ALinkLogsUnderTheModuleTagAndOpensThePage) {
    auto p = Promotion(7, "Ljeto");
    p->BuyPageUrl = "https://shop.example/buy";
    p->DisplayBuyPageUrl = true;
    p->WebPageUrl = "https://shop.example/web";
    p->DisplayWebPageUrl = true;
    window->Open(p, true);
    // Events logged while opening are dropped, which leaves two for the two presses below.
    loggedEvents.clear();
    window->_buyUrlButton->OnClick().Invoke();
    window->_openUrlButton->OnClick().Invoke();
    EXPECT_EQ(opened, (std::vector<std::string>{"https://shop.example/buy", "https://shop.example/web"}));
    ASSERT_EQ(loggedEvents.size(), 2u);
    for (const auto& e : loggedEvents) {
        EXPECT_EQ(e.moduleName, "root") << "no module is open";
        EXPECT_EQ(e.eventName, "banner_window_goto_url");
        EXPECT_EQ(e.value, "[Ljeto]");
        // The fixture's Promotion sets ClientId to 100 plus the id, so id 7 gives 107.
        EXPECT_EQ(e.details.clientId, 107);
        EXPECT_EQ(e.details.specialPromotionId, 7);
    }
    // Counts are compared with this one and not with fixed numbers, as the button may carry
    // listeners besides the link's. Reopening must replace the link handler, or one press would
    // open the page twice. A promotion without a link must remove it, leaving one fewer.
    std::size_t withLink = window->_buyUrlButton->OnClick().ListenerCount();
    window->Open(p, true);
    EXPECT_EQ(window->_buyUrlButton->OnClick().ListenerCount(), withLink) << "one handler per Open";
    window->Open(Promotion(8, "Bez linka"), true);
    EXPECT_EQ(window->_buyUrlButton->OnClick().ListenerCount(), withLink - 1);
}

// The window listens for a picture that is not there yet. Opening another promotion has to end
// that subscription, or the first promotion's banner would appear in the second one's window.
TEST_F(BannerWindowTest, EachOpenStartsEmptyAndALateBannerOfAnEarlierPromotionIsIgnored) {
    auto first = Promotion(1, "A");
    first->BannerImage = nullptr;  // its banner is still on its way
    first->ImagesCount = 1;
    first->Description = "Opis A";
    first->WebPageUrl = "https://a.example";
    first->DisplayWebPageUrl = true;
    window->Open(first, true);
    EXPECT_FALSE(Shown(window->_bannerVideoPlayerRoot));
    EXPECT_TRUE(Shown(window->_descriptionTextRoot));

    auto second = Promotion(2, "B");
    second->ImagesCount = 0;
    window->Open(second, true);
    EXPECT_FALSE(Shown(window->_descriptionTextRoot));
    EXPECT_EQ(window->_descriptionText->Text(), "");
    EXPECT_FALSE(Shown(window->_openUrlButtonRoot));

    // The picture is set before the event is raised, so a handler still attached would find a
    // banner to show.
    first->BannerImage = Picture();
    first->OnBannerImageReady.Raise();
    EXPECT_FALSE(Shown(window->_bannerVideoPlayerRoot));
    EXPECT_EQ(first->OnBannerImageReady.Count(), 0u);

    // A null promotion is accepted: the window opens with an empty header.
    window->Open(nullptr, true);
    EXPECT_EQ(Title(), "");
    EXPECT_TRUE(window->IsOpen());
}

// The same promotion, with an address but no display flag, gives a button in the older window and
// none in the banner window.
TEST_F(BannerWindowTest, TheOlderWindowShowsItsWebButtonWithoutTheDisplayFlag) {
    auto* older = windows->GetWindow<SpecialPromotionWindow>();
    ASSERT_TRUE(older);
    auto p = Promotion(3, "Jesen");
    p->WebPageUrl = "https://shop.example/jesen";
    p->DisplayWebPageUrl = false;
    p->ImagesCount = 1;
    p->Description = "Opis";
    p->ShowDate = false;
    older->Open(p, true);
    EXPECT_EQ(older->Header()->TitleText(), "Jesen");
    // The parent of the button is checked because that is the object switched on and off here, not
    // the button itself.
    EXPECT_TRUE(older->openUrlButton->Object()->Parent()->ActiveSelf());
    EXPECT_TRUE(older->bannerGifPlayer->Object()->ActiveSelf());
    EXPECT_EQ(older->bannerGifPlayer->Image()->GetSprite(), p->BannerImage);
    EXPECT_EQ(older->scrollView->textControl->Text(), "Opis");
    older->openUrlButton->OnClick().Invoke();
    EXPECT_EQ(opened, std::vector<std::string>{"https://shop.example/jesen"});

    window->Open(p, true);
    EXPECT_FALSE(Shown(window->_openUrlButtonRoot)) << "the banner window asks for the display flag";
}
