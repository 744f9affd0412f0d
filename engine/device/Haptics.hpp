#pragma once
// Haptic feedback. This platform has no vibration motor: every pattern is logged and counted.
namespace Engine {

class Haptics {
public:
    // One of the platform's preset patterns, by number.
    static void PlayPreset(int preset);
    // A constant vibration: amplitude and frequency from 0 to 1, duration in seconds.
    static void PlayConstant(float amplitude, float frequency, float duration);
    // Patterns played while the current player runs.
    static int PlayedCount();
    // Tests: a device without haptics plays nothing (and logs that).
    static void SetSupported(bool supported);
};

}  // namespace Engine
