/*
 * Plays clips on a small object tree and checks what arrives there: track values on transforms, a
 * component property and active flags, and events on probe components. The tests share one path:
 * fill a clip with tracks and events, hand it over with AddClip, start it with Play, advance
 * frames through the driver, then read the objects. Play only selects the state and its start
 * time; events and track values are seen after a step. Event names reach member functions through
 * ClipEventHandlers, which the fixture fills before each test.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "engine/anim/ClipEventHandlers.hpp"
#include "engine/anim/ClipPlayer.hpp"
#include "engine/core/Time.hpp"
#include "engine/spatial/Transform3D.hpp"
#include "support/PlayerFixture.hpp"

using namespace Engine;

namespace {

// Stands in for a component whose property a clip drives through a setter lambda.
class Fader : public Component {
public:
    float alpha = 1;
};

// Records the clip events that reach it.
class EventProbe : public Component {
public:
    std::vector<std::string> calls;
    // While null, Switch only records its call. When set, the handler starts "Other" on that
    // player in the middle of event delivery.
    ClipPlayer* playOnSwitch = nullptr;
    void Mark(const std::string& s) { calls.push_back(s); }
    void Count(int n) { calls.push_back("n" + std::to_string(n)); }
    // Written in whole hundredths so that the text compares exactly: 0.5 becomes "f50".
    void Level(float v) { calls.push_back("f" + std::to_string(static_cast<int>(v * 100))); }
    void Switch() {
        calls.push_back("Switch");
        if (playOnSwitch) playOnSwitch->Play("Other");
    }
};

class LoudProbe : public EventProbe {
public:
    // Mark is not virtual, so this hides the base version instead of overriding it. A call through
    // &EventProbe::Mark would still run the base one, which is why the fixture registers this type
    // separately.
    void Mark(const std::string& s) { calls.push_back("loud " + s); }
};

class ClipPlayerTest : public Testing::PlayerFixture {
protected:
    ClipPlayerTest() {
        ClipEventHandlers::Register("Mark", &EventProbe::Mark);
        ClipEventHandlers::Register("Count", &EventProbe::Count);
        ClipEventHandlers::Register("Level", &EventProbe::Level);
        ClipEventHandlers::Register("Switch", &EventProbe::Switch);
        // A LoudProbe is also an EventProbe, so both "Mark" entries fit it. The one for the
        // derived type has to win, and only one of them may run.
        ClipEventHandlers::Register("Mark", &LoudProbe::Mark);

        // The player sits on Menu, and track paths such as "Scene/Logo" start below that object,
        // without its own name.
        root = MakeObject("Menu");
        logo = MakeObject("Logo", MakeObject("Scene", root))->AddComponent<Transform3D>();
        fader = MakeObject("Overlay", root)->AddComponent<Fader>();
        probe = root->AddComponent<EventProbe>();
        clips = root->AddComponent<ClipPlayer>();
    }

    // Two seconds: the logo slides from x 0 to 2 and the overlay fades in over the first second.
    AnimationClip Intro() {
        // No length is set here: the two seconds come from the last key of the slide. The fade
        // ends at one second and its curve then stays at 1.
        AnimationClip clip("Intro");
        clip.AddTrack(AnimationTrack::LocalPosition("Scene/Logo", AnimationTrack::Axis::X, AnimationCurve::Linear(0, 0, 2, 2)));
        clip.AddTrack(AnimationTrack::OnComponent<Fader>("Overlay", AnimationCurve::Linear(0, 0, 1, 1),
                                                         [](Fader& f, float v) { f.alpha = v; }));
        return clip;
    }

    AnimationEvent Mark(float time, std::string text) {
        AnimationEvent e;
        e.time = time;
        e.functionName = "Mark";
        e.stringParameter = std::move(text);
        return e;
    }

    SceneObject* root = nullptr;
    Transform3D* logo = nullptr;
    Fader* fader = nullptr;
    EventProbe* probe = nullptr;
    ClipPlayer* clips = nullptr;
};

TEST_F(ClipPlayerTest, PlaysFromNormalisedTimeOnScaledTime) {
    clips->AddClip(Intro());
    // The arguments are state, layer and normalised start. A quarter of two seconds starts the
    // clip at 0.5 s, and one frame of 0.1 s takes it to 0.6 s, where x and alpha are both 0.6.
    clips->Play("Intro", 0, 0.25f);
    EXPECT_EQ(clips->CurrentStateName(), "Intro");
    EXPECT_FLOAT_EQ(clips->NormalizedTime(), 0.25f);

    driver->Step(1, 0.1);
    EXPECT_NEAR(logo->LocalPosition().x, 0.6f, 1e-5f);
    EXPECT_FLOAT_EQ(fader->alpha, 0.6f);
    EXPECT_NEAR(clips->NormalizedTime(), 0.3f, 1e-5f);

    // At double speed a frame of 0.1 s moves the clip by 0.2 s, from 0.6 to 0.8.
    clips->SetSpeed(2);
    driver->Step(1, 0.1);
    EXPECT_NEAR(logo->LocalPosition().x, 0.8f, 1e-5f);

    Time::SetTimeScale(0);
    driver->Step(5, 0.1);
    EXPECT_NEAR(logo->LocalPosition().x, 0.8f, 1e-5f);
    // The scale is set through a static call and not on the player, so it is put back before the
    // test ends.
    Time::SetTimeScale(1);
}

TEST_F(ClipPlayerTest, NonLoopingClipHoldsItsLastFrame) {
    clips->AddClip(Intro());
    // On a clip that does not loop, a normalised start of 1 means the end and does not wrap to 0.
    clips->Play("Intro", 0, 1);
    driver->Step(1, 0.1);
    EXPECT_FLOAT_EQ(logo->LocalPosition().x, 2);
    EXPECT_FLOAT_EQ(fader->alpha, 1);
    driver->Step(30, 0.1);
    EXPECT_FLOAT_EQ(clips->NormalizedTime(), 1);
    EXPECT_FLOAT_EQ(logo->LocalPosition().x, 2);
}

TEST_F(ClipPlayerTest, EventFiresOnceWhenCrossed) {
    AnimationClip clip = Intro();
    clip.AddEvent(Mark(0.5f, "half"));
    clips->AddClip(std::move(clip));
    clips->Play("Intro");

    // A step without a duration is 1/60 s. The event lies between frame 29 (0.483 s) and frame 31
    // (0.517 s), which leaves room for rounding on both sides.
    driver->Step(29);  // 29/60 s: not yet
    EXPECT_TRUE(probe->calls.empty());
    driver->Step(2);
    EXPECT_EQ(probe->calls, (std::vector<std::string>{"half"}));
    // Runs past the clip's end, so holding the last frame must not fire the event again.
    driver->RunFor(3);
    EXPECT_EQ(probe->calls, (std::vector<std::string>{"half"}));
}

TEST_F(ClipPlayerTest, LongFrameFiresEveryEventItJumpsOverOnceInOrder) {
    AnimationClip clip = Intro();
    // Added out of time order on purpose: delivery follows the event times. The one at 2.0 sits
    // exactly on the clip's end and must still fire when a frame of 5 s overshoots it.
    clip.AddEvent(Mark(1.2f, "c"));
    clip.AddEvent(Mark(0.2f, "a"));
    clip.AddEvent(Mark(0.6f, "b"));
    clip.AddEvent(Mark(2.0f, "end"));
    clips->AddClip(std::move(clip));
    clips->Play("Intro");

    driver->Step(1, 5.0);
    EXPECT_EQ(probe->calls, (std::vector<std::string>{"a", "b", "c", "end"}));
    driver->Step(10, 0.5);
    EXPECT_EQ(probe->calls.size(), 4u);
}

TEST_F(ClipPlayerTest, EventsAtTheStartTimeFireOnTheFirstFrameOnly) {
    AnimationClip clip = Intro();
    // A frame normally fires what lies after its old time, which would miss an event exactly at
    // the start. The first frame after Play therefore has to include its start time.
    clip.AddEvent(Mark(0, "start"));
    clip.AddEvent(Mark(1, "middle"));
    clip.AddEvent(Mark(0.5f, "skipped"));
    clips->AddClip(std::move(clip));

    clips->Play("Intro");
    driver->Step(3);
    EXPECT_EQ(probe->calls, (std::vector<std::string>{"start"}));

    probe->calls.clear();
    // Playing the state that is already current restarts it. Half of two seconds is 1 s, so
    // "middle" now counts as a start event and "skipped" at 0.5 s lies behind.
    clips->Play("Intro", 0, 0.5f);  // from its middle: earlier events stay silent
    driver->Step(3);
    EXPECT_EQ(probe->calls, (std::vector<std::string>{"middle"}));
}

TEST_F(ClipPlayerTest, DisabledPlayerDoesNotAdvance) {
    AnimationClip clip = Intro();
    clip.AddEvent(Mark(0.5f, "half"));
    clips->AddClip(std::move(clip));
    clips->Play("Intro");
    driver->Step(1, 0.2);
    ASSERT_NEAR(logo->LocalPosition().x, 0.2f, 1e-5f);

    clips->SetEnabled(false);
    // A value that no frame of this clip produces, so any write by the disabled player would show.
    logo->SetLocalPosition({5, 0, 0});
    driver->Step(20, 0.1);
    EXPECT_EQ(logo->LocalPosition().x, 5);
    EXPECT_NEAR(clips->NormalizedTime(), 0.1f, 1e-5f);
    EXPECT_TRUE(probe->calls.empty());

    clips->SetEnabled(true);
    // Time spent disabled is not caught up: the clip goes on from 0.2 s to 0.6 s and crosses the
    // event at 0.5 s on the way.
    driver->Step(1, 0.4);
    EXPECT_NEAR(logo->LocalPosition().x, 0.6f, 1e-5f);
    EXPECT_EQ(probe->calls, (std::vector<std::string>{"half"}));
}

TEST_F(ClipPlayerTest, LoopingClipWrapsAndFiresEventsOncePerPass) {
    AnimationClip clip("Spin");
    clip.SetLoop(true);
    clip.SetLength(1);
    // The scale runs from 1 to 2 over one pass, so the phase 0.75 reached below shows as 1.75.
    clip.AddTrack(AnimationTrack::UniformScale("Scene/Logo", AnimationCurve::Linear(0, 1, 1, 2)));
    clip.AddEvent(Mark(0.5f, "tick"));
    clips->AddClip(std::move(clip));
    clips->Play("Spin", 0, 1.25f);  // normalised times wrap on a loop
    EXPECT_NEAR(clips->NormalizedTime(), 0.25f, 1e-5f);

    driver->Step(1, 2.5);  // 0.25 -> 2.75: crosses 0.5, 1.5 and 2.5
    EXPECT_EQ(probe->calls.size(), 3u);
    EXPECT_NEAR(clips->NormalizedTime(), 0.75f, 1e-4f);
    EXPECT_NEAR(logo->LocalScale().y, 1.75f, 1e-4f);
}

TEST_F(ClipPlayerTest, EventParametersReachTheHandler) {
    AnimationClip clip("Params");
    clip.SetLength(1);
    // The parameter type of the registered member picks the event field that is passed: Count
    // takes an int and gets intParameter, Level takes a float and gets floatParameter.
    AnimationEvent count;
    count.time = 0.1f;
    count.functionName = "Count";
    count.intParameter = 3;
    AnimationEvent level;
    level.time = 0.2f;
    level.functionName = "Level";
    level.floatParameter = 0.5f;
    clip.AddEvent(count);
    clip.AddEvent(level);
    clips->AddClip(std::move(clip));
    clips->Play("Params");
    driver->Step(1, 1);
    EXPECT_EQ(probe->calls, (std::vector<std::string>{"n3", "f50"}));
}

TEST_F(ClipPlayerTest, EventReachesEachMatchingComponentOfThePlayersObjectOnce) {
    // Two probes of the same type and one derived probe share the player's object, and a fourth
    // sits on a child. Each of the first three must be called once, and the child not at all.
    auto* second = root->AddComponent<EventProbe>();
    auto* loud = root->AddComponent<LoudProbe>();
    auto* onChild = fader->Object()->AddComponent<EventProbe>();
    AnimationClip clip = Intro();
    clip.AddEvent(Mark(0.1f, "x"));
    clips->AddClip(std::move(clip));
    clips->Play("Intro");
    driver->Step(1, 0.5);
    EXPECT_EQ(probe->calls, (std::vector<std::string>{"x"}));
    EXPECT_EQ(second->calls, (std::vector<std::string>{"x"}));
    EXPECT_EQ(loud->calls, (std::vector<std::string>{"loud x"}));
    EXPECT_TRUE(onChild->calls.empty());
}

TEST_F(ClipPlayerTest, EventWithoutReceiverIsLoggedAndPlayGoesOn) {
    AnimationClip clip = Intro();
    // No handler is registered under this name. Both events fall into the same 0.5 s frame, so the
    // failed one must not end the delivery of the next.
    clip.AddEvent(0.1f, "NobodyListens");
    clip.AddEvent(Mark(0.2f, "after"));
    clips->AddClip(std::move(clip));
    clips->Play("Intro");
    driver->Step(1, 0.5);
    EXPECT_TRUE(log.Contains("'NobodyListens'", LogLevel::Error));
    EXPECT_EQ(probe->calls, (std::vector<std::string>{"after"}));
}

TEST_F(ClipPlayerTest, PlayingAnotherStateFromAnEventDropsTheOldClipsRemainingEvents) {
    AnimationClip clip = Intro();
    // Both events lie inside the first frame. The earlier one changes the state while that frame's
    // events are being delivered, so "old" must be dropped although its time has passed.
    clip.AddEvent(0.1f, "Switch");
    clip.AddEvent(Mark(0.2f, "old"));
    AnimationClip other("Other");
    other.AddTrack(AnimationTrack::LocalPosition("Scene/Logo", AnimationTrack::Axis::X, AnimationCurve::Linear(0, 10, 1, 11)));
    other.AddEvent(Mark(0, "new"));
    clips->AddClip(std::move(clip));
    clips->AddClip(std::move(other));
    probe->playOnSwitch = clips;
    clips->Play("Intro");

    driver->Step(1, 0.5);
    EXPECT_EQ(probe->calls, (std::vector<std::string>{"Switch"}));
    EXPECT_EQ(clips->CurrentStateName(), "Other");
    // The new state starts with the frame after the switch: its event at 0 fires now, and 0.5 s
    // along the slide from 10 to 11 gives 10.5.
    driver->Step(1, 0.5);
    EXPECT_EQ(probe->calls, (std::vector<std::string>{"Switch", "new"}));
    EXPECT_NEAR(logo->LocalPosition().x, 10.5f, 1e-5f);
}

TEST_F(ClipPlayerTest, RefusedPlayKeepsTheCurrentState) {
    clips->AddClip(Intro());
    clips->Play("Intro", 0, 0.5f);
    // Neither refused call throws; each logs an error and leaves both the state and its time
    // alone. The first names an unknown state, the second a layer the player does not have.
    clips->Play("Missing");
    clips->Play("Intro", 1, 0);
    EXPECT_TRUE(log.Contains("'Missing'", LogLevel::Error));
    EXPECT_TRUE(log.Contains("layer 1", LogLevel::Error));
    EXPECT_EQ(clips->CurrentStateName(), "Intro");
    EXPECT_FLOAT_EQ(clips->NormalizedTime(), 0.5f);
}

TEST_F(ClipPlayerTest, ActiveTrackSwitchesObjectsOnAndOff) {
    SceneObject* badge = MakeObject("Badge", root);
    // The track has to find the object by path even while it is switched off, or it could not turn
    // it on.
    badge->SetActive(false);
    AnimationClip clip("Blink");
    const float inf = std::numeric_limits<float>::infinity();
    // Infinite slopes make held steps: off until 0.5 s, on until 1 s, then off. The frames sample
    // 0.25, 0.75 and 1.25 s, the last one past the end, where the final key holds.
    clip.AddTrack(AnimationTrack::Active("Badge", AnimationCurve({{0, 0, 0, inf}, {0.5f, 1, inf, inf}, {1, 0, inf, 0}})));
    clips->AddClip(std::move(clip));
    clips->Play("Blink");
    driver->Step(1, 0.25);
    EXPECT_FALSE(badge->ActiveSelf());
    driver->Step(1, 0.5);
    EXPECT_TRUE(badge->ActiveSelf());
    driver->Step(1, 0.5);
    EXPECT_FALSE(badge->ActiveSelf());
}

}  // namespace
