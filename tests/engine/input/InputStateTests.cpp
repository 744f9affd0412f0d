/*
 * Drives a simulated pointer, keyboard and touches through the fixture's event system and checks
 * what the polled Input state, the selection and the hover handlers make of them. Small components
 * added to the scene record what they see, some once per Update and some as an event arrives, and
 * the tests compare those records with the expected sequence. A sampler has to exist before the
 * input is injected, since it records just the frames it has lived through. Calls on the injector
 * run frames themselves, while the Inject calls made directly on the event system wait for the
 * next driver step.
 */
#include <gtest/gtest.h>

#include "engine/core/Time.hpp"
#include "engine/input/InputFixture.hpp"
#include "engine/ui/input/Clipboard.hpp"
#include "engine/ui/input/Input.hpp"

using namespace Engine;

namespace {

class InputStateTest : public Testing::InputFixture {};

// Samples the frame state in Update, where gameplay code reads it.
class Sampler : public Component {
public:
    // One entry for each frame that reported the state, so a press that lingered for two frames
    // would leave two entries and fail the comparison.
    std::vector<long long> downFrames, upFrames, escapeFrames;
    std::vector<Vector2> downPositions;
    // Overwritten in every Update, so it tells the state of the newest frame and keeps no history.
    bool heldAtLastFrame = false;
    // Appended to in every frame; text reported for two frames in a row would show up doubled.
    std::string typed;
    void Update() override {
        if (Input::GetMouseButtonDown(0)) {
            downFrames.push_back(Time::FrameCount());
            downPositions.push_back(Input::MousePosition());
        }
        if (Input::GetMouseButtonUp(0)) upFrames.push_back(Time::FrameCount());
        if (Input::GetKeyDown(Key::Escape)) escapeFrames.push_back(Time::FrameCount());
        heldAtLastFrame = Input::GetMouseButton(0);
        typed += Input::InputString();
    }
};

// The frame count is read after PointerDown returns and must equal the frame the sampler recorded,
// so the injector has already run the frame of the press by then. The three further steps keep the
// button held and must add no second down entry.
TEST_F(InputStateTest, PointerWentDownIsTrueForExactlyOneFrame) {
    auto* sampler = MakeObject("Sampler")->AddComponent<Sampler>();
    driver->Step(1);
    input->PointerDown({300, 400});
    long long downFrame = Time::FrameCount();
    EXPECT_TRUE(sampler->heldAtLastFrame);
    driver->Step(3);
    EXPECT_TRUE(sampler->heldAtLastFrame);
    input->PointerUp({300, 400});
    long long upFrame = Time::FrameCount();
    // Two frames beyond the release, so that a release reported for longer than one frame would be
    // caught.
    driver->Step(2);
    EXPECT_EQ(sampler->downFrames, (std::vector<long long>{downFrame}));
    EXPECT_EQ(sampler->downPositions, (std::vector<Vector2>{{300, 400}}));
    EXPECT_EQ(sampler->upFrames, (std::vector<long long>{upFrame}));
    EXPECT_FALSE(sampler->heldAtLastFrame);
    // Over no UI at all, the tap is still seen (the 3D menu casts it into the scene).
    EXPECT_FALSE(events->IsPointerOverUI());
}

// The key-up state is asserted straight after KeyUp with no step between, because it too lasts for
// a frame and a further step would lose it.
TEST_F(InputStateTest, BackKeyIsDownForOneFrameAndHeldUntilReleased) {
    auto* sampler = MakeObject("Sampler")->AddComponent<Sampler>();
    input->KeyDown(Key::Escape);
    long long frame = Time::FrameCount();
    EXPECT_TRUE(Input::GetKey(Key::Escape));
    driver->Step(2);
    EXPECT_TRUE(Input::GetKey(Key::Escape));
    input->KeyUp(Key::Escape);
    EXPECT_TRUE(Input::GetKeyUp(Key::Escape));
    EXPECT_FALSE(Input::GetKey(Key::Escape));
    EXPECT_EQ(sampler->escapeFrames, (std::vector<long long>{frame}));
    EXPECT_FALSE(Input::GetKeyDown(Key::Return));
}

TEST_F(InputStateTest, WithoutAnEventSystemNothingIsPressed) {
    // Destroyed immediately, so that Current() is already null on the next line without running a
    // frame. Polling must then fall back to released buttons and a zero position.
    DestroyImmediate(events->Object());
    EXPECT_EQ(EventSystem::Current(), nullptr);
    EXPECT_FALSE(Input::GetKeyDown(Key::Escape));
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    EXPECT_EQ(Input::MousePosition(), Vector2());
}

// Takes key and text events while selected; uses Escape and keeps the rest.
class Focusable : public Component, public ISelectHandler, public IDeselectHandler, public IKeyDownHandler,
                  public ITextInputHandler, public IPointerDownHandler {
public:
    std::vector<std::string> log;
    void OnSelect(BaseEventData&) override { log.push_back(Object()->Name() + ":select"); }
    void OnDeselect(BaseEventData&) override { log.push_back(Object()->Name() + ":deselect"); }
    // The entry is written whether or not the event was used, and without the key, so Escape and
    // Return both appear as "A:key".
    void OnKeyDown(KeyEventData& e) override {
        if (e.key == Key::Escape) e.Use();
        log.push_back(Object()->Name() + ":key");
    }
    void OnTextInput(TextEventData& e) override { log.push_back(Object()->Name() + ":text " + e.text); }
    // This is what makes a tap move the selection in the test below.
    void OnPointerDown(PointerEventData&) override { EventSystem::Current()->SetSelectedObject(Object()); }
};

// A covers x from 0 to 100 and B from 200 to 300, so the taps at 50 and 250 hit one each. Using
// Escape hides it from the sampler's polling, whereas the text reaches both the selected object
// and the polled input string.
TEST_F(InputStateTest, SelectionMovesWithPressesAndTakesKeysAndText) {
    auto* sampler = MakeObject("Sampler")->AddComponent<Sampler>();
    auto* a = PlaceImage("A", CanvasObject(), {0, 0, 100, 100})->Object()->AddComponent<Focusable>();
    auto* b = PlaceImage("B", CanvasObject(), {200, 0, 100, 100})->Object()->AddComponent<Focusable>();
    input->Tap({50, 50});
    EXPECT_EQ(events->CurrentSelectedObject(), a->Object());

    input->Type("hi");
    input->PressKey(Key::Escape);
    input->PressKey(Key::Return);
    EXPECT_EQ(a->log, (std::vector<std::string>{"A:select", "A:text hi", "A:key", "A:key"}));
    EXPECT_TRUE(sampler->escapeFrames.empty()) << "the selected object used the back key";
    EXPECT_EQ(sampler->typed, "hi");

    input->Tap({250, 50});
    EXPECT_EQ(a->log.back(), "A:deselect");
    EXPECT_EQ(b->log, (std::vector<std::string>{"B:select"}));

    // A press on nothing selectable clears the selection.
    input->Tap({800, 800});
    EXPECT_EQ(events->CurrentSelectedObject(), nullptr);
    EXPECT_EQ(b->log.back(), "B:deselect");
    // With nothing selected no handler can use the key, so this press is the first one the sampler
    // sees.
    input->PressKey(Key::Escape);
    EXPECT_EQ(sampler->escapeFrames.size(), 1u);
}

// Selecting B deselects A, whose handler asks for A again while the change is still under way.
// That nested call is turned down with a logged error, and B ends up selected.
TEST_F(InputStateTest, SelectingFromADeselectHandlerIsRefused) {
    struct Grabby : Component, IDeselectHandler {
        void OnDeselect(BaseEventData&) override { EventSystem::Current()->SetSelectedObject(Object()); }
    };
    SceneObject* a = MakeObject("A");
    a->AddComponent<Grabby>();
    events->SetSelectedObject(a);
    SceneObject* b = MakeObject("B");
    events->SetSelectedObject(b);
    EXPECT_EQ(events->CurrentSelectedObject(), b);
    EXPECT_TRUE(log.Contains("while already selecting an object", LogLevel::Error));
}

TEST_F(InputStateTest, HoverEntersAndExitsAlongTheHierarchy) {
    struct Hover : Component, IPointerEnterHandler, IPointerExitHandler {
        std::shared_ptr<std::vector<std::string>> log;
        void OnPointerEnter(PointerEventData&) override { log->push_back(Object()->Name() + ":enter"); }
        void OnPointerExit(PointerEventData&) override { log->push_back(Object()->Name() + ":exit"); }
    };
    // Both components write into one list, which makes the order between the two objects visible.
    auto seen = std::make_shared<std::vector<std::string>>();
    Image* panel = PlaceImage("Panel", CanvasObject(), {0, 0, 500, 500});
    panel->Object()->AddComponent<Hover>()->log = seen;
    PlaceImage("Child", panel->Object(), {0, 0, 100, 100})->Object()->AddComponent<Hover>()->log = seen;
    // The child lies inside the panel and is its descendant, so moving onto it gives Child:enter
    // without Panel:exit, and moving back gives Child:exit without a second Panel:enter.
    input->PointerMove({300, 300});
    input->PointerMove({50, 50});
    input->PointerMove({300, 300});
    input->PointerMove({900, 900});
    EXPECT_EQ(*seen, (std::vector<std::string>{"Panel:enter", "Child:enter", "Child:exit", "Panel:exit"}));
}

TEST_F(InputStateTest, ClipboardKeepsTextUntilABridgeTakesOver) {
    Clipboard::SetText("č ć đ š ž €");
    EXPECT_EQ(Clipboard::GetText(), "č ć đ š ž €");

    std::string desktop = "from the desktop";
    // Both lambdas refer to the local string, so the bridge must be removed before this test
    // returns.
    Clipboard::SetBridge([&] { return desktop; }, [&](const std::string& t) { desktop = t; });
    EXPECT_EQ(Clipboard::GetText(), "from the desktop");
    Clipboard::SetText("to the desktop");
    EXPECT_EQ(desktop, "to the desktop");

    Clipboard::SetBridge(nullptr, nullptr);
    // The text set before the bridge is back, which shows that writing through the bridge left the
    // stored text alone.
    EXPECT_EQ(Clipboard::GetText(), "č ć đ š ž €");
    Clipboard::SetText("");
}

}  // namespace

namespace {

// Records what Input reports of the touches every frame.
class TouchSampler : public Component {
public:
    // Both positions are stored whatever the count is; a slot past the count reads as zero.
    struct Frame {
        int count;
        Vector2 first, second;
    };
    std::vector<Frame> frames;
    void Update() override {
        frames.push_back({Input::TouchCount(), Input::GetTouchPosition(0), Input::GetTouchPosition(1)});
    }
};

// One sample is taken per step, so the counts follow the calls: 0 at first, 1 with finger 7, 2
// with the primary pointer, still 2 after the moves, 1 once the primary is up, 0 at the end.
// Finger 7 is first while alone and becomes second when the primary pointer arrives, although it
// went down earlier.
TEST_F(InputStateTest, TouchesCountThePrimaryPointerAndFurtherFingersInOrder) {
    auto* sampler = MakeObject("Touches")->AddComponent<TouchSampler>();
    driver->Step();
    events->InjectTouchDown(7, {500, 500});  // a second finger alone does not make a pointer
    driver->Step();
    events->InjectPointerDown({100, 200});
    driver->Step();
    events->InjectTouchMove(7, {600, 500});
    events->InjectTouchMove(9, {1, 1});  // never went down: ignored
    driver->Step();
    events->InjectPointerUp({100, 200});
    driver->Step();
    events->InjectTouchUp(7);
    driver->Step();
    std::vector<int> counts;
    for (const auto& frame : sampler->frames) counts.push_back(frame.count);
    EXPECT_EQ(counts, (std::vector<int>{0, 1, 2, 2, 1, 0}));
    EXPECT_EQ(sampler->frames[1].first, (Vector2{500, 500}));
    EXPECT_EQ(sampler->frames[3].first, (Vector2{100, 200})) << "the primary pointer comes first";
    EXPECT_EQ(sampler->frames[3].second, (Vector2{600, 500}));
    EXPECT_EQ(sampler->frames[5].first, (Vector2{0, 0})) << "past the count";
}

// The 4 passed to Pinch yields five frames with two touches, the first 100 apart and the last 300.
// Frames with another count are left out of the distances, and the last frame shows both fingers
// lifted.
TEST_F(InputStateTest, APinchHoldsTwoTouchesWhoseDistanceMovesToItsEnd) {
    auto* sampler = MakeObject("Touches")->AddComponent<TouchSampler>();
    input->Pinch({540, 960}, 100, 300, 4);
    std::vector<float> distances;
    for (const auto& frame : sampler->frames)
        if (frame.count == 2) distances.push_back(Vector2::Distance(frame.first, frame.second));
    ASSERT_EQ(distances.size(), 5u);
    EXPECT_FLOAT_EQ(distances.front(), 100);
    EXPECT_FLOAT_EQ(distances.back(), 300);
    EXPECT_EQ(sampler->frames.back().count, 0);
}

}  // namespace
