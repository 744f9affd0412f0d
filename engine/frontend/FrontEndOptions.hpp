#pragma once
// How the app shows itself: in a desktop window or headless into PNG files.
//   --headless            no window: run on the virtual clock, screenshots into --out
//   --window              a window or nothing: an error instead of the headless fallback
//   --frames N            headless: frames to run at least (120 without a script)
//   --size WxH            screen size in pixels (1080x1920)
//   --window-size WxH     window size on the desktop (the screen's proportions, at most
//                         960 pixels a side: 540x960)
//   --out DIR             folder of the headless screenshots ("screenshots")
//   --script FILE         headless input script (see HeadlessScript)
// Without --headless or --window a window opens when a display exists, else the app runs
// headless.
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

namespace Engine {

struct FrontEndOptions {
    enum class Mode { Auto, Window, Headless };

    Mode mode = Mode::Auto;
    int frames = -1;  // -1: not given
    int width = 1080;
    int height = 1920;
    int windowWidth = 540;
    int windowHeight = 960;
    std::filesystem::path outDir = "screenshots";
    std::filesystem::path script;
    // Window: log the frames' processor time (p50, p99) and redrawn share every few seconds.
    bool frameTimes = false;
    // When the process started, for the time to the first drawn frame.
    std::chrono::steady_clock::time_point launchTime = std::chrono::steady_clock::now();

    static constexpr int DEFAULT_HEADLESS_FRAMES = 120;
    static constexpr int MAX_SIZE = 8192;

    struct ParseResult;
    // Takes the front-end options out of `args` (without the program name); anything else is
    // left in `rest` for the caller, in order.
    static ParseResult Parse(const std::vector<std::string>& args);
    static std::string Usage();

    // Whether the desktop offers a display (DISPLAY or WAYLAND_DISPLAY set and not empty).
    static bool DisplayAvailable();
};

struct FrontEndOptions::ParseResult {
    FrontEndOptions options;
    std::vector<std::string> rest;
    std::string error;  // empty when the options were good
    bool Ok() const { return error.empty(); }
};

}  // namespace Engine
