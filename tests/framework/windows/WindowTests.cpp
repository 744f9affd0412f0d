// Window behaviour on top of the view: Fade property, static events, close button, slides,
// destroy on close, the header's wiring.
#include <gtest/gtest.h>

#include "engine/core/Time.hpp"
#include "tests/framework/windows/WindowFixture.hpp"

namespace {

using namespace WindowTesting;
using FadeState = View::FadeState;

// Each test builds one window with Make, drives it through Open, Close and the driver's steps,
// then reads the fade state from the window and the slide from the anchored position held in rect.
class WindowTest : public WindowFixture {
protected:
    template <class T = AlphaWindow>
    T* Make(WindowOptions options = {}) {
        T* window = BuildWindow<T>(rects[0]->Object(), "Window", options);
        // The template keyword is required because the type of window depends on T; without it the
        // compiler would read the angle bracket as a less-than sign.
        rect = window->Object()->template GetComponent<Engine::RectTransform>();
        return window;
    }
    // Null until Make has run, and replaced by each further Make.
    Engine::RectTransform* rect = nullptr;
};

TEST_F(WindowTest, FadePropertyDecidesAndTheArgumentIsIgnored) {
    AlphaWindow* window = Make();
    // The argument asks for no fade, yet the window is FadingIn: the Fade property, on here, wins.
    window->Open(false);
    EXPECT_EQ(window->GetFadeState(), FadeState::FadingIn);
    EXPECT_FLOAT_EQ(rect->AnchoredPosition().y, -2000) << "slides in from 2000 below";
    driver->Step(40);
    EXPECT_EQ(window->GetFadeState(), FadeState::FadedIn);

    window->SetFade(false);
    // The mirrored case: the argument asks for a fade, but with the property off the window is
    // FadedOut and inactive within the call, with no step between.
    window->Close(true);
    EXPECT_EQ(window->GetFadeState(), FadeState::FadedOut);
    EXPECT_FALSE(window->Object()->ActiveSelf());
}

TEST_F(WindowTest, StaticEventCarriesTheSamePairsAsTheView) {
    AlphaWindow* window = Make();
    int viewEvents = 0;
    window->OnViewOpenStateUpdated.Subscribe([&](View*, bool, bool) { ++viewEvents; });
    window->Open(true);
    window->Open(true);
    window->Close(true);
    window->Close(true);
    ASSERT_EQ(staticEvents.size(), 4u);
    // Each pair is the new state, then the old one. Only the first and third differ within the
    // pair, which is why the view's own event is counted twice and the static one four times.
    std::pair<bool, bool> expected[] = {{true, false}, {true, true}, {false, true}, {false, false}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(staticEvents[i].window, window);
        EXPECT_EQ(std::make_pair(staticEvents[i].isOpen, staticEvents[i].wasOpen), expected[i]) << i;
    }
    EXPECT_EQ(viewEvents, 2) << "repeated requests raise only the static event";
}

TEST_F(WindowTest, CloseButtonFollowsClosability) {
    AlphaWindow* window = Make({.withHeader = true});
    auto* closeObject = window->Header()->CloseButton()->Object();
    window->SetClosable(false);
    window->Open(true);
    EXPECT_FALSE(closeObject->ActiveSelf());
    // Without a fade the close is complete when the call returns, so the next Open starts from a
    // closed window and has to set the button anew.
    window->SetFade(false);
    window->Close(true);
    window->SetClosable(true);
    window->Open(true);
    EXPECT_TRUE(closeObject->ActiveSelf()) << "shown again once closable";
}

TEST_F(WindowTest, HeaderButtonsCloseAndApplyAndClose) {
    class ApplyingWindow : public Window {
    public:
        int applied = 0;
        // Counts the call and passes it on, so the window still closes. The plain close button
        // must leave the count at 0.
        void ApplyAndClose(bool fade) override {
            ++applied;
            Window::ApplyAndClose(fade);
        }
    };
    auto* window = Make<ApplyingWindow>({.withHeader = true});
    WindowHeader* header = window->Header();
    header->SetTitleText("Naslov");
    EXPECT_EQ(header->TitleText(), "Naslov");

    window->Open(true);
    driver->Step(40);
    header->CloseButton()->button->Press();
    EXPECT_EQ(window->GetFadeState(), FadeState::FadingOut);
    EXPECT_EQ(window->applied, 0);
    // Lets the fade-out end, so that the second button is tried on a window that was opened
    // afresh.
    driver->Step(40);

    window->Open(true);
    driver->Step(40);
    header->ApplyAndCloseButton()->button->Press();
    EXPECT_EQ(window->applied, 1);
    EXPECT_EQ(window->GetFadeState(), FadeState::FadingOut);
}

TEST_F(WindowTest, DestroyOnCloseWaitsForTheEndOfTheFadeOut) {
    AlphaWindow* window = Make({.destroyOnClose = true});
    // A Ref turns false once its object is destroyed, so it can be tested afterwards where the
    // window pointer could not.
    Engine::Ref<Engine::SceneObject> object(window->Object());
    window->Open(true);
    driver->Step(40);
    window->Close(true);
    driver->Step(1);
    EXPECT_TRUE(object) << "still fading out";
    driver->Step(40);
    EXPECT_FALSE(object);
}

TEST_F(WindowTest, DestroyOnCloseWithoutFadeEndsTheWindowAtTheClose) {
    AlphaWindow* window = Make({.destroyOnClose = true});
    window->SetFade(false);
    Engine::Ref<Engine::SceneObject> object(window->Object());
    window->Open(true);
    window->Close(true);
    driver->Step(1);
    EXPECT_FALSE(object);
}

TEST_F(WindowTest, SlideInEndsAtOriginWhateverTheStoredPosition) {
    AlphaWindow* window = Make({.storedPosition = {30, 500}});
    window->Open(true);
    EXPECT_FLOAT_EQ(rect->AnchoredPosition().x, 30);
    // Only y is displaced: the slide starts 2000 below the stored 500, at -1500, while x keeps its
    // 30. Both then run to 0, not back to the stored position.
    EXPECT_FLOAT_EQ(rect->AnchoredPosition().y, 500 - 2000);
    driver->Step(15);
    EXPECT_GT(rect->AnchoredPosition().y, -1500);
    EXPECT_LT(rect->AnchoredPosition().y, 0);
    driver->Step(20);
    EXPECT_FLOAT_EQ(rect->AnchoredPosition().x, 0);
    EXPECT_FLOAT_EQ(rect->AnchoredPosition().y, 0);
}

TEST_F(WindowTest, SlideOutGoesFromOriginTo2000BelowWhereItStood) {
    AlphaWindow* window = Make();
    window->Open(true);
    driver->Step(40);
    Engine::Time::SetTimeScale(2);  // the slide (scaled time) ends before the fade (real time)
    window->Close(true);
    driver->Step(40);
    EXPECT_FLOAT_EQ(rect->AnchoredPosition().y, -2000);
}

TEST_F(WindowTest, WhileTimeIsStoppedAWindowFadesButDoesNotMove) {
    AlphaWindow* window = Make();
    // A scale of 0 holds back the slide, which runs on scaled time, but not the fade, which runs
    // on real time. Setting it to 1 again lets the same slide finish.
    Engine::Time::SetTimeScale(0);
    window->Open(true);
    driver->Step(40);
    EXPECT_EQ(window->GetFadeState(), FadeState::FadedIn);
    EXPECT_FLOAT_EQ(window->GetCanvasGroup()->Alpha(), 1);
    EXPECT_FLOAT_EQ(rect->AnchoredPosition().y, -2000);
    Engine::Time::SetTimeScale(1);
    driver->Step(40);
    EXPECT_FLOAT_EQ(rect->AnchoredPosition().y, 0);
}

TEST_F(WindowTest, CutOffSlideOutMovesTheNextSlideInStart) {
    AlphaWindow* window = Make();
    window->Open(true);
    driver->Step(40);
    Engine::Time::SetTimeScale(0.5f);  // the fade ends half-way through the slide
    window->Close(true);
    driver->Step(40);
    EXPECT_FALSE(window->Object()->ActiveSelf());
    // About half of the 2000 is covered when the fade ends and deactivates the window, so the wide
    // bounds only ask for somewhere around -1000. The next slide starts 2000 below that point, not
    // below the origin.
    float stopped = rect->AnchoredPosition().y;
    EXPECT_LT(stopped, -500);
    EXPECT_GT(stopped, -1500);
    window->Open(true);
    EXPECT_FLOAT_EQ(rect->AnchoredPosition().y, stopped - 2000);
}

TEST_F(WindowTest, ANewSlideStopsThePreviousOne) {
    AlphaWindow* window = Make();
    window->Open(true);
    driver->Step(10);
    EXPECT_EQ(window->RunningRoutineCount(), 2);  // fade and slide
    // A slide-in left running would make this three routines, with two of them writing the same
    // position.
    window->Close(true);
    EXPECT_EQ(window->RunningRoutineCount(), 2) << "the slide-in made way for the slide-out";
    driver->Step(10);
    window->Open(true);
    EXPECT_EQ(window->RunningRoutineCount(), 2);
}

TEST_F(WindowTest, DestructionClosesAndAnnouncesIt) {
    AlphaWindow* window = Make();
    window->Open(true);
    int destroyed = 0;
    // The event is static and outlives this window, and the handler refers to locals of the test,
    // so it has to be unsubscribed before the test returns.
    Engine::Connection listener = Window::OnWindowDestroyed.Subscribe([&](Window* w) {
        EXPECT_EQ(w, window);
        EXPECT_TRUE(w->IsDestroyPending());
        EXPECT_FALSE(w->IsOpen());
        ++destroyed;
    });
    // Close is not called first. The handler still finds the window no longer open, so destruction
    // closes it before announcing itself.
    Engine::Destroy(window->Object());
    driver->Step();
    Window::OnWindowDestroyed.Unsubscribe(listener);
    EXPECT_EQ(destroyed, 1);
}

}  // namespace
