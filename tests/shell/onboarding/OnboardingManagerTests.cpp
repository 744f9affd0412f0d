// The slide-gallery manager on the app's main scene (without the menu, which asks for galleries
// of its own): the request query, replies turned into queued items, the carousel, swipes, the
// post steps of each gallery kind and the seen ids.
#include <gtest/gtest.h>

#include "data/settings/UserSettingsController.hpp"
#include "engine/image/Sprite.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/UIGradient.hpp"
#include "shell/app/Tutorial.hpp"
#include "shell/mainmenu/MainMenu.hpp"
#include "shell/onboarding/OnboardingTutorialTargets.hpp"
#include "shell/onboarding/PermissionOnboardingSlide.hpp"
#include "shell/onboarding/PermissionOnboardingSlideIndicator.hpp"
#include "shell/onboarding/PermissionOnboardingSwipeController.hpp"
#include "shell/screens/OnboardingScreen.hpp"
#include "tests/shell/onboarding/GalleryFixture.hpp"

namespace {

using namespace GalleryTesting;
using Orvalis::ApplicationManagement::Tutorial;
using Orvalis::PermissionOnboarding::IOffersListTutorialTargets;
using Orvalis::PermissionOnboarding::PermissionOnboardingSwipeController;
using M = SlideGalleryModuleType;
using T = SlideGalleryType;

class OnboardingManagerTest : public GalleryFixture {
protected:
    // The main scene without the menu; the manager's services counted.
    void Start(std::vector<int> seen = {}) {
        // Written before the app starts, so the manager finds the ids when it loads its settings.
        // An empty list writes nothing.
        if (!seen.empty()) Orvalis::User::UserSettingsController::Save("SavedSeenOnboardingIDList", seen);
        StartApp();
        CountServiceStarts();
        // The manager asks for the initial gallery by itself when it starts. That request has to
        // be seen and finished here, or it would be counted as a test's own.
        ASSERT_TRUE(WaitForGalleryRequests(1));
        ASSERT_TRUE(WaitIdle());
        auto* localization = Orvalis::ApplicationManagement::LocalizationController::Instance.Get();
        ASSERT_TRUE(driver->RunUntil([&] { return localization->IsInitialized(); }, 600));
        // From here the request count starts at zero, so a test can wait for 1 and mean its own
        // first request.
        server.ClearRequests();
    }

    void Ask(T type, std::optional<M> module = std::nullopt) { OnboardingManagerSingleton::Request(type, module); }

    // Asks and waits for the request to be answered and the item to be in hand or done.
    void AskAndWaitForReply(T type, std::optional<M> module = std::nullopt) {
        // Counts from what has already been recorded, so this works in a loop without clearing the
        // server's requests between rounds.
        std::size_t before = GalleryRequests().size();
        Ask(type, module);
        ASSERT_TRUE(WaitForGalleryRequests(before + 1));
        // An answer leads to an item in hand or in the queue even when it holds no gallery, so
        // this wait also ends for an empty reply.
        ASSERT_TRUE(driver->RunUntil([&] { return Manager()->InOnboarding() || Manager()->QueuedOnboardingCount(); }, 300));
    }

    float Angle() const { return Manager()->_backgroundImageGradient->m_angle; }
    Engine::Color Color1() const { return Manager()->_backgroundImageGradient->m_color1; }

    // Closes the windows before clearing the tutorial state, then lets half a second pass so the
    // closing is over before a test asks for the next tutorial.
    void ResetTutorials() {
        windows->CloseAllOpenWindows();
        windows->ResetOnboarding();
        driver->RunFor(0.5);
    }
};

// The ids 3 and 7 are seeded as seen and must appear in each query. The module is named just for
// ModuleOnboarding with a module given: LocationPermission with OffersModule sends no moduleType.
TEST_F(OnboardingManagerTest, TheQueryNamesTheTypeTheModuleOnlyForModuleGalleriesAndTheSeenIds) {
    Start({3, 7});
    struct Case {
        T type;
        std::optional<M> module;
        const char* query;
    };
    for (const Case& c : {
             Case{T::ModuleOnboarding, M::LoyaltyModule, "type=ModuleOnboarding&moduleType=LoyaltyModule&excludedIds=3,7"},
             Case{T::ModuleOnboarding, std::nullopt, "type=ModuleOnboarding&excludedIds=3,7"},
             Case{T::LocationPermission, M::OffersModule, "type=LocationPermission&excludedIds=3,7"},
             Case{T::CameraPermission, M::InvoicesModule, "type=CameraPermission&excludedIds=3,7"},
             Case{T::NotificationOnboarding, std::nullopt, "type=NotificationOnboarding&excludedIds=3,7"},
         }) {
        SCOPED_TRACE(c.query);
        // Makes index 0 below this case's request rather than the one before.
        server.ClearRequests();
        Ask(c.type, c.module);
        ASSERT_TRUE(WaitForGalleryRequests(1));
        EXPECT_EQ(GalleryRequests()[0].query, c.query);
        ASSERT_TRUE(WaitIdle());
    }
}

// Identical requests are not merged. Both get the same gallery 4, so its one picture is shown
// twice in a row, while the id is saved a single time.
TEST_F(OnboardingManagerTest, TheSameRequestTwiceIsTwoRequestsAndTwoItems) {
    Start();
    server.SetJson("GET", GALLERIES_PATH, Galleries({GalleryJson(4, {{"/media/a.png", ""}})}));
    Ask(T::ModuleOnboarding, M::OffersModule);
    Ask(T::ModuleOnboarding, M::OffersModule);
    ASSERT_TRUE(WaitForGalleryRequests(2));
    // One item is in hand and the other waits, so a count of 1 here stands for two items.
    ASSERT_TRUE(driver->RunUntil([&] { return Manager()->QueuedOnboardingCount() == 1; }, 300));
    TapThroughGallery();
    // The second item takes over from slide 0. Waiting for it keeps the next round of taps from
    // starting between the two galleries.
    ASSERT_TRUE(driver->RunUntil([&] { return Manager()->CurrentOnboarding() && Manager()->CurrentSlideIndex() == 0; }, 300));
    TapThroughGallery();
    ASSERT_TRUE(WaitIdle());
    EXPECT_EQ(Manager()->SavedOnboardingIDList(), std::vector<int>{4}) << "an id is recorded once";
}

// Gallery 5 has a slide with an empty address and gallery 6 has null for its slides, so neither
// yields a picture. The item goes on without ids, opens no canvas and still starts cloud
// messaging.
TEST_F(OnboardingManagerTest, RepliesWithoutPicturesShowNothingButStillRunThePostStep) {
    Start();
    server.SetJson("GET", GALLERIES_PATH,
                   "[" + GalleryJson(5, {{"", "FF0000"}}) + R"(,{"Id": 6, "GalleryName": "x", "Slides": null}])");
    AskAndWaitForReply(T::NotificationPermission);
    ASSERT_NE(Manager()->CurrentOnboarding(), nullptr);
    EXPECT_TRUE(Manager()->CurrentOnboarding()->IsIdLess());
    ASSERT_TRUE(WaitIdle());
    EXPECT_FALSE(GalleryOnScreen());
    EXPECT_EQ(cloudStarts, 1);
    EXPECT_TRUE(Manager()->SavedOnboardingIDList().empty()) << "galleries without pictures are not seen";
}

// One reply with two galleries becomes one item with three pictures, in the order 8, 8, 9. The
// server has no missing.png, so the middle download fails.
TEST_F(OnboardingManagerTest, PicturesOfEveryGalleryShowInReplyOrderAndAFailedDownloadStillGetsItsSlide) {
    Start();
    server.SetJson("GET", GALLERIES_PATH,
                   Galleries({GalleryJson(8, {{"/media/a.png", ""}, {"/media/missing.png", ""}}),
                              GalleryJson(9, {{"/media/b.png", ""}})}));
    AskAndWaitForReply(T::General);
    ASSERT_TRUE(WaitForSlideSettled());
    const QueuedOnboarding* item = Manager()->CurrentOnboarding();
    EXPECT_EQ(item->SlideGalleryImageList,
              (std::vector<std::string>{"/media/a.png", "/media/missing.png", "/media/b.png"}));
    EXPECT_EQ(item->SlideGalleryIdList, (std::vector<int>{8, 9}));
    ASSERT_EQ(item->SlideGallerySpriteList.size(), 3u);
    EXPECT_NE(item->SlideGallerySpriteList[0], nullptr);
    // The failed picture keeps its place as a null entry. If it were left out, b.png would move to
    // index 1 and the sprites would no longer line up with the addresses.
    EXPECT_EQ(item->SlideGallerySpriteList[1], nullptr);
    EXPECT_NE(item->SlideGallerySpriteList[2], nullptr);

    auto slides = Manager()->Slides();
    ASSERT_EQ(slides.size(), 3u);
    EXPECT_EQ(Manager()->SlideIndicators().size(), 3u);
    EXPECT_NE(slides[0]->_slideImage->GetSprite(), nullptr);
    EXPECT_EQ(slides[1]->_slideImage->GetSprite(), nullptr);
    auto dots = Manager()->SlideIndicators();
    EXPECT_TRUE(dots[0]->IsSelected());
    EXPECT_FALSE(dots[1]->IsSelected());

    TapThroughGallery();
    ASSERT_TRUE(WaitIdle());
    EXPECT_EQ(Manager()->SavedOnboardingIDList(), (std::vector<int>{8, 9}));
    // One more frame lets the removed slides leave the tree before the children of the slide root
    // are counted.
    driver->Step();
    EXPECT_TRUE(Manager()->Slides().empty());
    EXPECT_TRUE(Manager()->_slideRoot->Object()->Children().empty()) << "the slides are gone";
}

// The turn per step is 360 / (pictures + 1), starting from 30 degrees. One picture gives steps of
// 180: 210, then 390. Three give steps of 90: 120, 210, 300, 390. Bringing in the first slide
// counts as a step, and so does leaving, which makes a full turn. The second gallery starts from
// 30 again, not from the 390 the first one ended on.
TEST_F(OnboardingManagerTest, EachStepForwardTurnsTheGradientByAFullTurnOverPicturesPlusOne) {
    Start();
    struct Case {
        std::vector<SlideOptions> slides;
        std::vector<float> angles;  // after each forward step, the last one leaving
    };
    for (const Case& c : {Case{{{"/media/a.png", ""}}, {210, 390}},
                          Case{{{"/media/a.png", ""}, {"/media/b.png", ""}, {"/media/c.png", ""}}, {120, 210, 300, 390}}}) {
        SCOPED_TRACE(c.slides.size());
        server.SetJson("GET", GALLERIES_PATH, Galleries({GalleryJson(20, c.slides)}));
        AskAndWaitForReply(T::General);
        for (std::size_t i = 0; i < c.angles.size(); ++i) {
            // The last angle belongs to the step that leaves the gallery. No slide settles after
            // it, so the angle is watched frame by frame until it comes within 0.01 of the target.
            if (i + 1 < c.angles.size()) {
                ASSERT_TRUE(WaitForSlideSettled());
                EXPECT_NEAR(Angle(), c.angles[i], 0.01f) << i;
                input.Tap(Manager()->_nextButton->Object());
            } else {
                ASSERT_TRUE(driver->RunUntil([&] { return std::abs(Angle() - c.angles[i]) < 0.01f; }, 120)) << Angle();
            }
        }
        ASSERT_TRUE(WaitIdle());
    }
}

// Three slides cover a valid colour, text that is not hexadecimal and an empty colour. The first
// two are checked once their slide has settled, since the gradient changes on the way there.
TEST_F(OnboardingManagerTest, ASlideEndsOnItsOwnBackgroundColourOrTheDefaults) {
    Start();
    server.SetJson("GET", GALLERIES_PATH,
                   Galleries({GalleryJson(21, {{"/media/a.png", "FF8800"}, {"/media/b.png", "ZZZZZZ"}, {"/media/c.png", ""}})}));
    AskAndWaitForReply(T::General);
    ASSERT_TRUE(WaitForSlideSettled());
    EXPECT_NEAR(Color1().r, 1, 0.01f);
    // FF8800 splits into FF, 88 and 00, so green is 136 / 255, about 0.53. Both gradient colours
    // take the slide's colour.
    EXPECT_NEAR(Color1().g, 0x88 / 255.f, 0.01f);
    EXPECT_NEAR(Color1().b, 0, 0.01f);
    EXPECT_NEAR(Manager()->_backgroundImageGradient->m_color2.g, 0x88 / 255.f, 0.01f);
    input.Tap(Manager()->_nextButton->Object());
    ASSERT_TRUE(WaitForSlideSettled());
    // ZZZZZZ cannot be read as a colour, so the gradient returns to the manager's two defaults
    // instead of keeping the orange of the slide before.
    Engine::Color defaults = Manager()->_defaultGradientColor1;
    EXPECT_NEAR(Color1().r, defaults.r, 0.01f);
    EXPECT_NEAR(Color1().b, defaults.b, 0.01f);
    EXPECT_NEAR(Manager()->_backgroundImageGradient->m_color2.b, Manager()->_defaultGradientColor2.b, 0.01f);
    TapThroughGallery();
    ASSERT_TRUE(WaitIdle());
}

TEST_F(OnboardingManagerTest, SwipesBeyondTheDeadZoneChangeSlidesOnlyWhileEnabled) {
    Start();
    server.SetJson("GET", GALLERIES_PATH,
                   Galleries({GalleryJson(22, {{"/media/a.png", ""}, {"/media/b.png", ""}, {"/media/c.png", ""}})}));
    AskAndWaitForReply(T::General);
    ASSERT_TRUE(WaitForSlideSettled());
    const Engine::Vector2 from{540, 900};
    struct Case {
        float dx;
        int index;  // the slide index after the swipe has settled
    };
    // Right on the first slide does nothing; 49 pixels is no swipe; 50 is.
    for (Case c : {Case{+300, 0}, Case{-49, 0}, Case{-50, 1}, Case{-400, 2}, Case{+50, 1}}) {
        SCOPED_TRACE(c.dx);
        // The cases run on one gallery, each from the slide the last one reached: 0, 0, 1, 2, 1. A
        // swipe of 400 pixels still moves by one slide, and the 200 pixels of vertical travel do
        // not count.
        input.Drag(from, {from.x + c.dx, from.y + 200}, 4);
        ASSERT_TRUE(WaitForSlideSettled());
        EXPECT_EQ(Manager()->CurrentSlideIndex(), c.index);
    }
    // While a slide moves, neither swipes nor the next button act.
    input.Tap(Manager()->_nextButton->Object());
    // The tap on slide 1 has started the move to slide 2, and the swipe controller is off from
    // that moment. The drag, NextSlide and Press below all arrive during the move; had one of them
    // acted, the index would not settle on 2.
    ASSERT_TRUE(Manager()->_swipeController->Enabled() == false);
    input.Drag(from, {from.x - 400, from.y}, 2);
    Manager()->NextSlide();
    Manager()->_nextButton->Press();
    ASSERT_TRUE(WaitForSlideSettled());
    EXPECT_EQ(Manager()->CurrentSlideIndex(), 2);
    Manager()->_swipeController->SetEnabled(false);
    // Calls the handler directly with a distance far beyond the 50 pixels needed, so the disabled
    // state is the one thing left that can stop it. On this last slide a step forward would leave
    // the gallery.
    Manager()->_swipeController->SwipeEnd(-1000);
    EXPECT_EQ(Manager()->CurrentSlideIndex(), 2);
    Manager()->_swipeController->SetEnabled(true);
    TapThroughGallery();
    ASSERT_TRUE(WaitIdle());
}

// The server answers with an empty list throughout, so no gallery shows and what remains is the
// post step of each kind. The table gives the expected service starts and the tutorial that
// follows, with an empty text for none. A module can matter to both: a camera request starts the
// camera for Invoices and Loyalty but not for Promotions, and a notification request starts
// messaging just when it has no module.
TEST_F(OnboardingManagerTest, PermissionGalleriesStartTheirServiceAndShowTheModuleTutorial) {
    Start();
    struct Case {
        T type;
        std::optional<M> module;
        int cloud, camera, location;
        const char* tutorial;
    };
    for (const Case& c : {
             Case{T::NotificationPermission, std::nullopt, 1, 0, 0, "Welcome"},
             Case{T::NotificationPermission, M::OffersModule, 0, 0, 0, ""},
             Case{T::CameraPermission, M::InvoicesModule, 0, 1, 0, "InvoicesHomeIntro"},
             Case{T::CameraPermission, M::LoyaltyModule, 0, 1, 0, "LoyaltyHomeIntro"},
             Case{T::CameraPermission, M::PromotionsModule, 0, 0, 0, ""},
             Case{T::LocationPermission, M::WorkingHoursModule, 0, 0, 1, "WorkingHoursHomeIntro"},
             Case{T::LocationPermission, M::PromotionsModule, 0, 0, 1, "PromotionsHomeIntro"},
             Case{T::LocationPermission, M::OffersModule, 0, 0, 1, ""},
             Case{T::LocationPermission, std::nullopt, 0, 0, 0, ""},
             Case{T::InitialOnboarding, std::nullopt, 0, 0, 0, ""},
         }) {
        SCOPED_TRACE(std::string(Engine::EnumToName(c.type)) + " " +
                     (c.module ? std::string(Engine::EnumToName(*c.module)) : "-"));
        cloudStarts = cameraStarts = locationStarts = 0;
        // Puts away the tutorial of the case before. Otherwise its id could still be showing and
        // be taken for this case's result.
        ResetTutorials();
        Ask(c.type, c.module);
        ASSERT_TRUE(WaitForGalleryRequests(1));
        ASSERT_TRUE(WaitIdle());
        EXPECT_EQ(cloudStarts, c.cloud);
        EXPECT_EQ(cameraStarts, c.camera);
        EXPECT_EQ(locationStarts, c.location);
        EXPECT_EQ(windows->ShowingOnboardingId(), c.tutorial);
        // Lets the next round wait for a count of 1 again; before the first round Start has
        // already done this.
        server.ClearRequests();
    }
}

// The loyalty gallery ends with the loyalty intro, which is also what the waiting camera request
// would lead to. As that request found no pictures, it is taken out of the queue and the camera is
// not started.
TEST_F(OnboardingManagerTest, AModuleGalleryShowsTheIntroForItsOwnEmptyPermissionRequestAndDropsIt) {
    Start();
    server.SetJson("GET", GALLERIES_PATH, Galleries({GalleryJson(40, {{"/media/a.png", ""}})}));
    AskAndWaitForReply(T::ModuleOnboarding, M::LoyaltyModule);
    // Changed after the first reply has become an item, so gallery 40 belongs to the module
    // request and the camera request gets nothing.
    server.SetJson("GET", GALLERIES_PATH, "[]");
    Ask(T::CameraPermission, M::LoyaltyModule);
    // The camera request must be queued before the gallery is tapped away, or there would be
    // nothing to drop when it ends.
    ASSERT_TRUE(driver->RunUntil([&] { return Manager()->QueuedOnboardingCount() == 1; }, 300));
    TapThroughGallery();
    ASSERT_TRUE(driver->RunUntil([&] { return windows->ShowingOnboardingId() == "LoyaltyHomeIntro"; }, 300));
    EXPECT_EQ(Manager()->QueuedOnboardingCount(), 0u) << "the empty camera request is dropped";
    ASSERT_TRUE(WaitIdle());
    EXPECT_EQ(cameraStarts, 0) << "its own post step never runs";
    EXPECT_EQ(Manager()->SavedOnboardingIDList(), std::vector<int>{40});
}

// The counterpart of the test above: the gallery belongs to Promotions, while the waiting requests
// are a camera request for Loyalty and a notification request without a module. Neither matches,
// so both stay queued and both post steps run.
TEST_F(OnboardingManagerTest, AModuleGalleryNeverDropsAnEmptyRequestOfAnotherKind) {
    Start();
    server.SetJson("GET", GALLERIES_PATH, Galleries({GalleryJson(41, {{"/media/a.png", ""}})}));
    AskAndWaitForReply(T::ModuleOnboarding, M::PromotionsModule);
    server.SetJson("GET", GALLERIES_PATH, "[]");
    Ask(T::CameraPermission, M::LoyaltyModule);  // another module's, found nothing
    // Waiting for each count in turn fixes the queue order, camera before notification, whatever
    // order the replies might otherwise arrive in.
    ASSERT_TRUE(driver->RunUntil([&] { return Manager()->QueuedOnboardingCount() == 1; }, 300));
    Ask(T::NotificationPermission);  // the menu's, found nothing
    ASSERT_TRUE(driver->RunUntil([&] { return Manager()->QueuedOnboardingCount() == 2; }, 300));
    TapThroughGallery();
    ASSERT_TRUE(WaitIdle());
    EXPECT_EQ(cloudStarts, 1) << "the notification request's post step ran";
    EXPECT_EQ(cameraStarts, 1);
    EXPECT_EQ(windows->ShowingOnboardingId(), "Welcome") << "the welcome tutorial comes after the loyalty intro";
}

// Closing a module drops requests that are still running. The manager has to treat such a request
// like an empty reply, or its post step would not run and the item would stay in hand.
TEST_F(OnboardingManagerTest, ARequestDroppedByAModuleCloseCountsAsNoGallery) {
    Start();
    app->OpenModule("PromotionsModule");
    ASSERT_NE(app->CurrentModule(), nullptr);
    // Holds the reply back, so the request is still open when the module closes a few frames
    // later.
    server.SetDelay("GET", GALLERIES_PATH, 2);
    Ask(T::NotificationPermission);
    ASSERT_TRUE(WaitForGalleryRequests(1));
    driver->Step(2);
    app->CloseModule();
    ASSERT_TRUE(driver->RunUntil([&] { return cloudStarts == 1; }, 120)) << "the post step ran without the reply";
    ASSERT_TRUE(WaitIdle());
}

// Asks the same thing twice, with the module's list view closed and then open. The location
// service starts the first time as well, but the tutorial needs an open view to point at.
TEST_F(OnboardingManagerTest, TheOffersPostStepsPointAtTheOpenViewsOfTheOpenModule) {
    // The offers module's list view with its radius button.
    class OffersListView : public Nimbrel::UI::Views::View, public IOffersListTutorialTargets {
    public:
        // Filled in by the view builder below. RadiusFilterButtonObject returns it, which is how
        // the manager gets at the button without knowing this view's type.
        Engine::Ref<Engine::SceneObject> radius;
        Engine::SceneObject* RadiusFilterButtonObject() const override { return radius.Get(); }
    };
    // Registered before the app starts, so the OffersModule opened below is built with this list
    // view.
    RegisterModuleScreen({.name = "OffersModule",
                          .tag = "offers_module",
                          .views = {[](Engine::SceneObject* views) {
                              auto* list = AddModuleView<OffersListView>(views, "List");
                              list->radius = Engine::RectTransform::Create("Radius", list->Object())->Object();
                              return list;
                          }}});
    Start();
    app->OpenModule("OffersModule");
    auto* list = app->CurrentModule()->GetView<OffersListView>();
    ASSERT_NE(list, nullptr);

    Ask(T::LocationPermission, M::OffersModule);
    ASSERT_TRUE(WaitForGalleryRequests(1));
    ASSERT_TRUE(WaitIdle());
    EXPECT_EQ(windows->ShowingOnboardingId(), "") << "the list view is closed";
    EXPECT_EQ(locationStarts, 1);

    // The view being open is the one thing that differs from the first request.
    list->Open(false);
    Ask(T::LocationPermission, M::OffersModule);
    // The first request is still recorded, so the second one brings the count to 2.
    ASSERT_TRUE(WaitForGalleryRequests(2));
    ASSERT_TRUE(driver->RunUntil([&] { return windows->ShowingOnboardingId() == "OffersRadiusToggle"; }, 120));
    ASSERT_EQ(windows->ShowingTutorials().size(), 1u);
    EXPECT_EQ(windows->ShowingTutorials()[0].MessageText, "Offers.RadiusToggle");
    // Compares the object itself, so a tutorial pointing at some other part of the view would
    // fail.
    EXPECT_EQ(windows->ShowingTutorials()[0].ContextObject.Get(), list->radius.Get());
}

// Finishing gallery 11 changes the manager's own list, while the settings still hold the seeded 2.
// Pausing writes the list, and the earlier id is kept in front of the new one.
TEST_F(OnboardingManagerTest, SeenIdsReachTheSettingsFileWhenTheAppPauses) {
    Start({2});
    server.SetJson("GET", GALLERIES_PATH, Galleries({GalleryJson(11, {{"/media/a.png", ""}})}));
    AskAndWaitForReply(T::ModuleOnboarding, M::WorkingHoursModule);
    TapThroughGallery();
    ASSERT_TRUE(WaitIdle());
    EXPECT_EQ(Orvalis::User::UserSettingsController::Load<std::vector<int>>("SavedSeenOnboardingIDList", {}),
              std::vector<int>{2}) << "not before a pause";
    player->Pause(true);
    EXPECT_EQ(Orvalis::User::UserSettingsController::Load<std::vector<int>>("SavedSeenOnboardingIDList", {}),
              (std::vector<int>{2, 11}));
}

// Runs on the bare player without the main scene or a server, so a test decides when a manager is
// built and when it starts.
class OnboardingManagerLifeTest : public Testing::PlayerFixture {};

TEST_F(OnboardingManagerLifeTest, TheFirstManagerWinsAndHearsRequestsOnlyOnceStarted) {
    Engine::SceneObject* first = Orvalis::BuildOnboardingManager(nullptr, 90);
    auto* manager = first->GetComponent<OnboardingManagerSingleton>();
    std::vector<T> heard;
    // Subscribed before the first request. It records what is raised even while the manager is not
    // yet handling requests, which separates hearing the event from acting on it.
    manager->OnboardingRequestEvent.Subscribe(manager, [&](T type, std::optional<M>) { heard.push_back(type); });
    OnboardingManagerSingleton::Request(T::CameraPermission, M::LoyaltyModule);
    EXPECT_FALSE(manager->InOnboarding()) << "not started yet: nobody handles it";

    Engine::SceneObject* second = Orvalis::BuildOnboardingManager(nullptr, 90);
    // Empties itself when the object is destroyed, whereas the plain pointer could not be tested
    // after the step.
    Engine::Ref<Engine::SceneObject> secondRef(second);
    // One frame both starts the first manager and removes the second. The heard list below shows a
    // single InitialOnboarding, so the second did not send one too.
    driver->Step();
    EXPECT_FALSE(secondRef) << "a second manager destroys itself";
    EXPECT_EQ(OnboardingManagerSingleton::Instance.Get(), manager);
    // Started: the initial request (without a backend: no gallery) is its own.
    EXPECT_EQ(heard, (std::vector<T>{T::CameraPermission, T::InitialOnboarding}));
    // With no backend to ask, the initial request still becomes an item. It passes through the
    // manager like an empty reply and is gone within a second.
    EXPECT_TRUE(manager->InOnboarding());
    driver->RunFor(1);
    EXPECT_FALSE(manager->InOnboarding());
}

class WelcomeAndGalleriesTest : public OnboardingManagerTest {
protected:
    // The menu's notification request finds nothing; its post step starts the welcome tutorial.
    void ShowWelcome() {
        Ask(T::NotificationPermission);
        // Waits for the bubble as well as the id, since the tests that follow tap the bubble or
        // check that it closes.
        ASSERT_TRUE(driver->RunUntil([&] { return windows->ShowingOnboardingId() == "Welcome" && BubbleOpen(); }, 600));
    }
    // Stays in force for later requests too, until a test sets another answer.
    void ServeGallery(int id) {
        server.SetJson("GET", GALLERIES_PATH, Galleries({GalleryJson(id, {{"/media/a.png", ""}, {"/media/b.png", ""}})}));
    }
};

// The location request finds nothing, and its post step asks for PromotionsHomeIntro while the
// welcome tutorial is on screen. The intro has to wait in line, then follow without being asked
// for again.
TEST_F(WelcomeAndGalleriesTest, ASequenceAskedDuringTheWelcomeTutorialWaitsForItsEnd) {
    Start();
    ResetTutorials();
    ShowWelcome();
    // A permission gallery with nothing to show: its post step asks for the module's intro.
    Ask(T::LocationPermission, M::PromotionsModule);
    ASSERT_TRUE(WaitIdle());
    ASSERT_TRUE(driver->RunUntil([&] { return !windows->WaitingOnboardingIds().empty(); }, 600));
    EXPECT_EQ(windows->ShowingOnboardingId(), "Welcome") << "the welcome tutorial is not replaced";
    EXPECT_EQ(windows->WaitingOnboardingIds(), std::vector<std::string>{"PromotionsHomeIntro"});

    // Read before tapping, because the list describes the tutorial being shown and would no longer
    // be the welcome one afterwards.
    const int welcomeSteps = static_cast<int>(windows->ShowingTutorials().size());
    EXPECT_EQ(TapThroughTutorial(), welcomeSteps + 1) << "the welcome steps, then the intro's one";
    EXPECT_TRUE(windows->HasOnboarding("Welcome"));
    EXPECT_TRUE(windows->HasOnboarding("PromotionsHomeIntro"));
    EXPECT_TRUE(MainMenu::IntroOnboardingComplete()) << "the menu unlocks";
}

// Interrupts the welcome tutorial after one step. The bubble has to close for the gallery, because
// it would otherwise lie over the next button, and then return at the same step instead of at the
// start.
TEST_F(WelcomeAndGalleriesTest, ALateGalleryPutsTheWelcomeBubbleAwayUntilItIsDone) {
    Start();
    ResetTutorials();
    ShowWelcome();
    const int welcomeSteps = static_cast<int>(windows->ShowingTutorials().size());
    driver->RunFor(0.3);  // the bubble's scale-in
    input.Tap(Bubble()->nextButton->Object());  // one step in
    ASSERT_TRUE(driver->RunUntil([&] { return BubbleOpen() && windows->ShowingStep() == 1; }, 120));
    ServeGallery(60);
    // An initial request has no service or tutorial of its own to start afterwards, so what comes
    // back after the gallery can be just the welcome tutorial.
    Ask(T::InitialOnboarding);
    ASSERT_TRUE(driver->RunUntil([&] { return GalleryOnScreen(); }, 600));
    EXPECT_FALSE(BubbleOpen()) << "no bubble over the gallery";
    EXPECT_EQ(windows->ShowingOnboardingId(), "Welcome") << "only put away";

    TapThroughGallery();
    ASSERT_TRUE(driver->RunUntil([&] { return !GalleryOnScreen(); }, 300)) << "the next button took the taps";
    ASSERT_TRUE(driver->RunUntil([&] { return BubbleOpen(); }, 300)) << "the welcome tutorial comes back";
    EXPECT_EQ(windows->ShowingStep(), 1) << "at the step it was on";
    // One step was tapped before the gallery came. With a tutorial of 3 steps, 2 would be left.
    EXPECT_EQ(TapThroughTutorial(), welcomeSteps - 1);
    EXPECT_TRUE(windows->HasOnboarding("Welcome"));
}

// The reverse order: the gallery is on screen first and the tutorial is asked for later, so the
// tutorial has to wait without opening a bubble.
TEST_F(WelcomeAndGalleriesTest, AWelcomeTutorialAskedDuringAGalleryWaitsForIt) {
    Start();
    ResetTutorials();
    ServeGallery(61);
    Ask(T::InitialOnboarding);
    ASSERT_TRUE(driver->RunUntil([&] { return GalleryOnScreen(); }, 600));
    // Gallery 61 is already on screen. Requests made from here on find nothing, so no second
    // gallery can follow it and delay the tutorial.
    server.SetJson("GET", GALLERIES_PATH, "[]");
    app->Onboard();
    // Gives a bubble two frames to appear, so that its absence is more than a matter of checking
    // too early.
    driver->Step(2);
    EXPECT_FALSE(BubbleOpen()) << "no bubble over the gallery";
    EXPECT_EQ(windows->WaitingOnboardingIds(), std::vector<std::string>{"Welcome"});

    TapThroughGallery();
    ASSERT_TRUE(driver->RunUntil([&] { return !GalleryOnScreen(); }, 300)) << "the next button took the taps";
    ASSERT_TRUE(driver->RunUntil([&] { return BubbleOpen(); }, 300));
    EXPECT_EQ(windows->ShowingOnboardingId(), "Welcome");
    // The tutorial had not begun before the gallery, so its full number of steps has to be tapped.
    const int steps = static_cast<int>(windows->ShowingTutorials().size());
    EXPECT_EQ(TapThroughTutorial(), steps);
    EXPECT_TRUE(windows->HasOnboarding("Welcome"));
}

}  // namespace
