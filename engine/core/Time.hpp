#pragma once
// Frame time as the running player sees it: scaled and unscaled frame durations, the time
// scale (0 holds scaled waits, never real-time ones), frame count and time since start-up.
namespace Engine {

class Time {
public:
    static float DeltaTime();
    static float UnscaledDeltaTime();
    static float TimeScale();
    static void SetTimeScale(float scale);
    // Scaled seconds since the player started.
    static double TimeSinceStart();
    // Unscaled seconds since the player started (virtual under the test driver).
    static double RealtimeSinceStartup();
    static long long FrameCount();
    static int TargetFrameRate();
    static void SetTargetFrameRate(int fps);
};

}  // namespace Engine
