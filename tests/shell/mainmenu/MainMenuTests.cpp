// The 3D main menu: the lock before the welcome tutorial, taps on module objects and the
// galleries they ask for, the zoom-and-fade into a module and back, a module that closes while
// it is opening, names without a module resource, and taps that belong to 2D UI.
#include <gtest/gtest.h>

#include "engine/anim/ClipPlayer.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/input/Key.hpp"
#include "tests/shell/onboarding/GalleryFixture.hpp"
#include "userdata/inbox/ApplicationFavoritesManager.hpp"
#include "userdata/inbox/InboxWindow.hpp"

namespace {

using namespace GalleryTesting;

// Closes the module it is part of as soon as it starts, as a module whose start-up request
// fails at once does.
class ClosesAtStart : public Engine::Component {
public:
    // Runs after the tap has created the module but before the zoom is over, so the close reaches
    // the menu in the middle of its transition.
    void Start() override {
        if (ApplicationController* app = ApplicationController::Instance.Get()) app->CloseModule();
    }
};

// Offers two starting points. StartMenuApp leaves the menu as the launch does, with the inbox
// wrapped for counting, and serves the test of the locked menu. StartUnlocked continues to a menu
// that takes taps and only then subscribes its recorders, so readyCount and askedModules contain
// nothing from the launch itself.
class MainMenuTest : public GalleryFixture {
protected:
    // Registered before a test starts the app, so that a tap on InvoicesModule finds a screen that
    // closes itself again.
    MainMenuTest() {
        RegisterModuleScreen({.name = "InvoicesModule", .tag = "invoices_module"},
                             [](Module& module) { module.Object()->AddComponent<ClosesAtStart>(); });
    }

    // Counts the times the menu asks for the inbox window; the rest goes on to the app's inbox.
    class CountingInbox : public Engine::Component, public Orvalis::ApplicationManagement::IInbox {
    public:
        // Points at the fixture's counter. It has to be set before the component is provided as
        // the inbox service, because InboxWindow() writes through it.
        int* asked = nullptr;
        std::vector<int> ReceivedMessagesIDList() const override { return Inbox()->ReceivedMessagesIDList(); }
        void SetReceivedMessagesIDList(std::vector<int> ids) override { Inbox()->SetReceivedMessagesIDList(std::move(ids)); }
        Nimbrel::UI::Views::Window* InboxWindow() override {
            ++*asked;
            return Inbox()->InboxWindow();
        }

    private:
        // Looked up on each call, so the wrapper keeps no pointer to the app's own inbox.
        static Orvalis::User::ApplicationFavoritesManager* Inbox() {
            return Orvalis::User::ApplicationFavoritesManager::Instance.Get();
        }
    };

    // Hides the base version and calls it first; the counting inbox is provided after the app has
    // started, so that the menu's later requests reach it.
    void StartMenuApp() {
        GalleryFixture::StartMenuApp();
        auto* inbox = MakeObject("CountingInbox")->AddComponent<CountingInbox>();
        inbox->asked = &inboxWindowAsked;
        Engine::Service<Orvalis::ApplicationManagement::IInbox>::Provide(inbox);
    }

    // A later start: the welcome tutorial was done, the backend has no galleries left.
    void StartUnlocked() {
        MarkWelcomeCompleted();
        StartMenuApp();
        // The launch sends two requests, for the initial and the notification gallery. Both must
        // be over before a test taps, or the onboarding queue would still be busy with them.
        ASSERT_TRUE(WaitForGalleryRequests(2));
        ASSERT_TRUE(WaitIdle());
        readyConnection = app->OnModuleReady.Subscribe([this] { ++readyCount; });
        // Records what the menu asks for at the moment of asking, whether or not a request to the
        // server follows. ModuleGalleryRequests() shows what was really sent.
        OnboardingManagerSingleton::Instance->OnboardingRequestEvent.Subscribe(
            app, [this](SlideGalleryType type, std::optional<SlideGalleryModuleType> module) {
                if (type == SlideGalleryType::ModuleOnboarding && module) askedModules.push_back(*module);
            });
    }

    // Filters by type, so the two launch requests do not appear; the names come in the order of
    // sending.
    std::vector<std::string> ModuleGalleryRequests() const {
        std::vector<std::string> out;
        for (const auto& request : GalleryRequests())
            if (request.Param("type") == "ModuleOnboarding") out.push_back(request.Param("moduleType"));
        return out;
    }

    Engine::Vector3 ScaleOf(const std::string& module) const {
        return ButtonOf(module)->Object()->GetComponent<Engine::Transform3D>()->LocalScale();
    }
    float OverlayAlpha() const { return Overlay()->CanvasGroup()->Alpha(); }
    // Looks at the whole hierarchy, so an overlay under a hidden parent counts as hidden too.
    bool OverlayShown() const { return Overlay()->Object()->ActiveInHierarchy(); }
    bool MenuCameraShown() const { return Menu()->menuCamera->Object()->ActiveInHierarchy(); }
    Engine::ClipPlayer* Animator() const { return Menu()->Object()->GetComponent<Engine::ClipPlayer>(); }

    // The menu as a closed module leaves it: camera and overlay back, nothing opening.
    void ExpectMenuRestored(const std::string& module) {
        EXPECT_EQ(app->CurrentModule(), nullptr);
        EXPECT_FALSE(Menu()->IsModuleOpen());
        EXPECT_EQ(ScaleOf(module), ButtonOf(module)->InitialLocalScale());
        EXPECT_TRUE(MenuCameraShown());
        EXPECT_TRUE(OverlayShown());
        // Longer than a full transition, so a zoom or fade that was not stopped would have changed
        // the scale or the alpha by now.
        driver->RunFor(0.6);
        EXPECT_FLOAT_EQ(OverlayAlpha(), 1);
        EXPECT_EQ(ScaleOf(module), ButtonOf(module)->InitialLocalScale()) << "no transition is still zooming it";
        // Holds only while no module has finished opening in the test, so this helper must be
        // called before the first successful open.
        EXPECT_EQ(readyCount, 0);
    }

    int readyCount = 0;
    int inboxWindowAsked = 0;
    std::vector<SlideGalleryModuleType> askedModules;  // the module galleries the menu asked for
    Engine::Connection readyConnection = 0;
};

TEST_F(MainMenuTest, BeforeTheWelcomeTutorialTapsOnObjectsLogoProfileAndInboxDoNothing) {
    StartMenuApp();
    ASSERT_TRUE(WaitForGalleryRequests(1));
    driver->RunFor(0.4);
    ASSERT_FALSE(BubbleOpen());
    ASSERT_EQ(windows->OpenWindowsCount(), 0);
    // Kept to tell a running intro from a restarted one: the clip had at least 0.4 s before this
    // reading and gets 0.3 s after the taps, so a restart would leave it behind this value.
    float introTime = Animator()->NormalizedTime();
    ASSERT_GT(introTime, 0.2f);

    TapModule("PromotionsModule");
    input.Tap(Menu()->menuCanvas->logoButton->Object());
    // The handlers are called directly, so the lock is tested in them and does not depend on the
    // buttons being visible.
    Overlay()->OnProfileButtonClick();
    Overlay()->OnInboxButtonClick();
    driver->RunFor(0.3);
    EXPECT_EQ(app->CurrentModule(), nullptr);
    EXPECT_FALSE(Menu()->IsModuleOpen());
    EXPECT_TRUE(ModuleGalleryRequests().empty());
    EXPECT_GT(Animator()->NormalizedTime(), introTime) << "the logo did not restart the intro";
    EXPECT_EQ(inboxWindowAsked, 0);
}

TEST_F(MainMenuTest, ATapOpensTheModuleWithTheZoomAndFadeAndAnnouncesItReadyOnce) {
    StartUnlocked();
    // Read before the tap, since the transition changes the scale.
    Engine::Vector3 initial = ButtonOf("PromotionsModule")->InitialLocalScale();
    TapModule("PromotionsModule");
    ASSERT_NE(app->CurrentModule(), nullptr) << "the module exists from the start of the transition";
    EXPECT_EQ(app->CurrentModuleTag(), "promotions_module");
    EXPECT_EQ(askedModules, std::vector<SlideGalleryModuleType>{SlideGalleryModuleType::PromotionsModule});
    EXPECT_FALSE(Animator()->Enabled());

    // About halfway through the transition. The bounds are wide, 4 to 10 times the scale and 0.2
    // to 0.8 for the alpha, so the test does not depend on the exact curve or frame.
    driver->RunFor(0.25);
    EXPECT_GT(ScaleOf("PromotionsModule").x, initial.x * 4);
    EXPECT_LT(ScaleOf("PromotionsModule").x, initial.x * 10);
    EXPECT_GT(OverlayAlpha(), 0.2f);
    EXPECT_LT(OverlayAlpha(), 0.8f);
    EXPECT_EQ(readyCount, 0);

    // At 0.55 s in all the transition is over: the overlay and the menu camera are off, and the
    // object is already back at its own scale for the next time the menu shows.
    driver->RunFor(0.3);
    EXPECT_EQ(OverlayAlpha(), 0);
    EXPECT_FALSE(OverlayShown());
    EXPECT_FALSE(MenuCameraShown());
    EXPECT_EQ(ScaleOf("PromotionsModule"), initial);
    EXPECT_EQ(readyCount, 1);
    // Another second shows that the ready event is not sent again.
    driver->RunFor(1);
    EXPECT_EQ(readyCount, 1);
}

TEST_F(MainMenuTest, OnlyFourModulesAskForTheirGalleryFromTheMenu) {
    StartUnlocked();
    struct Case {
        const char* module;
        std::vector<std::string> requested;
    };
    // Three modules that ask and two that do not. The fourth one that asks is InvoicesModule,
    // which closes itself in this fixture and is checked in
    // AModuleThatClosesItselfWhileOpeningLeavesAUsableMenu.
    for (const Case& c : {Case{"PromotionsModule", {"PromotionsModule"}}, Case{"LoyaltyModule", {"LoyaltyModule"}},
                          Case{"WorkingHoursModule", {"WorkingHoursModule"}}, Case{"OffersModule", {}},
                          Case{"CatalogsModule", {}}}) {
        SCOPED_TRACE(c.module);
        // Drops the earlier rounds' requests, so the list below belongs to this module alone.
        server.ClearRequests();
        TapModule(c.module);
        driver->RunFor(0.6);
        ASSERT_NE(app->CurrentModule(), nullptr);
        EXPECT_EQ(ModuleGalleryRequests(), c.requested);
        app->CloseModule();
        // The gallery queue and the return transition both have to finish, so that the next
        // round's tap meets a menu at rest.
        ASSERT_TRUE(WaitIdle());
        driver->RunFor(0.6);
    }
}

TEST_F(MainMenuTest, RaysLongerThanThirtyUnitsOrOffTheMenuLayerOpenNothing) {
    StartUnlocked();
    Animator()->SetEnabled(false);  // it holds the objects where the intro left them
    auto* transform = ButtonOf("PromotionsModule")->Object()->GetComponent<Engine::Transform3D>();
    Engine::Vector3 rest = transform->LocalPosition();

    transform->SetLocalPosition({rest.x * 3, rest.y * 3, 36});  // the same spot on screen, farther away
    TapModule("PromotionsModule");
    EXPECT_EQ(app->CurrentModule(), nullptr);

    // The object rests at depth 12. Three times that is 36, beyond the 30 units; twice is 24,
    // within them, so here the wrong layer alone stops the tap.
    transform->SetLocalPosition({rest.x * 2, rest.y * 2, 24});  // within reach
    ButtonOf("PromotionsModule")->Object()->SetLayer(0);
    TapModule("PromotionsModule");
    EXPECT_EQ(app->CurrentModule(), nullptr);

    // The same place on the right layer opens the module, which shows that distance and layer were
    // the reasons above.
    ButtonOf("PromotionsModule")->Object()->SetLayer(Orvalis::MAIN_MENU_LAYER);
    TapModule("PromotionsModule");
    EXPECT_EQ(app->CurrentModuleTag(), "promotions_module");
}

TEST_F(MainMenuTest, ATapDuringTheTransitionIsIgnored) {
    StartUnlocked();
    TapModule("PromotionsModule");
    // The pointer is kept, so the check below notices a module that was closed and replaced, even
    // by one with the same tag.
    Module* opened = app->CurrentModule();
    ASSERT_NE(opened, nullptr);
    driver->RunFor(0.1);
    TapModule("OffersModule");
    // A request from code is turned away during the transition just like a tap.
    Menu()->OverrideOpenModule("LoyaltyModule");
    driver->RunFor(0.5);
    EXPECT_EQ(app->CurrentModule(), opened);
    EXPECT_EQ(ModuleGalleryRequests(), std::vector<std::string>{"PromotionsModule"});
    EXPECT_EQ(readyCount, 1);
    EXPECT_EQ(ScaleOf("OffersModule"), ButtonOf("OffersModule")->InitialLocalScale());
}

TEST_F(MainMenuTest, BackKeyDuringTheTransitionStopsItAndLeavesAUsableMenu) {
    StartUnlocked();
    TapModule("PromotionsModule");
    driver->RunFor(0.2);
    // Makes sure the zoom is really under way; otherwise the key press would test a menu at rest.
    ASSERT_GT(ScaleOf("PromotionsModule").x, ButtonOf("PromotionsModule")->InitialLocalScale().x * 2);
    input.PressKey(Engine::Key::Escape);
    ExpectMenuRestored("PromotionsModule");

    TapModule("LoyaltyModule");
    driver->RunFor(0.6);
    EXPECT_EQ(app->CurrentModuleTag(), "loyalty_module");
    // The stopped opening was never announced, so the one count belongs to the loyalty module.
    EXPECT_EQ(readyCount, 1);
}

TEST_F(MainMenuTest, AModuleThatClosesItselfWhileOpeningLeavesAUsableMenu) {
    StartUnlocked();
    TapModule("InvoicesModule");
    // Enough frames for the module's Start to run and close it.
    driver->Step(2);
    ExpectMenuRestored("InvoicesModule");
    // Asked for; the request itself may be dropped by the module's close before it is sent.
    EXPECT_EQ(askedModules, std::vector<SlideGalleryModuleType>{SlideGalleryModuleType::InvoicesModule});

    TapModule("PromotionsModule");
    driver->RunFor(0.6);
    EXPECT_EQ(app->CurrentModuleTag(), "promotions_module");
    EXPECT_EQ(readyCount, 1);
}

TEST_F(MainMenuTest, ClosingAModuleBringsBackTheCameraTheOverlayAndTheReturnClip) {
    StartUnlocked();
    TapModule("PromotionsModule");
    driver->RunFor(0.6);
    ASSERT_FALSE(OverlayShown());
    // Slows the inbox reply down so that the time in which the button is hidden can be observed.
    server.SetDelay("GET", MESSAGES_PATH, 0.3);
    // Counted before the close, so the wait at the end needs a new request and is not satisfied by
    // the one from the launch.
    int inboxRequests = MessageRequests();

    app->CloseModule();
    EXPECT_TRUE(MenuCameraShown());
    EXPECT_TRUE(OverlayShown());
    // Active but still transparent: the overlay fades in from here.
    EXPECT_EQ(OverlayAlpha(), 0);
    EXPECT_FALSE(Overlay()->inboxButton->Object()->ActiveSelf()) << "hidden until the inbox download";
    // Closing a module plays this return clip and not the intro, MainMenu_1.
    EXPECT_EQ(Animator()->CurrentStateName(), "MainMenu_2_Alt");
    EXPECT_TRUE(Animator()->Enabled());

    // Near the middle of the fade, which is why the alpha is checked against a range.
    driver->RunFor(0.25);
    EXPECT_GT(OverlayAlpha(), 0.3f);
    EXPECT_LT(OverlayAlpha(), 0.7f);
    driver->RunFor(0.3);
    EXPECT_EQ(OverlayAlpha(), 1);
    EXPECT_FLOAT_EQ(Animator()->NormalizedTime(), 1);
    EXPECT_EQ(ButtonOf("PromotionsModule")->Object()->GetComponent<Engine::Transform3D>()->LocalPosition().z, 12)
        << "the return clip rests every object";

    ASSERT_TRUE(WaitForMessageRequests(inboxRequests + 1));
    ASSERT_TRUE(driver->RunUntil([&] { return Overlay()->inboxButton->Object()->ActiveSelf(); }, 600));
}

TEST_F(MainMenuTest, ClosingAModuleWhileTheWelcomeTutorialIsPendingStartsIt) {
    StartUnlocked();
    TapModule("LoyaltyModule");
    driver->RunFor(0.6);
    // Hints switched off and on again inside the module: every completed id is forgotten.
    windows->EnableOnboarding(false);
    windows->EnableOnboarding(true);
    ASSERT_FALSE(MainMenu::IntroOnboardingComplete());
    app->CloseModule();
    // No step is needed in between: closing the module starts the tutorial itself.
    EXPECT_EQ(windows->ShowingOnboardingId(), "Welcome");
}

TEST_F(MainMenuTest, AnObjectWithoutAModuleResourceLeavesTheMenuAsItWas) {
    StartUnlocked();
    // Read before the tap, so the later comparison shows that nothing was asked from the server
    // for a module that cannot open.
    int galleryRequests = static_cast<int>(GalleryRequests().size());
    TapModule("ConverterModule");
    driver->RunFor(0.6);
    EXPECT_EQ(app->CurrentModule(), nullptr);
    EXPECT_FALSE(Menu()->IsModuleOpen());
    EXPECT_TRUE(OverlayShown());
    EXPECT_EQ(OverlayAlpha(), 1);
    EXPECT_TRUE(MenuCameraShown());
    EXPECT_TRUE(Animator()->Enabled());
    EXPECT_EQ(ScaleOf("ConverterModule"), ButtonOf("ConverterModule")->InitialLocalScale());
    EXPECT_EQ(static_cast<int>(GalleryRequests().size()), galleryRequests);
    EXPECT_EQ(readyCount, 0);

    // A failed opening must not leave the menu believing that a transition is running, so the next
    // tap has to work.
    TapModule("OffersModule");
    EXPECT_EQ(app->CurrentModuleTag(), "offers_module");
}

TEST_F(MainMenuTest, ATapOnTwoDimensionalUiOverAModuleObjectIsNotAlsoAModuleTap) {
    StartUnlocked();
    // A banner over the promotions object.
    Engine::RectTransform* banner = Engine::RectTransform::Create("Banner", MakeObject("BannerCanvas"));
    // The banner gets a canvas of its own, with a sorting order that puts it on top.
    banner->Object()->Parent()->AddComponent<Engine::Canvas>()->SetSortingOrder(20);
    banner->Object()->AddComponent<Engine::Image>();
    Engine::Vector2 point = ScreenPointOf("PromotionsModule");
    // With both anchors in the lower left corner, the object's screen point can be used as the
    // banner's position directly.
    banner->SetAnchors({0, 0}, {0, 0});
    banner->SetAnchoredPosition(point);
    banner->SetSizeDelta({200, 200});
    TapModule("PromotionsModule");
    driver->RunFor(0.6);
    EXPECT_EQ(app->CurrentModule(), nullptr);
    // Removed at once, so the next part tests the gallery and not the banner.
    Engine::DestroyImmediate(banner->Object()->Parent());

    // A gallery on screen (one announced by a push message) covers the whole menu.
    server.SetJson("GET", GALLERIES_PATH, Galleries({GalleryJson(30, {{"/media/a.png", ""}})}));
    OnboardingManagerSingleton::Request(SlideGalleryType::NotificationOnboarding, std::nullopt);
    ASSERT_TRUE(WaitForSlideSettled());
    ASSERT_TRUE(GalleryOnScreen());
    TapModule("PromotionsModule");
    driver->RunFor(0.6);
    EXPECT_EQ(app->CurrentModule(), nullptr);
    EXPECT_TRUE(ModuleGalleryRequests().empty());
    // Closes the gallery, so the last tap shows that the gallery alone was in the way.
    TapThroughGallery();
    ASSERT_TRUE(WaitIdle());

    TapModule("PromotionsModule");
    EXPECT_EQ(app->CurrentModuleTag(), "promotions_module");
}

TEST_F(MainMenuTest, TheLogoReplaysTheIntroOnceUnlocked) {
    StartUnlocked();
    ASSERT_EQ(Animator()->CurrentStateName(), "MainMenu_1");
    // The intro has to be finished first; only then does a time below 0.1 prove that it was
    // started again.
    ASSERT_FLOAT_EQ(Animator()->NormalizedTime(), 1);
    input.Tap(Overlay()->logoButton->Object());
    EXPECT_EQ(Animator()->CurrentStateName(), "MainMenu_1");
    EXPECT_LT(Animator()->NormalizedTime(), 0.1f);
}

TEST_F(MainMenuTest, TheInboxButtonShowsAfterTheDownloadAndOpensTheInbox) {
    StartUnlocked();
    // The button is inactive until the inbox has been downloaded, so a tap before that would reach
    // nothing.
    ASSERT_TRUE(driver->RunUntil([&] { return Overlay()->inboxButton->Object()->ActiveSelf(); }, 600));
    input.Tap(Overlay()->inboxButton->Object());
    auto* inbox = windows->GetWindow<Orvalis::UI::Windows::InboxWindow>();
    ASSERT_NE(inbox, nullptr);
    EXPECT_TRUE(inbox->IsOpen());
    // The menu must go through the provided inbox service, and ask it just once for one tap.
    EXPECT_EQ(inboxWindowAsked, 1);
}

}  // namespace

namespace {

TEST_F(MainMenuTest, TileNamesFollowTheirObjectsInTheCurrentLanguage) {
    StartUnlocked();
    auto* localization = Orvalis::ApplicationManagement::LocalizationController::Instance.Get();
    ASSERT_NE(localization, nullptr);
    ASSERT_TRUE(driver->RunUntil([&] { return localization->IsInitialized(); }, 600));
    // Labels are found by path, as in TileLabels/InvoicesModuleLabel; a missing one gives null,
    // which the callers in the loop assert on.
    auto labelOf = [this](const std::string& module) {
        Engine::SceneObject* label = Overlay()->Object()->Find("TileLabels/" + module + "Label");
        return label ? label->GetComponent<Engine::Text>() : nullptr;
    };
    struct Case {
        Orvalis::ApplicationManagement::Locale locale;
        const char* module;
        const char* name;
    };
    // InvoicesModule appears in both languages, so its label has to change from the Croatian to
    // the English name and not just be right once.
    const Case cases[] = {{Orvalis::ApplicationManagement::Locale::HR, "InvoicesModule", "Računi"},
                          {Orvalis::ApplicationManagement::Locale::HR, "WorkingHoursModule", "Radno vrijeme"},
                          {Orvalis::ApplicationManagement::Locale::EN, "InvoicesModule", "Invoices"},
                          {Orvalis::ApplicationManagement::Locale::EN, "LoyaltyModule", "Loyalty cards"}};
    for (const Case& c : cases) {
        localization->SetLocale(c.locale);
        // Gives the switch and the label update frames to run in before the text is read.
        driver->Step(2);
        Engine::Text* text = labelOf(c.module);
        ASSERT_NE(text, nullptr) << c.module;
        EXPECT_EQ(text->GetText(), c.name);
    }

    // Moved (as the intro and the return clip move it), the object keeps its name on it.
    Engine::Transform3D* tile = ButtonOf("OffersModule")->Object()->GetComponent<Engine::Transform3D>();
    // Moves the object without the clip player, so the label has to follow the object's position
    // and not a particular clip.
    tile->SetLocalPosition(tile->LocalPosition() + Engine::Vector3{0, -1, 0});
    driver->Step(1);
    Engine::Vector2 point = ScreenPointOf("OffersModule");
    Engine::Vector2 placed = labelOf("OffersModule")->Object()->GetComponent<Engine::RectTransform>()->AnchoredPosition();
    // Half a unit of tolerance covers rounding between the projected point and the placed label.
    EXPECT_NEAR(placed.x, point.x, 0.5f);
    EXPECT_NEAR(placed.y, point.y, 0.5f);
}

// The menu's resource builds its prototype with the same builder; that copy never wakes, so
// the welcome tutorial and the taps stay on the menu on screen.
TEST_F(MainMenuTest, LoadingTheMenuPrototypeLeavesTheAppOnTheLiveMenu) {
    StartUnlocked();
    // The live objects are remembered before the load, so that a prototype registering its own
    // buttons with the app would show up as a changed pointer.
    Engine::SceneObject* profile = Overlay()->profileButton->Object();
    Engine::SceneObject* inbox = Overlay()->inboxButton->Object();
    Engine::SceneObject* toggle = Overlay()->languageToggle.Get();
    ASSERT_NE(toggle, nullptr);
    EXPECT_EQ(app->profileButtonImage.Get(), profile);
    EXPECT_EQ(app->inboxButtonImage.Get(), inbox);
    EXPECT_EQ(app->localizationToggleImage.Get(), toggle);
    EXPECT_EQ(Menu()->mainCamera.Get(), app->mainCamera.Get());
    // Kept for the same reason: a second menu that woke up could change the main camera's mask.
    int cullingMask = app->mainCamera->CullingMask();

    // The check for null also makes sure that the prototype was really built; without it the
    // comparisons below would prove nothing.
    ASSERT_NE(Engine::Resources::LoadObject(Orvalis::MAIN_MENU_PATH), nullptr);
    // One frame, so that a wake or start step still waiting would have run before the comparison.
    driver->Step();
    EXPECT_EQ(app->profileButtonImage.Get(), profile);
    EXPECT_EQ(app->inboxButtonImage.Get(), inbox);
    EXPECT_EQ(app->localizationToggleImage.Get(), toggle);
    EXPECT_EQ(app->mainCamera->CullingMask(), cullingMask);
}

}  // namespace
