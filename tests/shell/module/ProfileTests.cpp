// What a module shows of the signed-in user: the profile menu button's two pictures, and the
// profile view's own leave button in a module that hides its exit button.
#include <gtest/gtest.h>

#include "data/account/IAccountService.hpp"
#include "data/models/ApplicationUser.hpp"
#include "modules/promotions/views/ProfileView.hpp"
#include "tests/shell/module/ModuleFixture.hpp"

namespace {

using namespace ModuleTesting;
using Orvalis::ApplicationManagement::ApplicationUserEvent;
using Orvalis::ApplicationManagement::IAccountService;
using Orvalis::Database::Models::ApplicationUser;
using Orvalis::UI::Views::Shared::ProfileView;

// The account manager as a module sees it: a user that tests sign in and out.
class FakeAccount : public Engine::Component, public IAccountService {
public:
    // Hands out a bare pointer into the shared user, so it is null before the first SignIn and
    // again once the user is reset.
    ApplicationUser* User() const override { return user.get(); }
    UserChangedEvent& ApplicationUserChangedEvent() override { return changed; }
    Engine::Event<>& PersonalDetailsChangedEvent() override { return details; }
    void SaveAppData(std::optional<std::string>, AppDataCallback) override {}
    std::shared_ptr<Engine::Sprite> DefaultProfileImage() const override { return nullptr; }
    Nimbrel::UI::Views::Window* OfferLogInOrRegisterWindowIfUserNotLoggedIn() override { return nullptr; }

    // Registers this fake as the account service, so adding the component is all a test does to
    // have an account manager. The test below adds it before it builds the button.
    void Awake() override { Engine::Service<IAccountService>::Provide(this); }
    // Sets the user before raising the event, so a listener that reads User() instead of the
    // argument finds the same user.
    void SignIn() {
        user = std::make_shared<ApplicationUser>();
        changed.Raise(user.get(), ApplicationUserEvent::LogIn);
    }
    // Keeps the order of a real sign-out in two steps: during WillLogOut the user can still be
    // read, and by LogOut both User() and the argument are null.
    void SignOut() {
        changed.Raise(user.get(), ApplicationUserEvent::WillLogOut);
        user.reset();
        changed.Raise(nullptr, ApplicationUserEvent::LogOut);
    }

    std::shared_ptr<ApplicationUser> user;
    UserChangedEvent changed;
    Engine::Event<> details;
};

class ProfileTest : public ModuleFixture {
protected:
    ModuleMenuButton* MakeProfileButton(Engine::SceneObject* parent) {
        // The scope stays open until the return, so the profile flag and both images are set
        // before it closes.
        Engine::BuildScope scope;
        auto* button = AddButton<ModuleMenuButton>(parent, "ProfileButton");
        button->isProfileButton = true;
        button->notLoggedInImage = Engine::RectTransform::Create("SignedOut", button->Object())->Object()->AddComponent<Engine::Image>();
        button->loggedInImage = Engine::RectTransform::Create("SignedIn", button->Object())->Object()->AddComponent<Engine::Image>();
        return button;
    }
    // Reads the picture's own active flag, not whether it can be seen. The answer therefore still
    // holds while the button above it is inactive, which the disabled part of the first test
    // relies on.
    static bool SignedOutShown(ModuleMenuButton* b) { return b->notLoggedInImage->Object()->ActiveSelf(); }
    static bool SignedInShown(ModuleMenuButton* b) { return b->loggedInImage->Object()->ActiveSelf(); }

    // Builds a profile view under the module's object. Without the flag its backButton stays
    // unset, which is the case of a view that has no button to offer.
    ProfileView* MakeProfileView(bool withBackButton) {
        Engine::BuildScope scope;
        auto* view = AddView<ProfileView>(module->Object(), "Profile");
        if (withBackButton) {
            view->backButton = AddButton(view->Object(), "BackButton");
            // Starts hidden, so a test can tell whether AddExitModuleBackButton made it visible.
            view->backButton->Object()->SetActive(false);
        }
        return view;
    }
};

// Signs in and out around one button and reads both pictures. The button is built after the
// account exists, so its first state comes from a present service with a null user.
TEST_F(ProfileTest, TheProfileButtonFollowsEverySignInAndSignOut) {
    StartWithModule();
    auto* account = MakeObject("Account")->AddComponent<FakeAccount>();
    Open();
    ModuleMenuButton* button = MakeProfileButton(module->tabGroup->Object());
    EXPECT_TRUE(SignedOutShown(button));
    EXPECT_FALSE(SignedInShown(button));
    account->SignIn();
    EXPECT_FALSE(SignedOutShown(button));
    EXPECT_TRUE(SignedInShown(button));
    account->SignOut();
    EXPECT_TRUE(SignedOutShown(button));

    // While disabled it does not listen; enabling refreshes it.
    button->Object()->SetActive(false);
    account->SignIn();
    EXPECT_TRUE(SignedOutShown(button));
    button->Object()->SetActive(true);
    EXPECT_TRUE(SignedInShown(button));
    // Drops the user without raising the change event, so the button can learn of it just from the
    // details event that follows.
    account->user.reset();
    account->details.Raise();
    EXPECT_TRUE(SignedOutShown(button)) << "a personal-details change refreshes it too";
}

// No FakeAccount is added here, so the button has to settle on a picture without an account
// manager to ask.
TEST_F(ProfileTest, WithoutAnAccountManagerTheProfileButtonShowsSignedOut) {
    StartWithModule();
    Open();
    ModuleMenuButton* button = MakeProfileButton(module->tabGroup->Object());
    EXPECT_TRUE(SignedOutShown(button));
    EXPECT_FALSE(SignedInShown(button));
}

TEST_F(ProfileTest, TheBackButtonGoesIntoTheHeaderOnlyWhenTheModuleHidesItsExitButton) {
    StartWithModule({.showExitButton = true});
    Open();
    ProfileView* view = MakeProfileView(true);
    view->AddExitModuleBackButton();
    EXPECT_TRUE(module->headerControls.empty());
    EXPECT_FALSE(view->backButton->Object()->ActiveSelf());
}

// Covers the hidden exit button: the leave button moves from the view into the left header,
// becomes visible and is listed once, although it is added twice.
TEST_F(ProfileTest, TheBackButtonLeavesTheModuleFromAnyView) {
    StartWithModule({.showExitButton = false});
    Open();
    ProfileView* view = MakeProfileView(true);
    view->AddExitModuleBackButton();
    view->AddExitModuleBackButton();
    EXPECT_EQ(view->backButton->OnClick().ListenerCount(), 1u) << "a second call adds no second listener";
    ASSERT_EQ(module->headerControls.size(), 1u);
    EXPECT_EQ(module->headerControls[0].IdView.Get(), view);
    EXPECT_EQ(view->backButton->Object()->Parent(), module->leftHeaderContainer->Object());
    EXPECT_TRUE(view->backButton->Object()->ActiveSelf());

    int closed = 0;
    app->OnModuleClosed.Subscribe(app, [&] { ++closed; });
    // Moves on to another tab first, so that closing the module can be told apart from stepping
    // back to the earlier tab.
    module->tabGroup->ShowTab(1);
    view->backButton->button->Press();
    EXPECT_EQ(app->CurrentModule(), nullptr) << "forced: not one step back but out";
    EXPECT_EQ(closed, 1);
}

TEST_F(ProfileTest, WithoutAModuleOrABackButtonNothingHappens) {
    StartWithModule({.showExitButton = false});
    Open();
    ProfileView* view = MakeProfileView(false);
    view->AddExitModuleBackButton();
    EXPECT_TRUE(module->headerControls.empty());

    ProfileView* withButton = MakeProfileView(true);
    // Held separately so the last check can reach the button without going through the view.
    Engine::Ref<ButtonControl> back(withButton->backButton.Get());
    // Takes the view out from under the module's object before the module closes, so it is still
    // there to be asked when no module is open.
    withButton->Object()->SetParent(nullptr);
    app->CloseModule();
    withButton->AddExitModuleBackButton();
    EXPECT_FALSE(back->Object()->ActiveSelf());
}

}  // namespace
