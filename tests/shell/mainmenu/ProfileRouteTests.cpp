// The overlay's profile button: the promotions module opened on its profile view for a signed-in
// user, the sign-in window for a signed-out one, and a route whose module does not open (or
// closes before it is ready) leaving nothing behind that would act on a later module.
#include <gtest/gtest.h>

#include "data/account/IAccountService.hpp"
#include "data/models/ApplicationUser.hpp"
#include "engine/ui/input/Key.hpp"
#include "framework/views/View.hpp"
#include "tests/shell/onboarding/GalleryFixture.hpp"

namespace {

using namespace GalleryTesting;
using Nimbrel::UI::Views::View;
using Orvalis::ApplicationManagement::IAccountService;

// Counts the back buttons put into the header.
class ProfileTestView : public View, public Orvalis::ApplicationManagement::IProfileView {
public:
    // Static because the menu code builds the view through the registered callback, so a test has
    // no instance to hand a counter to. The fixture's constructor sets it, and
    // AddExitModuleBackButton follows it without a null check, so it has to be set before a route
    // can run.
    static inline int* backButtonsAdded = nullptr;
    void AddExitModuleBackButton() override { ++*backButtonsAdded; }
};

// An account service whose user is signed in or not, counting the sign-in offers.
class FakeAccount : public Engine::Component, public IAccountService {
public:
    bool signedIn = false;
    int offers = 0;
    Orvalis::Database::Models::ApplicationUser user;
    UserChangedEvent changed;
    Engine::Event<> details;

    // Null stands for a signed-out user. The flag is read on each call, so a test can set signedIn
    // after adding the component. The cast is needed because this const method has to return a
    // mutable pointer to its own member.
    Orvalis::Database::Models::ApplicationUser* User() const override {
        return signedIn ? const_cast<Orvalis::Database::Models::ApplicationUser*>(&user) : nullptr;
    }
    UserChangedEvent& ApplicationUserChangedEvent() override { return changed; }
    Engine::Event<>& PersonalDetailsChangedEvent() override { return details; }
    void SaveAppData(std::optional<std::string>, AppDataCallback) override {}
    std::shared_ptr<Engine::Sprite> DefaultProfileImage() const override { return nullptr; }
    // Only the offer is counted; null is returned since no window is built.
    Nimbrel::UI::Views::Window* OfferLogInOrRegisterWindowIfUserNotLoggedIn() override {
        ++offers;
        return nullptr;
    }
    void Awake() override { Engine::Service<IAccountService>::Provide(this); }
};

class ProfileRouteTest : public GalleryFixture {
protected:
    ProfileRouteTest() {
        ProfileTestView::backButtonsAdded = &backButtonsAdded;
        // Registered in the constructor, so the screen is known before StartUnlocked starts the
        // app. The profile is the module's only view and belongs to no tab.
        RegisterModuleScreen(
            {.name = "PromotionsModule",
             .tag = "promotions_module",
             .views = {[](Engine::SceneObject* views) { return AddModuleView<ProfileTestView>(views, "Profile"); }}});
    }

    // The welcome is marked as completed before the start, so that no welcome tutorial stands
    // between the test and the menu. It returns void because the ASSERT macros need that.
    void StartUnlocked() {
        MarkWelcomeCompleted();
        StartMenuApp();
        ASSERT_TRUE(WaitForGalleryRequests(2));
        ASSERT_TRUE(WaitIdle());
    }

    // Looked up afresh on each call, because the module can close between two checks. Without a
    // module, or without the view in it, the result is null and ProfileOpen() is false.
    ProfileTestView* Profile() const {
        Module* module = app->CurrentModule();
        return module ? module->GetView<ProfileTestView>() : nullptr;
    }
    bool ProfileOpen() const { return Profile() && Profile()->IsOpen(); }

    // After a route that opened nothing, a plain tap on the promotions object.
    void ExpectPlainOpening() {
        // A handler left over from the earlier route would fire on this module, open the profile
        // and add a back button. The 0.6 s give it time to do so: the signed-in test sees its
        // profile open after the same span.
        TapModule("PromotionsModule");
        ASSERT_EQ(app->CurrentModuleTag(), "promotions_module");
        EXPECT_FALSE(app->CurrentModule()->OpenedFromOverride());
        driver->RunFor(0.6);
        EXPECT_FALSE(ProfileOpen());
        EXPECT_EQ(backButtonsAdded, 0);
    }

    int backButtonsAdded = 0;
};

TEST_F(ProfileRouteTest, SignedInOpensThePromotionsModuleOnItsProfileView) {
    StartUnlocked();
    auto* account = MakeObject("Account")->AddComponent<FakeAccount>();
    account->signedIn = true;
    input.Tap(Overlay()->profileButton->Object());
    ASSERT_EQ(app->CurrentModuleTag(), "promotions_module");
    EXPECT_TRUE(app->CurrentModule()->OpenedFromOverride());
    // The module is current at once, but its profile view has to wait for the end of the
    // transition.
    EXPECT_FALSE(ProfileOpen()) << "not before the transition ends";
    driver->RunFor(0.6);
    EXPECT_TRUE(ProfileOpen());
    EXPECT_EQ(backButtonsAdded, 1);
    EXPECT_EQ(account->offers, 0);
}

TEST_F(ProfileRouteTest, SignedOutOffersTheSignInWindowAndOpensNothing) {
    StartUnlocked();
    auto* account = MakeObject("Account")->AddComponent<FakeAccount>();
    input.Tap(Overlay()->profileButton->Object());
    driver->RunFor(0.6);
    EXPECT_EQ(account->offers, 1);
    EXPECT_EQ(app->CurrentModule(), nullptr);
}

TEST_F(ProfileRouteTest, ARouteWhoseModuleDoesNotOpenLeavesNoHandlersBehind) {
    StartUnlocked();
    // The app may have subscribers of its own, so the counts are compared with those from before
    // the route and not with zero.
    std::size_t opened = app->OnModuleOpened.Count(), ready = app->OnModuleReady.Count(),
                closed = app->OnModuleClosed.Count();
    // A window is open: the menu opens nothing.
    windows->ShowOnboarding("Hint", {Orvalis::ApplicationManagement::Tutorial("General.Welcome")}, false, nullptr);
    ASSERT_EQ(windows->OpenWindowsCount(), 1);
    // Called directly and not through a tap, so the route runs even with the window in front.
    Overlay()->OnProfileButtonClick();
    EXPECT_EQ(app->CurrentModule(), nullptr);
    EXPECT_EQ(app->OnModuleOpened.Count(), opened);
    EXPECT_EQ(app->OnModuleReady.Count(), ready);
    EXPECT_EQ(app->OnModuleClosed.Count(), closed);
    // The window has to go first, or it would block the plain opening as well.
    windows->CloseAllOpenWindows();
    driver->RunFor(0.5);
    ExpectPlainOpening();
}

TEST_F(ProfileRouteTest, ARouteWhoseModuleClosesBeforeItIsReadyLeavesNoHandlersBehind) {
    StartUnlocked();
    std::size_t ready = app->OnModuleReady.Count();
    Overlay()->OnProfileButtonClick();
    ASSERT_EQ(app->CurrentModuleTag(), "promotions_module");
    // 0.2 s is still inside the transition, so the escape key closes the module before it is
    // ready. The 0.6 s that follow run past the moment at which it would have been.
    driver->RunFor(0.2);
    input.PressKey(Engine::Key::Escape);
    ASSERT_EQ(app->CurrentModule(), nullptr);
    EXPECT_EQ(app->OnModuleReady.Count(), ready);
    driver->RunFor(0.6);
    ExpectPlainOpening();
}

}  // namespace
