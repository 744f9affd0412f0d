// The profile view on the app's main scene with the account manager against the loopback
// account API: the one-time offer of the account window ("LogInShown", also across a restart),
// the version label, the lent back button, the inbox badge on the menu's and the view's inbox
// buttons, and the three account controls.
#include <gtest/gtest.h>

#include "account/controls/AccountControl.hpp"
#include "account/controls/AccountProfileImageControl.hpp"
#include "account/manager/AccountManager.hpp"
#include "account/screens/AccountScreens.hpp"
#include "account/windows/AccountWindow.hpp"
#include "engine/core/Player.hpp"
#include "engine/core/Prefs.hpp"
#include "engine/device/Application.hpp"
#include "engine/image/Sprite.hpp"
#include "engine/net/WebRequest.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/input/InputInjector.hpp"
#include "framework/controls/ButtonControl.hpp"
#include "modules/promotions/screens/ProfileScreen.hpp"
#include "shell/localization/LocalizationController.hpp"
#include "shell/controls/ProfileButtonControl.hpp"
#include "shell/mainmenu/MainMenuCanvas.hpp"
#include "shell/screens/MainMenuScreen.hpp"
#include "shell/settings/SettingsScreens.hpp"
#include "tests/shell/app/ShellFixture.hpp"
#include "userdata/inbox/ApplicationFavoritesManager.hpp"
#include "userdata/inbox/UnreadMessagesIndicator.hpp"

namespace {

using namespace ShellTesting;
using Orvalis::ApplicationManagement::AccountControl;
using Orvalis::ApplicationManagement::AccountManager;
using Orvalis::ApplicationManagement::AccountProfileImageControl;
using Orvalis::ApplicationManagement::ApplicationUserEvent;
using Orvalis::UI::Controls::UnreadMessagesIndicator;
using Orvalis::UI::Views::Shared::ProfileView;
using Orvalis::UI::Windows::AccountWindow;

constexpr const char* LOGIN = "/api/auth/login";

// The constructor only registers what the app will be built from; the app itself starts in
// Start(). A test can therefore set prefs, server replies and withMainMenu first and call Start()
// after that.
class ProfileViewTest : public ShellFixture {
protected:
    ProfileViewTest() {
        Orvalis::Account::RegisterAccountScreens();
        // The lambda reads withMainMenu when it runs, not when it is stored here, so a test's
        // change to the flag still counts as long as it comes before Start().
        addParts = [this](Orvalis::MainSceneParts& parts) {
            Orvalis::Settings::AddToMainScene(parts);
            Orvalis::Account::AddToMainScene(parts);
            if (withMainMenu) Orvalis::AddMainMenuToMainScene(parts);
        };
        // Tab 0 is a plain Home view and tab 1 the profile. Tests call ShowTab(0) to leave the
        // profile while the module stays open.
        RegisterModuleScreen({.name = "ProfileModule",
                              .tag = "profile_module",
                              .showExitButton = false,
                              .tabs = {{"HomeButton", [](Engine::SceneObject* views) {
                                            return Orvalis::ApplicationManagement::Modules::AddModuleView(views, "Home");
                                        }},
                                       {"ProfileButton", [](Engine::SceneObject* views) {
                                            return Orvalis::Promotions::BuildProfileView(views);
                                        }}},
                              .revealAtStart = true});
    }
    // Each start has its own player, so the account pointer is taken anew here, after one step.
    // The ASSERT ends only this helper, not the test that called it.
    void Start() {
        StartApp();
        driver->Step();
        account = AccountManager::Instance.Get();
        ASSERT_NE(account, nullptr);
    }
    // The next start of the app on the same data folder.
    void Restart() {
        // Running transfers are let finish first, so no request of the old run is cut off when its
        // player goes.
        ASSERT_TRUE(driver->RunUntil([] { return Engine::WebRequest::ActiveTransfers() == 0; }, 600));
        // The prefs are saved before the teardown and reloaded after it, so what the next start
        // reads has gone through the stored prefs and not just stayed in memory.
        Engine::Prefs::Save();
        // The driver was built on a reference to the player, so it is destroyed before it and
        // created again after the new one.
        driver.reset();
        player.reset();
        Engine::Prefs::Reload();
        // The process does not end between the two runs, so state kept outside the player has to
        // be reset by hand.
        Engine::SettingsStore::Default().Invalidate();
        player = std::make_unique<Engine::Player>();
        driver = std::make_unique<Engine::TestDriver>(*player);
        Start();
    }
    // Opens the module only if none is open, then opens the profile view in it. Called after
    // ShowTab(0) it comes back to the same module; called after CloseModule() it opens a new one.
    // Returns nullptr when the module has no such view, so callers check the result before using
    // it.
    ProfileView* OpenProfile() {
        if (!app->CurrentModule()) {
            app->OpenModule("ProfileModule");
            driver->Step(3);
        }
        Module* module = app->CurrentModule();
        ProfileView* view = module ? module->GetView<ProfileView>() : nullptr;
        if (!view) return nullptr;
        module->OpenView(view);
        driver->Step(30);
        return view;
    }
    // Signs in through the real request path against a canned reply. With the default blank
    // picturePath the user gets the account's default picture, which later tests compare against.
    void SignIn(const std::string& picturePath = "") {
        Engine::JsonValue reply = {
            {"Status", 0},
            {"JwtToken", {{"AccessToken", "a"}, {"RefreshToken", "r"}}},
            {"User", {{"Id", "0f8fad5b-d9cb-469f-a165-70867728950e"}, {"Email", "ana@example.invalid"},
                      {"UserName", "ana@example.invalid"}, {"DisplayName", "Ana"}, {"ProfileImagePath", picturePath}}}};
        server.SetJson("POST", LOGIN, reply.dump());
        account->LogInUsingCredentials("ana@example.invalid", "tajna");
        // A set user is not enough: the wait also lasts until the manager takes a new request,
        // because a caller may send the next one, such as the sign-out, straight away.
        ASSERT_TRUE(driver->RunUntil([&] { return account->User() && account->ReadyForNewWebRequest(); }, 300));
    }
    // Looks for an account window that is open now. A window that exists but is closed is passed
    // over, so nullptr means that none is showing.
    AccountWindow* OpenAccountWindow() {
        for (auto* window : windows->GetAllWindows())
            if (auto* found = dynamic_cast<AccountWindow*>(window); found && found->IsOpen()) return found;
        return nullptr;
    }
    // Closes the account window if it is open and leaves other windows as they are. The steps
    // after it let the closing play out before the test goes on.
    void CloseAll() {
        if (AccountWindow* window = OpenAccountWindow()) window->Close(false);
        driver->Step(30);
    }

    // Has to be set before Start(), since the scene's parts are added while the app starts.
    bool withMainMenu = false;
    // Null until Start() has run, and set again by each Restart(); a copy taken before a restart
    // must not be used after it.
    AccountManager* account = nullptr;
};

// Runs the app three times on one data folder. The mark is 0 after the signed-in opening and 1
// after the first signed-out one; from then on neither a second opening in the same run nor one
// after a restart brings the window back.
TEST_F(ProfileViewTest, TheOfferComesOnceAtTheFirstOpeningWhileSignedOutAlsoAcrossARestart) {
    Start();
    // Signed in, the first opening offers nothing and leaves the mark unset.
    SignIn();
    ASSERT_NE(OpenProfile(), nullptr);
    EXPECT_EQ(OpenAccountWindow(), nullptr);
    // The 0 passed here is also the answer for a missing key, so this holds whether the mark was
    // never written or was written as 0.
    EXPECT_EQ(Engine::Prefs::GetInt(ProfileView::LOG_IN_SHOWN, 0), 0);
    app->CloseModule();
    driver->Step(30);

    Restart();
    // The offer depends on being signed out, so the test first makes sure that the sign-in did not
    // carry over into this run.
    ASSERT_FALSE(account->User());
    ASSERT_NE(OpenProfile(), nullptr);
    AccountWindow* offered = OpenAccountWindow();
    ASSERT_NE(offered, nullptr);
    EXPECT_TRUE(offered->closeWindowOnLogin);
    // The mark is already set while the window is still open, so it does not depend on the user
    // signing in or closing the window.
    EXPECT_EQ(Engine::Prefs::GetInt(ProfileView::LOG_IN_SHOWN, 0), 1);
    CloseAll();
    app->CloseModule();
    driver->Step(30);
    ASSERT_NE(OpenProfile(), nullptr);
    EXPECT_EQ(OpenAccountWindow(), nullptr);
    app->CloseModule();
    driver->Step(30);

    Restart();
    ASSERT_NE(OpenProfile(), nullptr);
    EXPECT_EQ(OpenAccountWindow(), nullptr) << "not again after a restart";
}

TEST_F(ProfileViewTest, TheVersionFollowsTheLabelOnceHoweverOftenTheViewOpens) {
    // With the mark set before the start, the offer does not come up and no account window lies
    // over the view. The other tests that open the profile do the same.
    Engine::Prefs::SetInt(ProfileView::LOG_IN_SHOWN, 1);
    Start();
    ProfileView* view = nullptr;
    for (int i = 0; i < 3; ++i) {
        view = OpenProfile();
        ASSERT_NE(view, nullptr);
        // Leaving by the tab keeps the module, so the next OpenProfile() opens the same view
        // again. A version appended at each opening would then stand in the label three times.
        app->CurrentModule()->tabGroup->ShowTab(0);
        driver->Step(30);
    }
    EXPECT_EQ(view->versionButton->Text(), "Orvalis " + Engine::Application::Version());
    // The rows have scaled in.
    view = OpenProfile();
    // The scale is compared with exactly 1, which it reaches only when the animation has ended, so
    // the test runs well past it.
    driver->RunFor(3.0);
    EXPECT_EQ(Engine::RectTransform::Of(view->privacyButton->Object())->LocalScale().x, 1.f);
}

TEST_F(ProfileViewTest, BackButtonStepsBackOrFromTheMenuLeavesTheModuleInOneTap) {
    Engine::Prefs::SetInt(ProfileView::LOG_IN_SHOWN, 1);
    Start();
    app->OpenModule("ProfileModule");
    driver->Step(3);
    Module* module = app->CurrentModule();
    // The Home tab is shown first so that there is a view to step back to; the tap below then has
    // somewhere to go inside the module.
    module->tabGroup->ShowTab(0);
    driver->Step(30);
    ProfileView* view = OpenProfile();
    ASSERT_TRUE(view->backButton->Object()->ActiveSelf());
    Engine::InputInjector input(*driver);
    input.Tap(view->backButton->Object());
    driver->Step(30);
    EXPECT_EQ(app->CurrentModule(), module) << "an ordinary opening: one step back";
    EXPECT_FALSE(view->backButton->Object()->ActiveSelf()) << "closed, the view takes its button back";
    // The button was lent to the module's header for as long as the view was open. If it stayed in
    // this list, the header would go on holding a control of a closed view.
    EXPECT_TRUE(module->headerControls.empty());

    // As the main menu's profile button opens it.
    view = OpenProfile();
    // Called on the view that is already open, this turns the back button from a step back into an
    // exit: the same tap that kept the module above now closes it.
    view->AddExitModuleBackButton();
    input.Tap(view->backButton->Object());
    driver->Step(30);
    EXPECT_EQ(app->CurrentModule(), nullptr);
}

TEST_F(ProfileViewTest, TheBadgeCountsOnTheMenusAndTheProfilesInboxButton) {
    // The flag, the three messages and the mark are all in place before Start(), because the app
    // loads its parts and its messages from there on.
    withMainMenu = true;
    server.SetJson("GET", MESSAGES_PATH, R"([
        {"Id": 1, "Subject": "Prva", "DateFromUtc": "2026-01-05T10:00:00"},
        {"Id": 2, "Subject": "Druga", "DateFromUtc": "2026-02-05T10:00:00"},
        {"Id": 3, "Subject": "Treca", "DateFromUtc": "2026-03-05T10:00:00"}])");
    Engine::Prefs::SetInt(ProfileView::LOG_IN_SHOWN, 1);
    int refreshed = 0;
    Start();
    // The subscription can be made only once the app exists. The wait below then lasts until a
    // refresh has come in, so the counts are not read too early.
    app->OnMessagesRefreshed.Subscribe(app, [&] { ++refreshed; });
    ASSERT_TRUE(driver->RunUntil([&] { return refreshed >= 1; }, 600));
    auto* canvas = player->FindObjectOfType<Orvalis::ApplicationManagement::MainMenu::MainMenuCanvas>(true);
    ASSERT_NE(canvas, nullptr);
    auto* menuBadge = canvas->inboxButton->Object()->GetComponentInChildren<UnreadMessagesIndicator>(true);
    ASSERT_NE(menuBadge, nullptr);
    driver->Step();
    EXPECT_EQ(menuBadge->counterText->GetText(), "3");
    // The menu's profile button is the picture button, signed out showing its indicator.
    auto* profileButton = dynamic_cast<Nimbrel::UI::Controls::ProfileButtonControl*>(canvas->profileButton.Get());
    ASSERT_NE(profileButton, nullptr);
    EXPECT_TRUE(profileButton->indicatorGO->ActiveSelf());

    ProfileView* view = OpenProfile();
    ASSERT_NE(view, nullptr);
    auto* viewBadge = view->inboxButton->Object()->GetComponentInChildren<UnreadMessagesIndicator>(true);
    ASSERT_NE(viewBadge, nullptr);
    EXPECT_EQ(viewBadge->counterText->GetText(), "3");
    auto* states = Orvalis::User::ApplicationFavoritesManager::Instance.Get();
    // Of three unread messages, number 2 is read and number 3 deleted, which leaves 3 - 1 - 1 = 1.
    // No step lies between the change and the check, so the badge has to follow at once. Ids 1, 2,
    // 3 go with indexes 0, 1, 2.
    states->UpdateMessageReadState(2, true, "Druga", app->Messages()[1].get());
    states->UpdateMessageDeletedState(3, true, "Treca", app->Messages()[2].get());
    EXPECT_EQ(viewBadge->counterText->GetText(), "1");
    app->CloseModule();
    driver->Step(30);
    // The menu's badge was not the one in view when the states changed, yet it must show the same
    // count once the module is closed.
    EXPECT_EQ(menuBadge->counterText->GetText(), "1");
    states->UpdateMessageReadState(1, true, "Prva", app->Messages()[0].get());
    // With message 1 read too the count is zero, and the badge hides its background instead of
    // showing a 0.
    EXPECT_FALSE(menuBadge->backgroundImage->ActiveSelf());
}

TEST_F(ProfileViewTest, AccountControlsFollowTheAccount) {
    Engine::Prefs::SetInt(ProfileView::LOG_IN_SHOWN, 1);
    Start();
    ProfileView* view = OpenProfile();
    auto* name = view->Object()->GetComponentInChildren<AccountControl>(true);
    auto* picture = view->Object()->GetComponentInChildren<AccountProfileImageControl>(true);
    ASSERT_NE(name, nullptr);
    ASSERT_NE(picture, nullptr);
    // The app starts in Croatian.
    EXPECT_EQ(name->button->Text(), "Vaš profil\n<b>Gost</b>\n ");
    EXPECT_TRUE(picture->notLoggedInIndicator->ActiveSelf());
    EXPECT_FALSE(picture->profileImageRoot->ActiveSelf());

    // A blank picture path: the account's default picture at once.
    SignIn();
    EXPECT_EQ(name->button->Text(), "Vaš profil\n<b>Ana</b>\nana@example.invalid");
    // The card follows a language switch while it shows.
    Orvalis::ApplicationManagement::LocalizationController::Instance->SetLocale(Orvalis::ApplicationManagement::Locale::EN);
    // The new language reaches the text with the next step, so the check has to come after it.
    driver->Step();
    EXPECT_EQ(name->button->Text(), "Your profile\n<b>Ana</b>\nana@example.invalid");
    EXPECT_FALSE(picture->notLoggedInIndicator->ActiveSelf());
    EXPECT_TRUE(picture->profileImageRoot->ActiveSelf());
    EXPECT_EQ(picture->profileImage->GetSprite(), account->DefaultProfileImage());

    // On the way out the picture goes, whatever the sign-out's outcome.
    account->OnApplicationUserChanged.Raise(account->User(), ApplicationUserEvent::WillLogOut);
    EXPECT_FALSE(picture->profileImageRoot->ActiveSelf());
    EXPECT_TRUE(picture->notLoggedInIndicator->ActiveSelf());

    // A picture that arrives later: the loading indicator until then.
    account->User()->ProfileImage = nullptr;
    account->OnApplicationUserChanged.Raise(account->User(), ApplicationUserEvent::Updated);
    EXPECT_FALSE(picture->profileImageRoot->ActiveSelf());
    // A sprite made here cannot be the default picture, so the comparison below proves that the
    // late one was taken over.
    auto arrived = Engine::Sprite::Create(std::make_shared<Engine::Texture2D>(6, 4));
    account->User()->ProfileImage = arrived;
    account->User()->OnProfileImageReady.Raise();
    EXPECT_TRUE(picture->profileImageRoot->ActiveSelf());
    EXPECT_EQ(picture->profileImage->GetSprite(), arrived);

    // The name button opens the account window on the settings.
    Engine::InputInjector input(*driver);
    input.Tap(name->button->Object());
    driver->Step(30);
    AccountWindow* window = OpenAccountWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->CurrentFormKind(), Orvalis::UI::Windows::AccountWindowForm::Settings);
}

TEST_F(ProfileViewTest, TheProfileButtonShowsThePictureOnlyWhileSignedIn) {
    // The mark is not set here because this test never opens the profile view, and so no offer can
    // come up.
    Start();
    Nimbrel::UI::Controls::ProfileButtonControl* button = nullptr;
    {
        // The button is built by hand without the menu. Its indicator, mask and picture are all
        // assigned inside the scope, and the first checks read it only after the scope has ended.
        Engine::BuildScope scope;
        Engine::SceneObject* object = MakeObject("Profile");
        button = object->AddComponent<Nimbrel::UI::Controls::ProfileButtonControl>();
        button->indicatorGO = MakeObject("Indicator", object);
        button->profileImageMask = MakeObject("Mask", object);
        button->profileImage = Engine::RectTransform::Create("Picture", button->profileImageMask.Get())
                                   ->Object()
                                   ->AddComponent<Engine::Image>();
    }
    // No account event has been raised for this button yet, so it has to read the signed-out state
    // by itself.
    EXPECT_TRUE(button->indicatorGO->ActiveSelf());
    EXPECT_FALSE(button->profileImageMask->ActiveSelf());

    SignIn();
    EXPECT_FALSE(button->indicatorGO->ActiveSelf());
    EXPECT_TRUE(button->profileImageMask->ActiveSelf());
    EXPECT_EQ(button->profileImage->GetSprite(), account->DefaultProfileImage());

    // A details save that leaves no picture: none shown, and no picture event to wait for.
    account->User()->ProfileImage = nullptr;
    account->OnApplicationUserChanged.Raise(account->User(), ApplicationUserEvent::Updated);
    // The indicator stands for being signed out, not for a missing picture, so it stays hidden
    // although the sprite is now null.
    EXPECT_FALSE(button->indicatorGO->ActiveSelf());
    EXPECT_EQ(button->profileImage->GetSprite(), nullptr);
    auto arrived = Engine::Sprite::Create(std::make_shared<Engine::Texture2D>(4, 6));
    account->User()->ProfileImage = arrived;
    account->User()->OnProfileImageReady.Raise();
    EXPECT_EQ(button->profileImage->GetSprite(), arrived);
    EXPECT_TRUE(button->profileImageMask->ActiveSelf());

    // The sign-out talks to the server too, so both replies are in place before LogOutUser() is
    // called.
    server.SetJson("POST", "/api/user/save-app-data", "{}");
    server.SetJson("POST", "/api/auth/logout", "{}");
    account->LogOutUser(nullptr);
    ASSERT_TRUE(driver->RunUntil([&] { return !account->User(); }, 300));
    EXPECT_TRUE(button->indicatorGO->ActiveSelf());
    EXPECT_FALSE(button->profileImageMask->ActiveSelf());
    // The sprite is dropped and not merely hidden behind the mask, so the last user's picture
    // cannot flash up at the next sign-in.
    EXPECT_EQ(button->profileImage->GetSprite(), nullptr);
}

}  // namespace
