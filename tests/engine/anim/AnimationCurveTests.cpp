/*
 * Evaluates curves made from keys and from the EaseInOut, Linear and Bell factories and compares
 * them with values worked out by hand or by a second formula. The first tests cover the shape
 * between keys and the clamping outside them, the later ones held steps, degenerate input and the
 * editing of keys. Each test builds its own curves, so no state passes from one to the next.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/anim/AnimationCurve.hpp"

using namespace Engine;

namespace {

struct CurveCase {
    std::string name;
    AnimationCurve curve;
    float time;
    float expected;
};

// Reference for an ease from 0 to 1 with zero slope at both ends. At 0.25 it gives 0.1875 -
// 0.03125 = 0.15625, well below the 0.25 of a straight line.
float Smooth(float t) { return 3 * t * t - 2 * t * t * t; }

TEST(AnimationCurveTest, EvaluatesAtBetweenAndOutsideKeys) {
    const AnimationCurve open = AnimationCurve::EaseInOut(0, 0, 1, 1);
    // Halfway between two of these keys the expected value is their mean: the pulse gives 0.5 at
    // 0.25, and the overshoot gives 1.125 at 0.75.
    const AnimationCurve pulse({{0, 0}, {0.5f, 1}, {1, 0}});
    const AnimationCurve blob({{0, 0.25f}, {0.5f, 1.25f}, {1, 0.25f}});
    const AnimationCurve overshoot({{0, 0}, {0.5f, 1.25f}, {1, 1}});
    const std::vector<CurveCase> cases = {
        {"ease at start key", open, 0, 0},
        {"ease at end key", open, 1, 1},
        {"ease midpoint", open, 0.5f, 0.5f},
        {"ease quarter", open, 0.25f, Smooth(0.25f)},
        {"ease three quarters", open, 0.75f, Smooth(0.75f)},
        {"ease before first key", open, -3, 0},
        {"ease after last key", open, 4, 1},
        {"pulse at its peak", pulse, 0.5f, 1},
        {"pulse a quarter in", pulse, 0.25f, 0.5f},
        {"pulse falling", pulse, 0.75f, 0.5f},
        {"pulse after its end", pulse, 1.5f, 0},
        {"blob start", blob, 0, 0.25f},
        {"blob swells past one", blob, 0.5f, 1.25f},
        {"blob back at the end", blob, 1, 0.25f},
        {"blob a quarter in", blob, 0.25f, 0.75f},
        {"row overshoot at middle", overshoot, 0.5f, 1.25f},
        {"row settles at one", overshoot, 1, 1},
        {"row between overshoot and rest", overshoot, 0.75f, 1.125f},
    };
    for (const CurveCase& c : cases) EXPECT_NEAR(c.curve.Evaluate(c.time), c.expected, 1e-5f) << c.name;
}

TEST(AnimationCurveTest, BellMatchesThreeFlatKeys) {
    AnimationCurve bell = AnimationCurve::Bell(0.25f, 1.25f);
    AnimationCurve keyed({{0, 0.25f}, {0.5f, 1.25f}, {1, 0.25f}});
    // The step is a power of two, so t gathers no rounding error and lands exactly on the keys at
    // 0, 0.5 and 1. The range runs past both ends to compare the clamping as well.
    for (float t = -0.5f; t <= 1.5f; t += 0.0625f) EXPECT_FLOAT_EQ(bell(t), keyed(t)) << t;
}

TEST(AnimationCurveTest, TangentsAreScaledBySpanBetweenKeys) {
    // Slopes of one at both ends of a span of two make the straight line v = t.
    AnimationCurve line({{0, 0, 0, 1}, {2, 2, 1, 0}});
    // Without the factor of two the curve would give 0.40625 at 0.5. At the middle, t = 1, equal
    // slopes cancel out and would hide this, so other times are needed.
    for (float t : {0.25f, 0.5f, 1.f, 1.7f}) EXPECT_NEAR(line(t), t, 1e-5f) << t;

    AnimationCurve linear = AnimationCurve::Linear(1, 10, 3, 20);
    EXPECT_NEAR(linear(2), 15, 1e-4f);
    EXPECT_NEAR(linear(1.5f), 12.5f, 1e-4f);
    EXPECT_FLOAT_EQ(linear(0), 10);
    EXPECT_FLOAT_EQ(linear(9), 20);
}

TEST(AnimationCurveTest, InfiniteTangentHoldsValueUntilNextKey) {
    const float inf = std::numeric_limits<float>::infinity();
    // The third number of a key is the slope entering it and the fourth the slope leaving it. An
    // infinite slope put through the cubic would not give a finite value, so this span has to be
    // held at its left key.
    AnimationCurve step({{0, 0, 0, inf}, {1, 1, inf, 0}});
    EXPECT_EQ(step(0.5f), 0);
    EXPECT_EQ(step(0.999f), 0);
    EXPECT_EQ(step(1), 1);
}

TEST(AnimationCurveTest, DegenerateCurvesGiveFiniteValues) {
    EXPECT_EQ(AnimationCurve().Evaluate(0.5f), 0);
    AnimationCurve single({{2, 7}});
    EXPECT_EQ(single(-1), 7);
    EXPECT_EQ(single(5), 7);
    // Start and end share one time, so there is no span to divide by. One key remains, and it
    // holds the first value, 3.
    for (AnimationCurve c : {AnimationCurve::EaseInOut(1, 3, 1, 5), AnimationCurve::Linear(1, 3, 1, 5)}) {
        EXPECT_EQ(c.Length(), 1);
        EXPECT_EQ(c(1), 3);
        EXPECT_TRUE(std::isfinite(c(0.5f)));
    }
    // Comparisons with NaN are false, so a search by time cannot place it; the result still has to
    // be a number.
    EXPECT_EQ(AnimationCurve::EaseInOut(0, 0, 1, 1).Evaluate(std::nanf("")), 0);
}

TEST(AnimationCurveTest, KeysAreKeptInTimeOrderAndUniquePerTime) {
    // The keys come unsorted and time 1 appears twice. The first key given for a time wins, so 10
    // stays and 99 is dropped.
    AnimationCurve curve({{1, 10}, {0, 0}, {1, 99}});
    ASSERT_EQ(curve.Length(), 2);
    EXPECT_EQ(curve.Keys()[0].time, 0);
    EXPECT_EQ(curve.Keys()[1].value, 10);

    // AddKey returns the index where the key landed, or -1 when the time is taken, in which case
    // the old value 5 stays.
    EXPECT_EQ(curve.AddKey(0.5f, 5), 1);
    EXPECT_EQ(curve.AddKey(0.5f, 6), -1);
    EXPECT_EQ(curve.Length(), 3);
    EXPECT_NEAR(curve(0.5f), 5, 1e-6f);
    EXPECT_FLOAT_EQ(curve.EndTime(), 1);
    curve.RemoveKey(1);
    // Two keys are left by now, so index 7 is out of range and must change nothing.
    curve.RemoveKey(7);
    EXPECT_EQ(curve.Length(), 2);
}

}  // namespace
