/*
 * Checks how a window shows a portrait screen and how SDL events become the app's input. Plain
 * geometry is tested first through static functions. Other tests build SDL events by hand, pass
 * them to HandleEvent, step the app with the fixture's driver, and read the outcome from Input or
 * from components in the scene, so an event has to go in before the step that is meant to show it.
 * Two tests open a window through SDL's off-screen driver and skip when that fails. The last test
 * checks the text that sums up frame times.
 */
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include "FrontEndFixture.hpp"
#include "engine/frontend/FrameTimes.hpp"
#include "engine/frontend/WindowFrontEnd.hpp"
#include "engine/ui/input/EventSystem.hpp"
#include "engine/ui/input/Input.hpp"

using namespace Engine;
using Viewport = WindowFrontEnd::Viewport;

namespace {

TEST(WindowFrontEndGeometry, ScreenFitsTheWindowCentredWithBars) {
    struct Case {
        int w, h;
        Viewport expected;
    };
    // The scale is the smaller of the two ratios: 740x960 gives min(740/1080, 960/1920) = 0.5, so
    // the picture is 540x960 and the spare 200 pixels split into 100 on either side. In a 1x1
    // window the exact width would be 0.56, yet one pixel is expected, so a side must not shrink
    // to zero.
    const Case cases[] = {
        {540, 960, {0, 0, 540, 960}},     // the phone's proportions: no bars
        {1080, 1920, {0, 0, 1080, 1920}},
        {740, 960, {100, 0, 540, 960}},   // wider: bars left and right
        {540, 1160, {0, 100, 540, 960}},  // taller: bars above and below
        {1, 1, {0, 0, 1, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        EXPECT_EQ(WindowFrontEnd::FitViewport(c.w, c.h, 1080, 1920), c.expected);
    }
}

// Window y runs down and screen y runs up, so y is flipped as well as scaled. Here one window
// pixel is two screen units: (370, 480) becomes ((370 - 100) * 2, 1920 - 480 * 2) = (540, 960).
TEST(WindowFrontEndGeometry, WindowPointsBecomeScreenPointsWithTheOriginLowerLeft) {
    Viewport v{100, 0, 540, 960};
    Vector2 screen{1080, 1920};
    EXPECT_EQ(*WindowFrontEnd::ToScreen({100, 0}, v, screen, false), Vector2(0, 1920));
    EXPECT_EQ(*WindowFrontEnd::ToScreen({640, 960}, v, screen, false), Vector2(1080, 0));
    EXPECT_EQ(*WindowFrontEnd::ToScreen({370, 480}, v, screen, false), Vector2(540, 960));
    // The last argument decides what a point on a bar gives: false yields no point, true clamps it
    // to the nearest edge, so x 50 becomes 0.
    EXPECT_FALSE(WindowFrontEnd::ToScreen({50, 480}, v, screen, false)) << "on the bar";
    EXPECT_EQ(*WindowFrontEnd::ToScreen({50, 480}, v, screen, true), Vector2(0, 960));
}

class WindowFrontEndTest : public Testing::FrontEndFixture {
protected:
    WindowFrontEndTest() {
        options.width = 1080;
        options.height = 1920;
        options.windowWidth = 740;  // bars of 100 pixels on either side
        options.windowHeight = 960;
    }
    // SDL_Event is a union, so the coordinates go into the member that belongs to the type. The
    // button state stays zero even for a press, which leaves the type to tell press from release.
    static SDL_Event Mouse(Uint32 type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x;
            e.motion.y = y;
        } else {
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = x;
            e.button.y = y;
        }
        return e;
    }
    static SDL_Event KeyEvent(Uint32 type, SDL_Keycode code, bool repeat = false) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = code;
        e.key.repeat = repeat ? 1 : 0;
        return e;
    }
    FrontEndOptions options;
};

TEST_F(WindowFrontEndTest, MousePressDragAndReleaseArePointerEventsOnTheScreen) {
    WindowFrontEnd window(*player, options);
    BuildScene(1080, 1920);
    // The button covers x 270..810, y 480..720 of the screen; its centre is window (370, 660).
    window.HandleEvent(Mouse(SDL_MOUSEBUTTONDOWN, 370, 660));
    driver->Step(1);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_EQ(Input::MousePosition(), Vector2(540, 600));
    window.HandleEvent(Mouse(SDL_MOUSEBUTTONUP, 370, 660));
    driver->Step(1);
    EXPECT_EQ(buttonTaps->taps, 1);

    // A press on the bar beside the screen is no touch.
    window.HandleEvent(Mouse(SDL_MOUSEBUTTONDOWN, 50, 660));
    driver->Step(1);
    EXPECT_FALSE(Input::GetMouseButton(0));
    window.HandleEvent(Mouse(SDL_MOUSEBUTTONUP, 50, 660));

    // A drag that leaves the screen stays on its edge until released.
    window.HandleEvent(Mouse(SDL_MOUSEBUTTONDOWN, 370, 100));
    // x 10 lies on the left bar, where a new press is ignored. The pointer is already down here,
    // so the point is clamped to x 0 instead of dropped.
    window.HandleEvent(Mouse(SDL_MOUSEMOTION, 10, 100));
    driver->Step(1);
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_EQ(Input::MousePosition().x, 0);
    window.HandleEvent(Mouse(SDL_MOUSEBUTTONUP, 10, 100));
    driver->Step(1);
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_EQ(buttonTaps->taps, 1);
}

TEST_F(WindowFrontEndTest, EscapeAndBackspaceAreTheBackKeyUnlessTextIsEdited) {
    WindowFrontEnd window(*player, options);
    BuildScene(1080, 1920);
    window.HandleEvent(KeyEvent(SDL_KEYDOWN, SDLK_ESCAPE));
    window.HandleEvent(KeyEvent(SDL_KEYDOWN, SDLK_ESCAPE, true));  // held: no second back
    driver->Step(1);
    window.HandleEvent(KeyEvent(SDL_KEYUP, SDLK_ESCAPE));
    window.HandleEvent(KeyEvent(SDL_KEYDOWN, SDLK_BACKSPACE));
    driver->Step(1);
    window.HandleEvent(KeyEvent(SDL_KEYUP, SDLK_BACKSPACE));
    driver->Step(1);
    EXPECT_EQ(watcher->backs, 2);
    EXPECT_EQ(watcher->backspaces, 0);

    EventSystem::Ensure()->SetSelectedObject(sink->Object());
    EXPECT_TRUE(WindowFrontEnd::IsEditingText());
    window.HandleEvent(KeyEvent(SDL_KEYDOWN, SDLK_BACKSPACE));
    driver->Step(1);
    window.HandleEvent(KeyEvent(SDL_KEYUP, SDLK_BACKSPACE));
    // For text a repeat does count, unlike for the back key: one fresh press and one repeat make
    // two backspaces, while the back count stays at 2.
    window.HandleEvent(KeyEvent(SDL_KEYDOWN, SDLK_BACKSPACE, true));  // held: deletes on
    driver->Step(1);
    EXPECT_EQ(watcher->backs, 2);
    EXPECT_EQ(watcher->backspaces, 2);

    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    // The event holds its text in a fixed char array, so the copy is bounded by its size. The
    // three characters take 2 + 2 + 3 = 7 bytes in UTF-8 and must arrive unbroken.
    SDL_strlcpy(text.text.text, "žć€", sizeof text.text.text);
    window.HandleEvent(text);
    driver->Step(1);
    EXPECT_EQ(sink->text, "žć€");
}

TEST_F(WindowFrontEndTest, WheelScrollsWhereTheMouseIs) {
    WindowFrontEnd window(*player, options);
    BuildScene(1080, 1920);
    struct ScrollCatcher : Component, IScrollHandler {
        void OnScroll(PointerEventData& data) override {
            delta = data.scrollDelta;
            ++count;
        }
        Vector2 delta;
        int count = 0;
    };
    auto* catcher = button->Object()->AddComponent<ScrollCatcher>();
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.y = 2;
    // The wheel event carries its own mouse position and no motion event came before it, so the
    // target has to be found from these two fields.
    wheel.wheel.mouseX = 370;
    wheel.wheel.mouseY = 660;
    window.HandleEvent(wheel);
    driver->Step(1);
    EXPECT_EQ(catcher->count, 1);
    EXPECT_EQ(catcher->delta, Vector2(0, 2));
    wheel.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
    window.HandleEvent(wheel);
    driver->Step(1);
    EXPECT_EQ(catcher->delta, Vector2(0, -2));
}

TEST_F(WindowFrontEndTest, MinimisingPausesTheAppOnceAndRestoringResumesIt) {
    WindowFrontEnd window(*player, options);
    struct PauseWatcher : Component {
        void OnApplicationPause(bool paused) override { calls.push_back(paused); }
        std::vector<bool> calls;
    };
    auto* watcher = MakeObject("PauseWatcher")->AddComponent<PauseWatcher>();
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    // Each kind is sent twice but may cause one call, so a repeated event has to be swallowed. No
    // step runs in between: the calls come straight from HandleEvent.
    for (auto kind : {SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_RESTORED,
                      SDL_WINDOWEVENT_RESTORED}) {
        e.window.event = static_cast<Uint8>(kind);
        window.HandleEvent(e);
    }
    EXPECT_EQ(watcher->calls, (std::vector<bool>{true, false}));
}

TEST_F(WindowFrontEndTest, WithoutADisplayNoWindowOpens) {
    Testing::NoDisplay noDisplay;
    WindowFrontEnd window(*player, options);
    std::string error;
    EXPECT_FALSE(window.Open(&error));
    EXPECT_NE(error.find("no display"), std::string::npos) << error;
    EXPECT_EQ(window.Run(), 1);
}

// SDL's off-screen driver runs the whole window loop with no display at all.
TEST_F(WindowFrontEndTest, OffScreenWindowRunsFramesDrawsAndQuitsWithTheApp) {
    Testing::NoDisplay noDisplay;
    // SDL reads this variable when its video part starts, so it must be set before Open.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    BuildScene(1080, 1920);
    struct QuitAfter : Component {
        void Update() override {
            // Nothing else in this test ends Run. The request falls in the fifth Update, and the
            // count of 5 checked below shows that no further one follows.
            if (++frames == 5) Player::Current()->RequestQuit();
        }
        int frames = 0;
    };
    auto* quitter = MakeObject("Quitter")->AddComponent<QuitAfter>();
    WindowFrontEnd window(*player, options);
    std::string error;
    if (!window.Open(&error)) GTEST_SKIP() << "SDL has no off-screen driver here: " << error;
    EXPECT_EQ(window.Run(), 0);
    EXPECT_EQ(quitter->frames, 5);
    EXPECT_TRUE(log.Contains("First frame drawn"));
}

// The first finger is the pointer (SDL reports it as the mouse too); a second one is a touch
// of its own, placed through the window's size, so two fingers pinch.
TEST_F(WindowFrontEndTest, ASecondFingerIsATouchBesideThePointerUntilItLifts) {
    Testing::NoDisplay noDisplay;
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    BuildScene(1080, 1920);
    WindowFrontEnd window(*player, options);
    std::string error;
    if (!window.Open(&error)) GTEST_SKIP() << "SDL has no off-screen driver here: " << error;
    auto finger = [](Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        return e;
    };
    // Window 740x960 with bars of 100 on either side: window x 0.5 is the screen's middle.
    window.HandleEvent(finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f));
    // SDL would send this mouse press for the first finger by itself; the test has to play both
    // events, and they must count as one touch.
    window.HandleEvent(Mouse(SDL_MOUSEBUTTONDOWN, 370, 480));
    driver->Step(1);
    EXPECT_EQ(Input::TouchCount(), 1) << "the first finger is the pointer alone";

    window.HandleEvent(finger(SDL_FINGERDOWN, 2, 0.5f, 0.25f));
    driver->Step(1);
    // Index 0 is the pointer and index 1 the second finger, so the count is asserted before index
    // 1 is read. Finger positions are fractions of the window: 0.25 is window y 240, hence screen
    // y 1920 - 240 * 2 = 1440.
    ASSERT_EQ(Input::TouchCount(), 2);
    EXPECT_EQ(Input::GetTouchPosition(1), Vector2(540, 1440));
    window.HandleEvent(finger(SDL_FINGERMOTION, 2, 0.5f, 0.75f));
    driver->Step(1);
    ASSERT_EQ(Input::TouchCount(), 2);
    EXPECT_EQ(Input::GetTouchPosition(1), Vector2(540, 480));

    window.HandleEvent(finger(SDL_FINGERUP, 2, 0.5f, 0.75f));
    driver->Step(1);
    EXPECT_EQ(Input::TouchCount(), 1);
    window.HandleEvent(Mouse(SDL_MOUSEBUTTONUP, 370, 480));
    window.HandleEvent(finger(SDL_FINGERUP, 1, 0.5f, 0.5f));
    driver->Step(1);
    EXPECT_EQ(Input::TouchCount(), 0);
}

TEST(FrameTimes, SummedUpAsMedianNinetyNinthPercentileAndRedrawnShare) {
    FrameTimes times;
    EXPECT_EQ(times.Summary(5), "") << "nothing drawn, nothing to say";
    // 100 frames: 1 ms to 100 ms, each painting a quarter of the picture again.
    for (int ms = 100; ms >= 1; --ms) times.Add(ms, 0.25);
    // The times went in from longest to shortest, so the percentiles depend on sorting: the 50th
    // of 100 is 50 ms and the 99th is 99 ms. The 5 is the length passed in by the caller.
    EXPECT_EQ(times.Summary(5),
              "Frame times over the last 5 s: p50 50.0 ms, p99 99.0 ms, 100 frames drawn, 25 % of the picture drawn "
              "again a frame");
    times.Add(3.04, 1);
    EXPECT_EQ(times.Summary(5),
              "Frame times over the last 5 s: p50 3.0 ms, p99 3.0 ms, 1 frames drawn, 100 % of the picture drawn again a "
              "frame")
        << "each summary starts a new stretch";
}

}  // namespace

