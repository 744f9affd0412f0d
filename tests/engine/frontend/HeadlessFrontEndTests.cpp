/*
 * Runs whole replays against the small scene of FrontEndFixture and checks what they leave behind:
 * exit status, log lines, frame count, tap counters and picture files. A script reaches the front
 * end either as a file named in the options, through Run(), or as commands already parsed, through
 * Run(commands). The expected status is 0 for a finished run or an app that quit, 1 for a command
 * that failed while running, and 2 for a script that could not be read or parsed.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "FrontEndFixture.hpp"
#include "engine/frontend/FrontEnd.hpp"
#include "engine/frontend/HeadlessFrontEnd.hpp"
#include "engine/image/Texture2D.hpp"
#include "engine/spatial/BoxCollider.hpp"
#include "engine/spatial/Camera3D.hpp"
#include "engine/spatial/Transform3D.hpp"
#include "engine/ui/UISpace.hpp"
#include "engine/ui/input/EventSystem.hpp"

using namespace Engine;

namespace {

class HeadlessFrontEndTest : public Testing::FrontEndFixture {
protected:
    FrontEndOptions Options(int width = 270, int height = 480) {
        FrontEndOptions o;
        o.mode = FrontEndOptions::Mode::Headless;
        o.width = width;
        o.height = height;
        o.outDir = temp.Path() / "shots";
        return o;
    }
    // The stream is a temporary, so the file is flushed and closed before the path is returned.
    std::filesystem::path WriteScript(const std::string& text) {
        std::filesystem::path path = temp.Path() / "replay.txt";
        std::ofstream(path) << text;
        return path;
    }
};

TEST_F(HeadlessFrontEndTest, ReplayTapsTypesWaitsAndWritesScreenshotsOfTheScreenSize) {
    FrontEndOptions options = Options();
    UISpace::SetScreenSize({270, 480});
    BuildScene(270, 480);
    // The point 10 10 counts down from the top. On a screen 480 high it is 470 from the bottom,
    // inside the corner patch that BuildScene places from 440 to 480.
    options.script = WriteScript(
        "# a short session\n"
        "screenshot before\n"
        "tap Canvas/Button\n"
        "screenshot after\n"
        "tap 10 10\n"
        "key back\n"
        "wait 0.5\n"
        "screenshot end\n");
    HeadlessFrontEnd replay(*player, options);
    EventSystem::Ensure()->SetSelectedObject(sink->Object());
    ASSERT_EQ(replay.Run(), 0);

    EXPECT_EQ(buttonTaps->taps, 1);
    EXPECT_EQ(cornerTaps->taps, 1) << "script points are counted from the top-left corner";
    EXPECT_EQ(watcher->backs, 1);
    // Thirty frames for 0.5 seconds means that a replay steps at least 60 frames for each second
    // waited.
    EXPECT_GE(player->FrameCount(), 30) << "half a second of frames";

    ASSERT_EQ(replay.Screenshots().size(), 3u);
    std::vector<std::shared_ptr<Texture2D>> shots;
    for (const auto& path : replay.Screenshots()) {
        std::string error;
        auto picture = Texture2D::DecodeFile(path, &error);
        ASSERT_TRUE(picture) << path << ": " << error;
        EXPECT_EQ(picture->Width(), 270);
        EXPECT_EQ(picture->Height(), 480);
        shots.push_back(picture);
    }
    // The file name is the script's name with .png added, inside outDir.
    EXPECT_EQ(replay.Screenshots()[0], temp.Path() / "shots" / "before.png");
    // The button turned from red to green between the first two pictures; the rest stayed.
    Color32 before = shots[0]->GetPixel32(135, 150), after = shots[1]->GetPixel32(135, 150);
    // The pixel at 135, 150 lies in the button, which covers x from 67.5 to 202.5 and y from 120
    // to 180, counted from the bottom.
    EXPECT_EQ(before, Color32(255, 0, 0, 255));
    EXPECT_EQ(after, Color32(0, 255, 0, 255));
    // This point is plain background, above the button and right of the corner patch, so a tap
    // must not change it.
    EXPECT_EQ(shots[0]->GetPixel32(200, 400), shots[1]->GetPixel32(200, 400));
    EXPECT_TRUE(log.Contains("First frame drawn"));
}

TEST_F(HeadlessFrontEndTest, TextGoesToTheSelectedObject) {
    BuildScene(270, 480);
    HeadlessFrontEnd headless(*player, Options());
    EventSystem::Ensure()->SetSelectedObject(sink->Object());
    // The letters take more than one byte each in UTF-8, so this also shows that the text arrives
    // whole.
    ScriptParseResult parsed = HeadlessScript::Parse("text \"Čćđ €\"\n");
    ASSERT_TRUE(parsed.Ok());
    EXPECT_EQ(headless.Run(parsed.commands), 0);
    EXPECT_EQ(sink->text, "Čćđ €");
}

TEST_F(HeadlessFrontEndTest, ScriptWithErrorsRunsNothing) {
    BuildScene(270, 480);
    FrontEndOptions options = Options();
    options.script = WriteScript("wait 1\nfly away\nscreenshot x\n");
    HeadlessFrontEnd headless(*player, options);
    EXPECT_EQ(headless.Run(), 2);
    // The first line, wait 1, is valid, yet no frame has run: the whole script is parsed before
    // any of it is played.
    EXPECT_EQ(player->FrameCount(), 0);
    EXPECT_TRUE(log.Contains("line 2: unknown command 'fly'", LogLevel::Error));
    EXPECT_FALSE(std::filesystem::exists(temp.Path() / "shots"));

    options.script = temp.Path() / "missing.txt";
    HeadlessFrontEnd missing(*player, options);
    EXPECT_EQ(missing.Run(), 2);
    EXPECT_TRUE(log.Contains("cannot read script file", LogLevel::Error));
}

TEST_F(HeadlessFrontEndTest, FailedCommandStopsTheReplayWithItsLine) {
    BuildScene(270, 480);
    HeadlessFrontEnd headless(*player, Options());
    // Parsing knows nothing of the scene, so the scripts below parse well and fail only when the
    // command runs.
    button->Object()->SetActive(false);
    struct Case {
        const char* script;
        const char* message;
    };
    const Case cases[] = {
        {"wait 0\ntap Canvas/Nowhere\nscreenshot x\n", "Script line 2: no object at Canvas/Nowhere"},
        {"tap Canvas/Button\nscreenshot x\n", "Script line 1: Canvas/Button is not active"},
        {"tap Watcher\nscreenshot x\n", "Script line 1: Watcher has no place on the screen to tap"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        ScriptParseResult parsed = HeadlessScript::Parse(c.script);
        ASSERT_TRUE(parsed.Ok());
        EXPECT_EQ(headless.Run(parsed.commands), 1);
        EXPECT_TRUE(log.Contains(c.message, LogLevel::Error));
        EXPECT_TRUE(headless.Screenshots().empty());
    }
}

TEST_F(HeadlessFrontEndTest, ScreenshotThatCannotBeWrittenFailsTheRun) {
    BuildScene(270, 480);
    FrontEndOptions options = Options();
    // outDir names an ordinary file, so no picture can be created beneath it.
    std::ofstream(temp.Path() / "file") << "not a folder";
    options.outDir = temp.Path() / "file";
    HeadlessFrontEnd headless(*player, options);
    EXPECT_EQ(headless.Run(HeadlessScript::Parse("screenshot a\n").commands), 1);
    EXPECT_TRUE(log.Contains("Script line 1: screenshot", LogLevel::Error));
}

TEST_F(HeadlessFrontEndTest, RunsAtLeastTheFrameCountAndStopsWhenTheAppQuits) {
    BuildScene(270, 480);
    FrontEndOptions options = Options();
    options.frames = 12;
    HeadlessFrontEnd headless(*player, options);
    EXPECT_EQ(headless.Run(), 0);
    // With no script, the frame count alone decides the length of the run.
    EXPECT_EQ(player->FrameCount(), 12);
    ASSERT_TRUE(headless.FirstFrameMilliseconds());
    EXPECT_GE(*headless.FirstFrameMilliseconds(), 0);
    EXPECT_EQ(log.Count("First frame drawn"), 1);

    // The back key now makes the watcher ask the player to quit. That ends the run with status 0
    // before the screenshot and long before the 1000 frames asked for. The count below still
    // includes the 12 frames of the first run.
    watcher->quitOnBack = true;
    options.frames = 1000;
    HeadlessFrontEnd quitting(*player, options);
    EXPECT_EQ(quitting.Run(HeadlessScript::Parse("key back\nscreenshot late\n").commands), 0);
    EXPECT_TRUE(quitting.Screenshots().empty());
    EXPECT_TRUE(log.Contains("the app quit before script line 2"));
    EXPECT_LT(player->FrameCount(), 100);
}

TEST_F(HeadlessFrontEndTest, ThreeDimensionalObjectsAreTappedThroughTheirCamera) {
    UISpace::SetScreenSize({270, 480});
    SceneObject* cameraObject = MakeObject("MenuCamera");
    cameraObject->AddComponent<Transform3D>();
    auto* camera = cameraObject->AddComponent<Camera3D>();
    // The camera shows layer 8 only, so the box can be tapped only while it is on that layer.
    camera->SetCullingMask(LayerMask::Bit(8));
    SceneObject* box = MakeObject("Offers");
    box->SetLayer(8);
    box->AddComponent<Transform3D>()->SetLocalPosition({1, 0, 5});
    box->AddComponent<BoxCollider>()->SetCenter({0, 1, 0});

    auto point = HeadlessFrontEnd::TapPointOf(box);
    ASSERT_TRUE(point);
    // The tap point is the centre of the collider, not the object's origin: position (1, 0, 5)
    // plus centre (0, 1, 0) gives (1, 1, 5).
    Vector3 expected = camera->WorldToScreenPoint({1, 1, 5});
    EXPECT_NEAR(point->x, expected.x, 0.01f);
    EXPECT_NEAR(point->y, expected.y, 0.01f);

    box->SetLayer(3);
    EXPECT_FALSE(HeadlessFrontEnd::TapPointOf(box)) << "no camera shows its layer";
    box->SetLayer(8);
    // The camera stands at the origin and looks along positive z, so z = -5 is at its back.
    box->GetComponent<Transform3D>()->SetLocalPosition({0, 0, -5});
    EXPECT_FALSE(HeadlessFrontEnd::TapPointOf(box)) << "behind the camera";
}

TEST_F(HeadlessFrontEndTest, WithoutADisplayTheAppRunsHeadless) {
    Testing::NoDisplay noDisplay;
    BuildScene(270, 480);
    FrontEndOptions options = Options();
    options.mode = FrontEndOptions::Mode::Auto;
    options.frames = 3;
    EXPECT_EQ(RunFrontEnd(*player, options), 0);
    EXPECT_TRUE(log.Contains("No display (DISPLAY and WAYLAND_DISPLAY are not set): running headless"));
    EXPECT_EQ(player->FrameCount(), 3);

    options.mode = FrontEndOptions::Mode::Window;
    EXPECT_EQ(RunFrontEnd(*player, options), 1) << "a window asked for by name is not replaced";
    EXPECT_TRUE(log.Contains("Cannot open a window: no display", LogLevel::Error));
    // Still the 3 frames of the headless run: the refused window stops before drawing any.
    EXPECT_EQ(player->FrameCount(), 3);
}

}  // namespace
