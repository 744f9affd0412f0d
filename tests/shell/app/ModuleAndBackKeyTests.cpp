// Opening and closing modules by name, and the back key's fixed chain.
#include <gtest/gtest.h>

#include "engine/ui/Canvas.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/input/InputInjector.hpp"
#include "modules/loyalty/scan/CodeScan.hpp"
#include "shell/sidemenu/SideMenu.hpp"
#include "tests/shell/app/ShellFixture.hpp"

namespace {

using namespace ShellTesting;
using Nimbrel::UI::Views::Window;

// Has no behaviour of its own: a distinct type is what GetWindow<TestPopup>() needs to ask for
// this window rather than another.
class TestPopup : public Window {};

class ModuleTest : public ShellFixture {
protected:
    // The popup screen has to be registered before a test asks for the window, and app is null
    // until StartApp returns, so the subscriptions come last. The step before them lets the scene
    // start first, so opened and closed record what happens from then on.
    ModuleTest() {
        Engine::Resources::RegisterScreen("Windows/TestPopup", [](Engine::SceneObject* parent) {
            // The scope stays open for the whole build, so animationData is already assigned when
            // it closes on return.
            Engine::BuildScope scope;
            auto* root = Engine::RectTransform::Create("TestPopup", parent)->Object();
            root->AddComponent<Engine::Canvas>();
            root->AddComponent<Engine::CanvasGroup>();
            root->AddComponent<TestPopup>()->animationData = std::make_shared<Nimbrel::UI::Views::ViewAnimationDataSO>();
            return root;
        });
        StartApp();
        driver->Step();
        app->OnModuleOpened.Subscribe(app, [this](Module* m) { opened.push_back(m); });
        app->OnModuleClosed.Subscribe(app, [this] { ++closed; });
    }

    std::vector<Module*> opened;
    int closed = 0;
};

TEST_F(ModuleTest, OpenModuleLoadsTheResourceUnderTheModuleParent) {
    app->OpenModule("TestModule");
    Module* module = app->CurrentModule();
    ASSERT_NE(module, nullptr);
    EXPECT_EQ(app->CurrentModuleTag(), "test_module");
    // Comparing whole vectors checks two things at once: the event was raised exactly once, and it
    // carried the module that is now current.
    EXPECT_EQ(opened, std::vector<Module*>{module});
    EXPECT_EQ(module->Object()->Parent(), app->moduleInstanceParent->Object());
    EXPECT_EQ(Nimbrel::UI::Views::IModuleHost::Current(), module);
}

TEST_F(ModuleTest, OpeningAnotherModuleClosesTheFirst) {
    RegisterModule("OtherModule", "other_module");
    app->OpenModule("TestModule");
    // The object is about to be destroyed, so a raw pointer could not be tested afterwards. The
    // Ref turns false once its object is gone.
    Engine::Ref<Engine::SceneObject> first(app->CurrentModule()->Object());
    app->OpenModule("OtherModule");
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(app->CurrentModuleTag(), "other_module");
    // The closed event has already been counted here, but the old object is only checked after a
    // frame has run. Then the new module must be the single child left under the parent.
    driver->Step();
    EXPECT_FALSE(first);
    EXPECT_EQ(app->moduleInstanceParent->Object()->ChildCount(), 1);
}

TEST_F(ModuleTest, UnknownModuleNameClosesTheOpenOneAndOpensNothing) {
    app->OpenModule("TestModule");
    Engine::Ref<Engine::SceneObject> module(app->CurrentModule()->Object());
    // The start-up download of the inbox must be counted before the baseline is taken. Otherwise
    // it could arrive late and pass for the download that closing the module causes.
    ASSERT_TRUE(WaitForMessageRequests(1));
    int requests = MessageRequests();
    // TestModule's own opening is in the list, so it is emptied to let the check below speak for
    // NoSuchModule alone.
    opened.clear();
    app->OpenModule("NoSuchModule");
    EXPECT_EQ(app->CurrentModule(), nullptr);
    // "root" is the tag reported while no module is open.
    EXPECT_EQ(app->CurrentModuleTag(), "root");
    EXPECT_EQ(closed, 1);
    EXPECT_TRUE(opened.empty());
    ASSERT_TRUE(WaitForMessageRequests(requests + 1)) << "the close downloads the inbox again";
    // No separate step is needed before this check, because the wait above has run frames since
    // the close.
    EXPECT_FALSE(module);
}

TEST_F(ModuleTest, CloseModuleWithNoneOpenDoesNothing) {
    ASSERT_TRUE(WaitForMessageRequests(1));
    auto* popup = windows->GetWindow<TestPopup>();
    // The open popup is the witness here: closing a module also closes windows, so a count that
    // stays at 1 shows that CloseModule did not get that far.
    popup->Open(true);
    app->CloseModule();
    EXPECT_EQ(closed, 0);
    EXPECT_EQ(windows->OpenWindowsCount(), 1);
    // Gives a wrongly started second download time to reach the server before the count is
    // compared with the start-up request.
    driver->Step(30);
    EXPECT_EQ(MessageRequests(), 1);
}

TEST_F(ModuleTest, CloseModuleClosesEveryWindowAndDropsPendingRequests) {
    app->OpenModule("TestModule");
    auto* popup = windows->GetWindow<TestPopup>();
    // A window that refuses the back key must still go when its module closes, so the popup is
    // made non-closable on purpose.
    popup->SetClosable(false);
    popup->Open(true);
    server.SetJson("GET", "/api/slow", "{}");
    // The long delay keeps the request unanswered while the module is being closed.
    server.SetDelay("GET", "/api/slow", 2.0);
    bool answered = false;
    // Success and error set the same flag, because a dropped request must call neither callback.
    Orvalis::Database::Controller::DatabaseContext::Instance->GET<std::vector<int>>(
        "slow", [&](std::vector<int>) { answered = true; }, [&](const std::string&) { answered = true; });
    // The request must have reached the server before the close; without an open connection there
    // would be nothing to hang up on.
    ASSERT_TRUE(driver->RunUntil([&] { return !server.RequestsTo("GET", "/api/slow").empty(); }, 600));
    app->CloseModule();
    EXPECT_EQ(windows->OpenWindowsCount(), 0);
    EXPECT_FALSE(popup->IsOpen());
    // Waiting for the hang-up (rather than for frames) lets a request that was not dropped
    // be answered first, so the check below can fail.
    EXPECT_TRUE(server.WaitForDroppedConnections(1, 5.0)) << "closing the module hangs up on the request";
    // Leaves frames in which a late callback could still be delivered.
    driver->Step(30);
    EXPECT_FALSE(answered);
}

TEST_F(ModuleTest, InvokeModuleReadyRaisesTheEvent) {
    int ready = 0;
    app->OnModuleReady.Subscribe(app, [&] { ++ready; });
    app->InvokeModuleReady();
    EXPECT_EQ(ready, 1);
}

class BackKeyTest : public ModuleTest {
protected:
    // Sends one Escape press through the input system, as a device's back key would arrive. Tests
    // check the result directly after the call, without a step of their own.
    void PressBack() {
        Engine::InputInjector input(*driver);
        input.PressKey(Engine::Key::Escape);
    }
};

TEST_F(BackKeyTest, NonClosableWindowOnTopStopsTheChain) {
    app->OpenModule("TestModule");
    auto* popup = windows->GetWindow<TestPopup>();
    popup->SetClosable(false);
    popup->Open(true);
    // One press must end at the popup: neither the popup, the module behind it nor the app may
    // react by closing.
    PressBack();
    EXPECT_TRUE(popup->IsOpen());
    EXPECT_NE(app->CurrentModule(), nullptr) << "the module is not left";
    EXPECT_FALSE(player->QuitRequested());
}

TEST_F(BackKeyTest, ClosableWindowOnTopCloses) {
    app->OpenModule("TestModule");
    auto* popup = windows->GetWindow<TestPopup>();
    popup->Open(true);
    PressBack();
    EXPECT_FALSE(popup->IsOpen());
    EXPECT_NE(app->CurrentModule(), nullptr);
}

// Three presses peel off one layer each: the first ends the scan with the menu still open, the
// second closes the menu with the module still open, and the third leaves the module. The app must
// not quit at any of them.
TEST_F(BackKeyTest, CodeScanIsLeftBeforeTheSideMenuAndTheModule) {
    app->OpenModule("TestModule");
    auto* menu = MakeObject("SideMenu")->AddComponent<Orvalis::UI::Controls::SideMenu>();
    menu->OpenMenu();
    auto* scan = MakeObject("CodeScan")->AddComponent<CodeScan>();
    int done = 0;
    scan->onDone = [&] {
        ++done;
        Engine::Destroy(scan->Object());  // the loyalty controller ends the scan
    };
    PressBack();
    EXPECT_EQ(done, 1);
    EXPECT_TRUE(menu->IsOpen());
    // The scan object was only marked by Destroy. A frame has to pass before it is gone, so that
    // the next press can reach the menu.
    driver->Step();
    PressBack();
    EXPECT_FALSE(menu->IsOpen());
    EXPECT_EQ(Orvalis::UI::Controls::SideMenu::Instance.Get(), nullptr);
    EXPECT_NE(app->CurrentModule(), nullptr);
    PressBack();
    EXPECT_EQ(app->CurrentModule(), nullptr) << "the module's back step leaves it";
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(player->QuitRequested());
}

// With no window, scan, menu or module open, nothing earlier in the chain takes the key, so the
// press ends in a quit request.
TEST_F(BackKeyTest, BackOnTheMainMenuQuits) {
    PressBack();
    EXPECT_TRUE(player->QuitRequested());
}

}  // namespace
