/*
 * Checks how the promotion carousel and the single banner control behave over time and under
 * input. A test hands promotions to Initialize, steps at least one frame so that set-up can
 * finish, and then lets the driver run for chosen spans. Drags, button presses and finished
 * picture downloads are played by calling the handlers and raising the events directly. The
 * results are read from the current slide, the x of the strip and the logged events, which the
 * window and carousel tests share through the fixture.
 */
#include <gtest/gtest.h>

#include "engine/ui/widgets/Button.hpp"
#include "framework/controls/ButtonControl.hpp"
#include "engine/ui/Image.hpp"
#include "framework/misc/LoadingIndicator.hpp"
#include "modules/promotions/BannerFixture.hpp"
#include "modules/promotions/controls/SinglePromotionControl.hpp"
#include "modules/promotions/windows/PromotionBannerWindow.hpp"

using Orvalis::UI::Windows::PromotionBannerWindow;

namespace {

// Every test starts with a new carousel of the fixture's default size. A test that needs another
// width or module name destroys that one first and makes its own.
class PromotionControlTest : public Testing::BannerFixture {
protected:
    void SetUp() override {
        StartBanners();
        MakeCarousel();
    }
    // Leaves the finger down: the event is kept in `dragged`, and Release ends the drag at the
    // same place. The drag begins exactly at the press position, so the whole distance from
    // `fromX` to `toX` arrives in the single OnDrag call; y stays at 900 to keep the movement
    // horizontal.
    void Drag(float fromX, float toX) {
        Engine::PointerEventData e;
        e.pressPosition = {fromX, 900};
        e.position = {fromX, 900};
        Handler()->OnBeginDrag(e);
        e.position = {toX, 900};
        Handler()->OnDrag(e);
        dragged = e;
    }
    void Release() { Handler()->OnEndDrag(dragged); }
    Engine::PointerEventData dragged;
};

}  // namespace

TEST_F(PromotionControlTest, ImageBannersAdvanceEveryFiveSecondsAndWrapLoggingEachSlide) {
    carousel->Initialize({Promotion(1, "A"), Promotion(2, "B"), Promotion(3, "C")}, 0);
    EXPECT_EQ(carousel->Slides().size(), 3u);
    EXPECT_EQ(carousel->SlideButtons().size(), 3u);
    // Initialize does not finish the set-up itself; that takes a frame, and the first slide is
    // logged then.
    driver->Step(1);
    ASSERT_TRUE(carousel->IsInitialized());
    EXPECT_EQ(Logged("banner_slide"), std::vector<std::string>{"A"}) << "the first banner is logged at set-up";
    std::vector<int> slides;
    driver->RunFor(0.5);  // look in the middle of each stay
    // The looks fall at about 5.5, 10.5, 15.5 and 20.5 seconds, and the slides change at 5, 10, 15
    // and 20. The half second between them keeps frame rounding from deciding the result.
    for (int i = 0; i < 4; ++i) {
        driver->RunFor(5.0);
        slides.push_back(Handler()->CurrentSlide());
    }
    EXPECT_EQ(slides, (std::vector<int>{1, 2, 0, 1}));
    // Four moves give five entries, because set-up logged "A" before the first of them.
    EXPECT_EQ(Logged("banner_slide"), (std::vector<std::string>{"A", "B", "C", "A", "B"}));
    const auto& last = loggedEvents.back();
    EXPECT_EQ(last.moduleName, "promotions_module");
    EXPECT_EQ(last.details.clientId, 102);
    EXPECT_EQ(last.details.specialPromotionId, 2);
    EXPECT_EQ(last.details.specialPromotionName, std::optional<std::string>("B"));
    // Only the selected dot shows as active.
    for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(carousel->SlideButtons()[i]->IsActive(), i == 1);
}

TEST_F(PromotionControlTest, ASlideStaysForItsBannerVideoLength) {
    struct Case {
        std::optional<double> length;
        double stay;
    };
    // A length of 0 and a missing length both fall back to the five seconds of a picture banner.
    const Case cases[] = {{12.5, 12.5}, {0.0, 5}, {std::nullopt, 5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stay);
        carousel->Initialize({Promotion(1, "A"), Promotion(2, "B", c.length), Promotion(3, "C")}, 0);
        // The previous case ended on slide 2, so each case is put back to slide 0 before its stay
        // is measured.
        Handler()->SetCurrentSlide(0);
        driver->Step(1);
        driver->RunFor(5.0 + 0.05);  // slide 0 has no video length
        ASSERT_EQ(Handler()->CurrentSlide(), 1);
        // The looks lie 0.05 s on either side of the change. For a length of 12.5, slide 1 comes
        // at 5 s and leaves at 17.5 s, and it is looked at around 5.05, 17.45 and 17.55 s.
        driver->RunFor(c.stay - 0.1);
        EXPECT_EQ(Handler()->CurrentSlide(), 1);
        driver->RunFor(0.1);
        EXPECT_EQ(Handler()->CurrentSlide(), 2);
    }
}

TEST_F(PromotionControlTest, ButtonsStopAtTheEndsAndRestartTheWait) {
    carousel->Initialize({Promotion(1, "A"), Promotion(2, "B")}, 0);
    driver->Step(1);
    carousel->OnPrevClicked();
    EXPECT_EQ(Handler()->CurrentSlide(), 0) << "previous on the first slide does not wrap";
    carousel->OnNextClicked();
    EXPECT_EQ(Handler()->CurrentSlide(), 1);
    driver->RunFor(3);
    carousel->OnNextClicked();
    EXPECT_EQ(Handler()->CurrentSlide(), 1) << "next on the last slide does not wrap";
    // This is 7.9 s after slide 1 was reached but only 4.9 s after the second press. Without the
    // restart the timer would have wrapped at 5 s, so even a press that moves nothing begins a new
    // wait.
    driver->RunFor(4.9);
    EXPECT_EQ(Handler()->CurrentSlide(), 1) << "the press restarted the five seconds";
    driver->RunFor(0.2);
    EXPECT_EQ(Handler()->CurrentSlide(), 0) << "only the timer wraps";

    carousel->OnDotClicked(1);
    EXPECT_EQ(Handler()->CurrentSlide(), 1);
    EXPECT_TRUE(carousel->SlideButtons()[1]->IsActive());
    // The real buttons are wired to the same handlers.
    carousel->prevButton->onClick.Invoke();
    EXPECT_EQ(Handler()->CurrentSlide(), 0);
}

TEST_F(PromotionControlTest, DraggingMovesTheStripThreeTimesTheFingerAndSnaps) {
    carousel->Initialize({Promotion(1, "A"), Promotion(2, "B"), Promotion(3, "C")}, 0);
    driver->Step(1);
    driver->RunFor(0.5);
    // Slide i rests at -(i + 0.5) times the width. With a width of 300 that is -150, -450 and -750
    // for the three slides.
    EXPECT_FLOAT_EQ(StripX(), -150) << "slide 0 rests at -0.5 w";

    Drag(600, 560);  // 40 points: the strip moves 120, less than half a slide
    // -150 - 3 * 40 = -270. Half a slide is 150, so a shift of 120 does not select the next one.
    EXPECT_FLOAT_EQ(StripX(), -270);
    EXPECT_EQ(Handler()->CurrentSlide(), 0);
    Release();
    // A little longer than the 0.4 s of the snap, so the strip is at rest when it is read.
    driver->RunFor(0.45);
    EXPECT_FLOAT_EQ(StripX(), -150) << "snaps back";

    Drag(600, 500);  // 100 points: the strip moves 300, past half a slide
    // -150 - 3 * 100 = -450, which is already the resting place of slide 1. The selection changes
    // during the drag, before the finger is lifted.
    EXPECT_FLOAT_EQ(StripX(), -450);
    EXPECT_EQ(Handler()->CurrentSlide(), 1);
    driver->RunFor(3);
    EXPECT_EQ(Handler()->CurrentSlide(), 1) << "the timer waits while the finger is down";
    Release();
    driver->RunFor(0.2);
    float midway = StripX();
    // Halfway through the snap the strip must not have run past its target; the small tolerance is
    // for float rounding.
    EXPECT_GT(midway, -450 - 1e-3f);
    driver->RunFor(0.25);
    EXPECT_FLOAT_EQ(StripX(), -450) << "the snap takes 0.4 s";
    // The drag that snapped back logged nothing, and the one that reached slide 1 logged it once,
    // with no second entry on release.
    EXPECT_EQ(Logged("banner_slide"), (std::vector<std::string>{"A", "B"}));
}

TEST_F(PromotionControlTest, RestingPlaceOfSlideTwoInAWiderCarousel) {
    // The carousel from SetUp goes at once, so that only the wider one is left to be measured.
    Engine::DestroyImmediate(carousel->Object());
    MakeCarousel(400);
    carousel->Initialize({Promotion(1, "A"), Promotion(2, "B"), Promotion(3, "C")}, 0);
    driver->Step(2);
    carousel->OnDotClicked(2);
    driver->RunFor(0.5);
    // Slide 2 rests at -(2 + 0.5) * 400 = -1000, so the resting places follow the width of the
    // carousel.
    EXPECT_FLOAT_EQ(StripX(), -1000);
}

TEST_F(PromotionControlTest, TheSelectedSlideAgainOrAnOpenWindowLogsNothing) {
    carousel->Initialize({Promotion(1, "A"), Promotion(2, "B")}, 0);
    driver->Step(1);
    ASSERT_EQ(Logged("banner_slide").size(), 1u);
    carousel->OnSlideChanged(0);
    EXPECT_EQ(Logged("banner_slide").size(), 1u);

    auto* window = windows->GetWindow<PromotionBannerWindow>();
    ASSERT_TRUE(window);
    window->Open(Promotion(9, "Z"), true);
    driver->Step(1);
    ASSERT_GT(windows->OpenWindowsCount(), 0);
    driver->RunFor(5.1);
    EXPECT_EQ(Handler()->CurrentSlide(), 1) << "the carousel goes on behind the window";
    // The move to "B" happened behind the window, yet the count is still the 1 from set-up: a
    // slide is not logged while a window is open.
    EXPECT_EQ(Logged("banner_slide").size(), 1u);
}

TEST_F(PromotionControlTest, TappingASlideLogsAndOpensTheBannerWindow) {
    auto b = Promotion(2, "B");
    carousel->Initialize({Promotion(1, "A"), b}, 0);
    driver->Step(1);
    // Slide 1 is tapped while slide 0 is the current one, so the log and the window must take the
    // promotion from the tapped slide.
    carousel->Slides()[1]->backgroundButton->onClick.Invoke();
    EXPECT_EQ(Logged("banner_open"), std::vector<std::string>{"B"});
    auto* window = windows->GetWindow<PromotionBannerWindow>();
    ASSERT_TRUE(window);
    EXPECT_EQ(window->Promotion(), b);
    EXPECT_TRUE(window->IsOpen());
    // A click without a promotion is accepted and leaves the log as it was.
    carousel->ClickButton(nullptr);
    EXPECT_EQ(Logged("banner_open").size(), 1u);
}

TEST_F(PromotionControlTest, SetUpWaitsForEverySlideAndABannerWithNothingWaitsForItsPicture) {
    auto late = Promotion(2, "B");
    late->BannerImage = nullptr;
    late->BannerImagePath = std::nullopt;
    late->BannerVideoPath = "https://elsewhere.example/v.ts";  // not playable from the content server
    carousel->Initialize({Promotion(1, "A"), late}, 0);
    // Longer than two stays of five seconds, so a timer that had started would have shown by now.
    driver->RunFor(11);
    EXPECT_FALSE(carousel->IsInitialized());
    EXPECT_FALSE(Handler()->IsActive());
    EXPECT_TRUE(Logged("banner_slide").empty());

    late->BannerImage = Picture();  // the record's download ends, with the fallback at worst
    // The picture is set before the event is raised, because the listeners look for it on the
    // record when they are called.
    late->OnBannerImageReady.Raise();
    driver->Step(1);
    EXPECT_TRUE(carousel->IsInitialized());
    EXPECT_TRUE(Handler()->IsActive());
    // The five seconds count from the end of set-up; the 11 seconds spent waiting are not taken
    // off the first stay.
    driver->RunFor(5.05);
    EXPECT_EQ(Handler()->CurrentSlide(), 1);
}

TEST_F(PromotionControlTest, ReInitialisingWithFewerSlidesStaysInRange) {
    carousel->Initialize({Promotion(1, "A"), Promotion(2, "B"), Promotion(3, "C")}, 0);
    driver->Step(1);
    carousel->OnDotClicked(2);
    driver->RunFor(0.5);
    ASSERT_FLOAT_EQ(StripX(), -750);
    // Slide 2 is current at this moment, an index the new list of one no longer has. The selection
    // has to fall back to 0 and the strip has to leave -750.
    carousel->Initialize({Promotion(4, "D")}, 0);
    EXPECT_EQ(carousel->Slides().size(), 1u);
    EXPECT_EQ(Handler()->SlideCount(), 1);
    driver->Step(1);
    EXPECT_EQ(Handler()->CurrentSlide(), 0);
    driver->RunFor(0.5);
    EXPECT_FLOAT_EQ(StripX(), -150) << "the strip shows the one slide left";
    EXPECT_EQ(Logged("banner_slide").back(), "D");
    EXPECT_EQ(carousel->InitializeCount(), 2);
}

TEST_F(PromotionControlTest, NoPromotionsMakeACarouselThatNeverMoves) {
    // With no slide to wait for, set-up is done after a frame, but the handler stays inactive and
    // there is no first banner to log.
    carousel->Initialize({}, 0);
    driver->Step(1);
    EXPECT_TRUE(carousel->IsInitialized());
    EXPECT_FALSE(Handler()->IsActive());
    driver->RunFor(11);
    EXPECT_EQ(Handler()->CurrentSlide(), 0);
    EXPECT_TRUE(loggedEvents.empty());
}

TEST_F(PromotionControlTest, OffersCarouselLogsUnderItsModule) {
    Engine::DestroyImmediate(carousel->Object());
    // The module name is given when the carousel is made, not with the promotions, and goes into
    // each event it logs.
    MakeCarousel(300, "offers_module");
    carousel->Initialize({Promotion(1, "A")}, 0);
    driver->Step(1);
    ASSERT_FALSE(loggedEvents.empty());
    EXPECT_EQ(loggedEvents.back().moduleName, "offers_module");
}

TEST_F(PromotionControlTest, TheSingleBannerShowsItsPictureAndOpensTheWindow) {
    using Orvalis::UI::Controls::SinglePromotionControl;
    SinglePromotionControl* single =
        Orvalis::Promotions::BuildSinglePromotionControl(app->moduleInstanceParent->Object(), "Single", {});
    driver->Step(1);
    auto ready = Promotion(1, "A");
    single->Initialize(ready);
    // This promotion already has its picture, so it is shown without any event and the loading
    // indicator stays off.
    EXPECT_TRUE(single->image->Enabled());
    EXPECT_EQ(single->image->GetSprite(), ready->BannerImage);
    EXPECT_FALSE(single->loadingIndicator->Object()->ActiveSelf());

    auto late = Promotion(2, "B");
    late->BannerImage = nullptr;
    auto later = Promotion(3, "C");
    later->BannerImage = nullptr;
    single->Initialize(late);
    // The second call replaces the first promotion before its picture came. From here on only the
    // picture of `later` may change the image, although the event of `late` is still raised below.
    single->Initialize(later);
    late->BannerImage = Picture();
    late->OnBannerImageReady.Raise();
    EXPECT_EQ(single->image->GetSprite(), ready->BannerImage) << "a promotion no longer shown keeps its picture";
    later->BannerImage = Picture();
    later->OnBannerImageReady.Raise();
    EXPECT_EQ(single->image->GetSprite(), later->BannerImage);

    single->button->onClick.Invoke();
    auto* window = windows->GetWindow<PromotionBannerWindow>();
    ASSERT_TRUE(window);
    EXPECT_EQ(window->Promotion(), later);
    EXPECT_TRUE(Logged("banner_open").empty()) << "the single banner logs nothing";

    // Switching the indicator on also drops the promotion, so Data is empty afterwards.
    single->EnableLoadingIndicator(true);
    EXPECT_FALSE(single->Data());
    EXPECT_TRUE(single->loadingIndicator->Object()->ActiveSelf());
    // A null promotion is allowed and hides the image.
    single->Initialize(nullptr);
    EXPECT_FALSE(single->image->Enabled());
}

TEST_F(PromotionControlTest, ACarouselSetUpWhileHiddenStartsWhenShown) {
    carousel->Object()->SetActive(false);
    carousel->Initialize({Promotion(1, "A"), Promotion(2, "B")}, 0);
    // The promotions are kept while the object is inactive, but neither set-up nor the timer goes
    // on, so 6 seconds change nothing. The first stay begins when the object is shown.
    driver->RunFor(6);
    EXPECT_FALSE(carousel->IsInitialized());
    carousel->Object()->SetActive(true);
    driver->Step(1);
    EXPECT_TRUE(carousel->IsInitialized());
    EXPECT_EQ(Logged("banner_slide"), std::vector<std::string>{"A"});
    driver->RunFor(5.1);
    EXPECT_EQ(Handler()->CurrentSlide(), 1);
}
