// The window manager: stack and sorting orders, blocker, finding or loading windows by type,
// closing the top window or all of them.
#include <gtest/gtest.h>

#include <map>

#include "tests/framework/windows/WindowFixture.hpp"

namespace {

using namespace WindowTesting;

// The three windows are only registered here; each is built when a test first asks for it. Gamma
// alone is not full screen, which gives the parenting test a different starting rect.
class WindowManagerTest : public WindowFixture {
protected:
    WindowManagerTest() {
        RegisterWindow<AlphaWindow>("Alpha");
        RegisterWindow<BetaWindow>("Beta");
        RegisterWindow<GammaWindow>("Gamma", {.size = Window::WindowSize::Small});
    }
    bool BlockerActive() const { return blockerCanvas->Object()->ActiveSelf(); }
};

// Renumbering leaves a gap below the top window for the blocker. With the parent at 10 and two
// windows open, the lower one gets 11, the blocker 12 and the upper one 13.
TEST_F(WindowManagerTest, OpenWindowsStackAboveTheParentCanvasWithTheBlockerUnderTheTop) {
    auto* a = manager->GetWindow<AlphaWindow>();
    auto* b = manager->GetWindow<BetaWindow>();
    ASSERT_TRUE(a && b);
    // Loading a window does not open it, so there is nothing to block yet.
    EXPECT_FALSE(BlockerActive());
    a->Open(true);
    b->Open(true);
    EXPECT_EQ(a->SortingOrder(), 11);
    EXPECT_EQ(b->SortingOrder(), 13);
    EXPECT_EQ(blockerCanvas->SortingOrder(), 12);
    EXPECT_TRUE(BlockerActive());
    EXPECT_EQ(manager->GetFocusedWindow(), b);

    a->Open(true);  // already open: brought to the top
    // Raising the first window renumbers the whole stack, so the second drops from 13 to 11.
    EXPECT_EQ(b->SortingOrder(), 11);
    EXPECT_EQ(a->SortingOrder(), 13);
    EXPECT_EQ(blockerCanvas->SortingOrder(), 12);
    EXPECT_EQ(manager->GetFocusedWindow(), a);

    a->Close(true);
    EXPECT_EQ(b->SortingOrder(), 11) << "no renumbering on close";
    // The blocker goes one below the new top window, 11 - 1 = 10, which equals the parent canvas
    // order.
    EXPECT_EQ(blockerCanvas->SortingOrder(), 10);
    EXPECT_EQ(manager->OpenWindowsCount(), 1) << "a window fading out counts as closed";
    b->Close(true);
    EXPECT_FALSE(BlockerActive());
    EXPECT_EQ(manager->GetFocusedWindow(), nullptr);
}

TEST_F(WindowManagerTest, GetWindowReusesTheRegisteredWindowAndReloadsAfterItWasDestroyed) {
    auto* first = manager->GetWindow<AlphaWindow>();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(manager->GetWindow<AlphaWindow>(), first);
    EXPECT_EQ(manager->GetAllWindows().size(), 1u);
    // The reference turns empty when its window is destroyed, which the plain pointer could not
    // show.
    Engine::Ref<Window> firstRef(first);
    Engine::Destroy(first->Object());
    // Destruction is completed by the frame; only then is the window gone from the manager's list.
    driver->Step();
    EXPECT_FALSE(firstRef);
    EXPECT_TRUE(manager->GetAllWindows().empty());
    auto* second = manager->GetWindow<AlphaWindow>();
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(second->IsAlive());
    EXPECT_EQ(manager->GetAllWindows().size(), 1u);
}

TEST_F(WindowManagerTest, GetWindowDoesNotHandOutAWindowThatIsBeingDestroyed) {
    auto* first = manager->GetWindow<AlphaWindow>();
    // No frame follows, so the old window still exists when the next one is requested. The manager
    // has to pass over it and load another.
    Engine::Destroy(first->Object());
    auto* second = manager->GetWindow<AlphaWindow>();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    second->Open(true);
    // The old window goes away now. Its removal must not take the new one, or the new one's place
    // in the stack, with it.
    driver->Step();
    EXPECT_TRUE(second->IsAlive());
    EXPECT_EQ(manager->OpenWindowsCount(), 1);
}

TEST_F(WindowManagerTest, GetWindowWithoutAResourceLogsAndReturnsNull) {
    EXPECT_EQ(manager->GetWindow<UnstoredWindow>(), nullptr);
    EXPECT_TRUE(log.Contains("No window resource of type UnstoredWindow under \"Windows/\"", Engine::LogLevel::Error));
}

TEST_F(WindowManagerTest, GetWindowHandsOutTheLastRegisteredOfTheTypeOrASubtype) {
    auto* stored = manager->GetWindow<AlphaWindow>();
    // Built directly and not through GetWindow: being created below the manager is enough to
    // register it. It is newer than the stored window and is also an AlphaWindow, so the lookup
    // prefers it.
    auto* special = BuildWindow<SpecialAlphaWindow>(rects[0]->Object(), "Special", {});
    EXPECT_EQ(manager->GetWindow<AlphaWindow>(), special);
    EXPECT_NE(stored, special);
}

// Size decides the parent on each GetWindow call, not just on loading. The loop changes the size
// of one loaded window, asks for it again and expects the same window under another rect.
TEST_F(WindowManagerTest, WindowsAreParentedByTheirSize) {
    const std::map<Window::WindowSize, int> expectedRect = {
        {Window::WindowSize::FullScreen, 0}, {Window::WindowSize::Center, 1},
        {Window::WindowSize::Small, 2},      {Window::WindowSize::Message, 3},
        {Window::WindowSize::Onboarding, 4}, {Window::WindowSize::TrueFullScreen, 5},
        {Window::WindowSize::Variable, 6},
    };
    auto* window = manager->GetWindow<GammaWindow>();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->Object()->Parent(), rects[2]->Object());
    for (auto [size, index] : expectedRect) {
        window->Size = size;
        EXPECT_EQ(manager->GetWindow<GammaWindow>(), window);
        EXPECT_EQ(window->Object()->Parent(), rects[index]->Object()) << int(size);
    }
}

TEST_F(WindowManagerTest, CloseFocusedWindowRespectsClosability) {
    auto* a = manager->GetWindow<AlphaWindow>();
    auto* b = manager->GetWindow<BetaWindow>();
    a->Open(true);
    b->Open(true);
    b->SetClosable(false);
    manager->CloseFocusedWindow();
    // Still two: a top window that can't be closed stops the request, and the window below it is
    // not closed in its place.
    EXPECT_EQ(manager->OpenWindowsCount(), 2);
    b->SetClosable(true);
    manager->CloseFocusedWindow();
    EXPECT_EQ(manager->GetFocusedWindow(), a);
    manager->CloseFocusedWindow();
    manager->CloseFocusedWindow();  // nothing left: nothing happens
    EXPECT_EQ(manager->OpenWindowsCount(), 0);
}

TEST_F(WindowManagerTest, CloseAllOpenWindowsClosesTopFirstClosableOrNot) {
    Window* windows[] = {manager->GetWindow<AlphaWindow>(), manager->GetWindow<BetaWindow>(),
                         manager->GetWindow<GammaWindow>()};
    for (Window* w : windows) w->Open(true);
    // The flag holds back CloseFocusedWindow only; closing all windows ignores it. It is set on
    // the bottom window, the last one to be closed.
    windows[0]->SetClosable(false);
    // Drops the three open events, so the remaining ones give the closing order: Gamma, Beta,
    // Alpha, the reverse of opening.
    staticEvents.clear();
    manager->CloseAllOpenWindows();
    EXPECT_EQ(manager->OpenWindowsCount(), 0);
    ASSERT_EQ(staticEvents.size(), 3u);
    EXPECT_EQ(staticEvents[0].window, windows[2]);
    EXPECT_EQ(staticEvents[1].window, windows[1]);
    EXPECT_EQ(staticEvents[2].window, windows[0]);
}

// The hooked window is on top and closes first, so its hook changes the stack while the two below
// are still open. A window closed by the hook must not be closed again, and one opened by it stays
// open, which is why the second case expects 1.
TEST_F(WindowManagerTest, CloseAllOpenWindowsSurvivesHandlersThatChangeTheStack) {
    RegisterWindow<HookedWindow>("Hooked");
    auto* a = manager->GetWindow<AlphaWindow>();
    auto* b = manager->GetWindow<BetaWindow>();
    auto* hooked = manager->GetWindow<HookedWindow>();
    auto* gamma = manager->GetWindow<GammaWindow>();

    struct Case {
        const char* name;
        std::function<void()> onClosed;
        int stillOpen;
    };
    Case cases[] = {
        {"closes the bottom window", [&] { a->Close(true); }, 0},
        {"opens another window", [&] { gamma->Open(true); }, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Brings every window back to closed between cases, and the 40 frames let the fades end.
        for (Window* w : manager->GetAllWindows()) w->Close(true);
        driver->Step(40);
        a->Open(true);
        b->Open(true);
        hooked->Open(true);
        // Set only after the cleanup above, and removed again after the call, so the hook runs for
        // the tested close alone.
        hooked->onClosed = c.onClosed;
        staticEvents.clear();
        manager->CloseAllOpenWindows();
        hooked->onClosed = nullptr;
        // Counts closing reports per window and leaves out the opening of Gamma. A second close of
        // the bottom window would show up as 2.
        std::map<Window*, int> closes;
        for (const auto& e : staticEvents)
            if (!e.isOpen) ++closes[e.window];
        EXPECT_EQ(closes[a], 1);
        EXPECT_EQ(closes[b], 1);
        EXPECT_EQ(closes[hooked], 1);
        EXPECT_EQ(manager->OpenWindowsCount(), c.stillOpen);
    }
}

TEST_F(WindowManagerTest, DestroyedOpenWindowLeavesTheStack) {
    auto* a = manager->GetWindow<AlphaWindow>();
    auto* b = manager->GetWindow<BetaWindow>();
    a->Open(true);
    b->Open(true);
    Engine::Destroy(b->Object());
    driver->Step();
    EXPECT_EQ(manager->OpenWindowsCount(), 1);
    EXPECT_EQ(manager->GetFocusedWindow(), a);
    // The blocker has to follow the removal: it stood at 12 under the destroyed window and must
    // now be right below the remaining one.
    EXPECT_EQ(blockerCanvas->SortingOrder(), a->SortingOrder() - 1);
}

}  // namespace
