// Loading indicators and the loading window: flip-book pacing, blob pulse, pulses by
// activation, and a loading window that nothing but its owner closes.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/Resources.hpp"
#include "engine/core/Time.hpp"
#include "engine/image/Sprite.hpp"
#include "engine/image/Texture2D.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "framework/misc/ActiveStateLoadingIndicator.hpp"
#include "framework/misc/FrameAnimation.hpp"
#include "framework/misc/LoadingIndicator.hpp"
#include "framework/misc/LoadingWindow.hpp"
#include "framework/windows/WindowManager.hpp"
#include "support/PlayerFixture.hpp"

namespace {

using Orvalis::UI::Misc::ActiveStateLoadingIndicator;
using Orvalis::UI::Misc::FrameAnimation;
using Orvalis::UI::Misc::LoadingIndicator;
using Orvalis::UI::Misc::LoadingWindow;

class LoadingIndicatorTest : public Testing::PlayerFixture {
protected:
    LoadingIndicatorTest() {
        auto texture = std::make_shared<Engine::Texture2D>(4, 4);
        // The sprites share one texture but are separate objects, which is enough because they are
        // told apart by pointer.
        for (int i = 0; i < 8; ++i) sprites.push_back(Engine::Sprite::Create(texture));
        canvasObject = Engine::RectTransform::Create("Canvas")->Object();
        canvasObject->AddComponent<Engine::Canvas>();
    }

    // Puts the image on a child object, so the scale that the blob test reads is the child's. The
    // fixture's image pointer moves to the newest indicator, and SpriteIndexShown and Scale follow
    // it.
    LoadingIndicator* MakeIndicator(bool blob = false) {
        Engine::BuildScope scope;
        auto* object = Engine::RectTransform::Create("Indicator", canvasObject)->Object();
        auto* imageObject = Engine::RectTransform::Create("Image", object)->Object();
        image = imageObject->AddComponent<Engine::Image>();
        auto* indicator = object->AddComponent<LoadingIndicator>();
        indicator->image = image;
        indicator->sprites = sprites;
        indicator->blob = blob;
        return indicator;
    }

    // Returns -1 when the image shows none of the fixture's sprites, as with a null sprite. In the
    // counting test the first sprite to appear is thus itself a change, from -1 to 0.
    int SpriteIndexShown() const {
        for (std::size_t i = 0; i < sprites.size(); ++i)
            if (image->GetSprite() == sprites[i]) return static_cast<int>(i);
        return -1;
    }
    float Scale() const { return image->Object()->GetComponent<Engine::RectTransform>()->LocalScale().x; }

    std::vector<std::shared_ptr<Engine::Sprite>> sprites;
    Engine::SceneObject* canvasObject = nullptr;
    Engine::Image* image = nullptr;
};

TEST_F(LoadingIndicatorTest, FlipBookAdvancesAtMostOneSpritePerDisplayFrame) {
    struct Case {
        double frameLength;
        int frames;
        int expectedChanges;
    };
    // 20 sprites a second: every third frame at 60 fps, every frame (never two) at 10 fps.
    for (Case c : {Case{1.0 / 60, 30, 10}, Case{1.0 / 10, 12, 12}}) {
        SCOPED_TRACE(c.frameLength);
        LoadingIndicator* indicator = MakeIndicator();
        int changes = 0;
        int last = SpriteIndexShown();
        for (int f = 1; f <= c.frames; ++f) {
            driver->Step(1, c.frameLength);
            int shown = SpriteIndexShown();
            if (shown != last) {
                ++changes;
                // Only the 60 fps case has frames between changes, so only there can the rhythm of
                // three be checked.
                if (c.frameLength < 0.02) {
                    EXPECT_EQ(f % 3, 0) << "frame " << f;
                }
            }
            last = shown;
        }
        EXPECT_EQ(changes, c.expectedChanges);
        // Removes the indicator so the next case begins with a fresh timer and a single indicator
        // on the canvas.
        Engine::DestroyImmediate(indicator->Object());
    }
}

TEST_F(LoadingIndicatorTest, NonLoopingFlipBookStopsAfterItsLastSprite) {
    LoadingIndicator* indicator = MakeIndicator();
    indicator->loop = false;
    // 24 frames at three per sprite show exactly the eight sprites, ending on index 7, after which
    // the object switches itself off.
    driver->Step(24);  // eight sprites at 20 a second
    EXPECT_EQ(SpriteIndexShown(), 7);
    EXPECT_FALSE(indicator->Object()->ActiveSelf());
    // Clears the picture so that a sprite set after Show(true) would be noticed. Ten frames are
    // long enough for three sprites if the flip-book ran again.
    image->SetSprite(nullptr);
    indicator->Show(true);
    driver->Step(10);
    EXPECT_EQ(image->GetSprite(), nullptr) << "no new frame after it ran out";
}

TEST_F(LoadingIndicatorTest, LoopingFlipBookKeepsTurningWhileTimeIsStopped) {
    MakeIndicator();
    Engine::Time::SetTimeScale(0);
    // 27 frames make nine steps: indices 0 to 7, then 0 again. With the time scale at zero, this
    // progress can only come from unscaled time.
    driver->Step(27);
    EXPECT_EQ(SpriteIndexShown(), 0) << "wrapped round to the first sprite";
}

TEST_F(LoadingIndicatorTest, EmptyFlipBookShowsNothing) {
    LoadingIndicator* indicator = MakeIndicator();
    indicator->sprites.clear();
    // Long enough for ten sprites. An empty list must not index into nothing, nor count as a
    // finished run that switches the object off.
    driver->Step(30);
    EXPECT_EQ(image->GetSprite(), nullptr);
    EXPECT_TRUE(indicator->Object()->ActiveSelf());
}

TEST_F(LoadingIndicatorTest, BlobPulsesAlongItsCurveAndRestartsAtZero) {
    MakeIndicator(true);
    driver->SetFrameLength(0.1);
    // The first frame shows the pulse at its start, 0.25. Five more frames of 0.1 s bring it to
    // the half-second point, 1.25, and another five complete the second, so the eleventh frame
    // shows 0.25 again.
    driver->Step(1);
    EXPECT_FLOAT_EQ(Scale(), 0.25f);
    driver->Step(5);
    EXPECT_NEAR(Scale(), 1.25f, 1e-4);
    driver->Step(5);  // the timer reached one second and restarted
    EXPECT_NEAR(Scale(), 0.25f, 1e-4);
    driver->Step(5);
    EXPECT_NEAR(Scale(), 1.25f, 1e-4);
}

TEST_F(LoadingIndicatorTest, ShowRestartsTheBlobPulse) {
    LoadingIndicator* indicator = MakeIndicator(true);
    driver->SetFrameLength(0.1);
    driver->Step(4);
    EXPECT_GT(indicator->FrameTimer(), 0.3f);
    // Hiding and showing must put the timer back to zero; otherwise the next frame would carry on
    // from about 0.4 s instead of drawing the starting scale.
    indicator->Show(false);
    indicator->Show(true);
    EXPECT_EQ(indicator->FrameTimer(), 0);
    driver->Step(1);
    EXPECT_FLOAT_EQ(Scale(), 0.25f);
}

// Here the component sits on the same object as its image. The arithmetic is that of the
// indicator: 24 frames end on sprite 7 and the object goes inactive.
TEST_F(LoadingIndicatorTest, FrameAnimationIsTheFlipBookAlone) {
    auto* object = Engine::RectTransform::Create("Frames", canvasObject)->Object();
    image = object->AddComponent<Engine::Image>();
    auto* frames = object->AddComponent<FrameAnimation>();
    frames->image = image;
    frames->sprites = sprites;
    frames->loop = false;
    driver->Step(24);
    EXPECT_EQ(SpriteIndexShown(), 7);
    EXPECT_FALSE(object->ActiveSelf());
}

TEST_F(LoadingIndicatorTest, ActiveStateIndicatorPulsesWhileActive) {
    auto* object = Engine::RectTransform::Create("Pulse", canvasObject)->Object();
    auto* rect = object->GetComponent<Engine::RectTransform>();
    auto* pulse = object->AddComponent<ActiveStateLoadingIndicator>();
    pulse->_tweenRect = rect;
    pulse->_pulseTime = 1;
    pulse->_scaleFactor = 2;
    pulse->_pulseCurve = Engine::AnimationCurve::Linear(0, 0.5f, 1, 1);
    // The component was added to an active object before its fields were set, so it is switched
    // off and on to begin a pulse with these values.
    object->SetActive(false);
    object->SetActive(true);
    EXPECT_FLOAT_EQ(rect->LocalScale().x, 1) << "first step at the curve's start: 2 x 0.5";
    driver->SetFrameLength(0.25);
    driver->Step(2);
    // The curve rises from 0.5 to 1 in one second and gives 0.625 at 0.25 s, which the factor of 2
    // makes 1.25. After two frames the pulse is thus expected one frame length into the curve.
    EXPECT_NEAR(rect->LocalScale().x, 2 * 0.625f, 1e-4);
    object->SetActive(false);
    EXPECT_EQ(pulse->RunningRoutineCount(), 0);
    // Activation alone must bring the scale back to 1, since no frame is stepped before the check.
    object->SetActive(true);
    EXPECT_FLOAT_EQ(rect->LocalScale().x, 1) << "restarts from the start";
}

TEST_F(LoadingIndicatorTest, LoadingWindowCannotBeClosedByTheUserAndPulsesWhileOpen) {
    auto* rect = Engine::RectTransform::Create("Windows", canvasObject);
    auto* manager = canvasObject->AddComponent<Nimbrel::UI::Views::WindowManager>();
    manager->fullScreenRect = rect;
    // Registers a builder under the window's path, so that GetWindow can create the window without
    // a stored asset.
    Engine::Resources::RegisterScreen("Windows/LoadingWindow", [](Engine::SceneObject* parent) {
        Engine::BuildScope scope;
        auto* root = Engine::RectTransform::Create("LoadingWindow", parent)->Object();
        root->AddComponent<Engine::Canvas>();
        root->AddComponent<Engine::CanvasGroup>();
        auto* window = root->AddComponent<LoadingWindow>();
        window->animationData = std::make_shared<Nimbrel::UI::Views::ViewAnimationDataSO>();
        window->_loadingIndicatorRect = Engine::RectTransform::Create("Indicator", root);
        window->_pulseCurve = Engine::AnimationCurve::Linear(0, 1, 1, 2);
        return root;
    });
    auto* window = manager->GetWindow<LoadingWindow>();
    ASSERT_NE(window, nullptr);
    window->Open(true);
    EXPECT_FALSE(window->IsClosable());
    // The request to close the focused window must be refused, leaving the count at 1; the direct
    // Close further down is what ends it.
    manager->CloseFocusedWindow();
    EXPECT_EQ(manager->OpenWindowsCount(), 1);
    driver->SetFrameLength(0.25);
    driver->Step(2);
    // The curve runs from 1 to 2 in one second, so two frames of 0.25 s give 1.5. The same value
    // after closing and one more frame shows that the pulse no longer runs.
    EXPECT_NEAR(window->_loadingIndicatorRect->LocalScale().x, 1.5f, 1e-4);
    window->Close(true);
    EXPECT_EQ(manager->OpenWindowsCount(), 0);
    driver->Step(1);
    EXPECT_NEAR(window->_loadingIndicatorRect->LocalScale().x, 1.5f, 1e-4) << "the pulse stopped";
    // The registration is made through a static call and not held by the fixture, so it is cleared
    // here to keep it from later tests.
    Engine::Resources::Clear();
}

}  // namespace
