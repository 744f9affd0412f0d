/*
 * Checks how FrontEndOptions::Parse turns command-line words into settings and how
 * DisplayAvailable reads the environment. Each parsing test passes a list of words and looks at
 * the result: Ok() with the options and the unclaimed rest, or an error text. No player or scene
 * is needed. The display test changes the environment of the whole process, so it saves the
 * variables first and puts them back at its end.
 */
#include <gtest/gtest.h>

#include "engine/frontend/FrontEndOptions.hpp"

using namespace Engine;
using Mode = FrontEndOptions::Mode;

namespace {

TEST(FrontEndOptions, DefaultsAreAPhoneScreenInAnAutomaticMode) {
    auto result = FrontEndOptions::Parse({});
    ASSERT_TRUE(result.Ok());
    const FrontEndOptions& o = result.options;
    EXPECT_EQ(o.mode, Mode::Auto);
    EXPECT_EQ(o.width, 1080);
    EXPECT_EQ(o.height, 1920);
    // Cross-multiplying compares the proportions without division: 540 x 1920 and 960 x 1080 are
    // both 1036800.
    EXPECT_EQ(o.windowWidth * o.height, o.windowHeight * o.width) << "the window keeps the screen's proportions";
    EXPECT_EQ(o.frames, -1);
    EXPECT_TRUE(o.script.empty());
}

TEST(FrontEndOptions, TakesItsOwnOptionsAndLeavesTheRestInOrder) {
    auto result = FrontEndOptions::Parse({"--backend", "http://127.0.0.1:8080", "--headless", "--frames", "30",
                                          "--size", "720x1280", "--out", "shots", "--script", "replay.txt",
                                          "--frame-times", "--verbose"});
    ASSERT_TRUE(result.Ok()) << result.error;
    const FrontEndOptions& o = result.options;
    EXPECT_EQ(o.mode, Mode::Headless);
    EXPECT_EQ(o.frames, 30);
    EXPECT_EQ(o.width, 720);
    EXPECT_EQ(o.height, 1280);
    EXPECT_EQ(o.outDir, "shots");
    EXPECT_EQ(o.script, "replay.txt");
    EXPECT_TRUE(o.frameTimes);
    EXPECT_FALSE(FrontEndOptions::Parse({}).options.frameTimes);
    // An unknown option passes through together with the word after it, so another parser can
    // still read the pair.
    EXPECT_EQ(result.rest, (std::vector<std::string>{"--backend", "http://127.0.0.1:8080", "--verbose"}));
}

TEST(FrontEndOptions, WindowTakesTheScreensProportionsUnlessGivenASize) {
    struct Case {
        std::vector<std::string> args;
        int width, height;
    };
    // A larger screen is scaled until its longer side is 960: 720x1280 times 0.75 gives 540x960,
    // and 1920x1080 halves to 960x540. The 200x300 screen already fits and is not enlarged. A
    // given window size wins even when its proportions differ from the screen's.
    const Case cases[] = {
        {{}, 540, 960},
        {{"--size", "720x1280"}, 540, 960},
        {{"--size", "1920x1080"}, 960, 540},
        {{"--size", "200x300"}, 200, 300},
        {{"--size", "720x1280", "--window-size", "300x400"}, 300, 400},
    };
    for (const auto& c : cases) {
        auto result = FrontEndOptions::Parse(c.args);
        ASSERT_TRUE(result.Ok()) << result.error;
        EXPECT_EQ(result.options.windowWidth, c.width);
        EXPECT_EQ(result.options.windowHeight, c.height);
    }
}

// No --headless is passed here; the script alone moves the mode away from Auto.
TEST(FrontEndOptions, AScriptMeansAHeadlessReplay) {
    auto result = FrontEndOptions::Parse({"--script", "replay.txt"});
    ASSERT_TRUE(result.Ok());
    EXPECT_EQ(result.options.mode, Mode::Headless);
}

TEST(FrontEndOptions, BadValuesAreClearErrors) {
    struct Case {
        std::vector<std::string> args;
        const char* message;
    };
    const Case cases[] = {
        {{"--frames"}, "--frames needs a value"},
        {{"--frames", "ten"}, "--frames needs a whole number"},
        {{"--frames", "-3"}, "--frames needs a whole number"},
        {{"--size", "1080"}, "--size needs WIDTHxHEIGHT"},
        {{"--size", "0x100"}, "--size needs WIDTHxHEIGHT"},
        {{"--size", "100x99999"}, "--size needs WIDTHxHEIGHT"},
        {{"--size", "10x10x10"}, "--size needs WIDTHxHEIGHT"},
        {{"--window-size", "axb"}, "--window-size needs WIDTHxHEIGHT"},
        {{"--out"}, "--out needs a value"},
        {{"--out", ""}, "--out needs a folder"},
        {{"--window", "--script", "a.txt"}, "cannot be combined with --window"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.front());
        auto result = FrontEndOptions::Parse(c.args);
        EXPECT_FALSE(result.Ok());
        // Looks for a part of the error, so the wording around it is free to change.
        EXPECT_NE(result.error.find(c.message), std::string::npos) << result.error;
    }
}

TEST(FrontEndOptions, DisplayIsDetectedFromTheEnvironment) {
    // An unset variable is saved as empty text, which the restoring code below takes as a sign to
    // leave it unset.
    std::string display = getenv("DISPLAY") ? getenv("DISPLAY") : "";
    std::string wayland = getenv("WAYLAND_DISPLAY") ? getenv("WAYLAND_DISPLAY") : "";
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    EXPECT_FALSE(FrontEndOptions::DisplayAvailable());
    setenv("DISPLAY", "", 1);
    EXPECT_FALSE(FrontEndOptions::DisplayAvailable()) << "an empty DISPLAY is no display";
    // DISPLAY is still empty at this point, so Wayland alone has to be enough.
    setenv("WAYLAND_DISPLAY", "wayland-0", 1);
    EXPECT_TRUE(FrontEndOptions::DisplayAvailable());
    unsetenv("WAYLAND_DISPLAY");
    setenv("DISPLAY", ":0", 1);
    EXPECT_TRUE(FrontEndOptions::DisplayAvailable());
    if (display.empty()) unsetenv("DISPLAY");
    else setenv("DISPLAY", display.c_str(), 1);
    if (!wayland.empty()) setenv("WAYLAND_DISPLAY", wayland.c_str(), 1);
}

}  // namespace
