// The sign-in window offered by the profile button: opened through the windows controller and
// closing itself after a sign-in only when nobody was signed in.
#include <gtest/gtest.h>

#include "account/AccountFixture.hpp"
#include "account/screens/AccountScreens.hpp"
#include "account/windows/AccountWindow.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/RectTransform.hpp"
#include "shell/app/WindowsController.hpp"

namespace {

using namespace AccountTesting;
using Orvalis::ApplicationManagement::WindowsController;
using Orvalis::UI::Windows::AccountWindow;

// The constructor sets up the screens, a canvas and the windows controller but no account manager.
// Each test decides for itself whether to call Build, which lets the last one run without a
// manager.
class AccountWindowTests : public AccountFixture {
protected:
    AccountWindowTests() {
        Orvalis::Account::RegisterAccountScreens();
        Engine::BuildScope scope;
        Engine::RectTransform* canvasRect = Engine::RectTransform::Create("WindowsCanvas", nullptr);
        auto* canvas = canvasRect->Object()->AddComponent<Engine::Canvas>();
        windows = canvasRect->Object()->AddComponent<WindowsController>();
        windows->parentCanvas = canvas;
        windows->fullScreenRect = Engine::RectTransform::Create("FullScreen", canvasRect->Object());
    }
    void SignIn() {
        // Only the access token is written, straight into the preferences, and that is enough to
        // start a refresh. A second call puts access-1 back, whatever the first sign-in stored.
        Engine::Prefs::SetString(AccountManager::ACCESS_TOKEN, "access-1");
        ServeRefresh("access-2");
        // One sign-in adds two events, WillLogIn and LogIn. Counting from the current size lets a
        // test sign in more than once.
        std::size_t before = seen.size();
        account->LogInUsingStoredTokens(nullptr, false);
        ASSERT_TRUE(driver->RunUntil([&] { return seen.size() == before + 2; }, 300));
    }

    WindowsController* windows = nullptr;
};

TEST_F(AccountWindowTests, OpensAndClosesItselfAfterASignIn) {
    Build();
    AccountWindow* window = AccountWindow::OfferLogInOrRegisterWindowIfUserNotLoggedIn();
    ASSERT_TRUE(window);
    EXPECT_TRUE(window->IsOpen());
    // Nobody is signed in, so the window is marked to close at the next sign-in.
    EXPECT_TRUE(window->closeWindowOnLogin);
    EXPECT_EQ(windows->GetFocusedWindow(), window);

    SignIn();
    // Gives the closing time to finish. The mark is cleared along with it, so it does not carry
    // over to a later opening.
    driver->RunFor(1.0);
    EXPECT_FALSE(window->IsOpen());
    EXPECT_FALSE(window->closeWindowOnLogin);
}

TEST_F(AccountWindowTests, WithAUserSignedInItStaysOpenThroughARefresh) {
    Build();
    SignIn();
    // The manager's own method returns a more general type, hence the cast.
    AccountWindow* window = static_cast<AccountWindow*>(account->OfferLogInOrRegisterWindowIfUserNotLoggedIn());
    ASSERT_TRUE(window);
    EXPECT_TRUE(window->IsOpen());
    EXPECT_FALSE(window->closeWindowOnLogin);
    // A user already exists, so this sign-in is only a token refresh. It runs for the same second
    // as the test above, long enough for a marked window to have closed.
    SignIn();
    driver->RunFor(1.0);
    EXPECT_TRUE(window->IsOpen());
}

// Build is not called, so there is no manager to ask about a user. The window still opens, and the
// mark stays off.
TEST_F(AccountWindowTests, WithoutAnAccountManagerItOpensWithoutTheMark) {
    AccountWindow* window = AccountWindow::OfferLogInOrRegisterWindowIfUserNotLoggedIn();
    ASSERT_TRUE(window);
    EXPECT_TRUE(window->IsOpen());
    EXPECT_FALSE(window->closeWindowOnLogin);
}

}  // namespace
