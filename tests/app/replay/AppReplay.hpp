#pragma once
// The whole app, as the program starts it, replayed headless against the demo backend on a
// loopback port: script lines drive it, each screenshot is kept with the UI tree dump of its
// moment, and the times from launch to the first drawn frame and to the unlocked menu are
// measured.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/demo_backend/RunningDemoBackend.hpp"
#include "engine/core/Player.hpp"
#include "engine/frontend/HeadlessFrontEnd.hpp"
#include "support/PlayerFixture.hpp"

namespace Testing {

class AppReplay : public PlayerFixture {
protected:
    static constexpr int WIDTH = 1080;
    static constexpr int HEIGHT = 1920;

    struct Shot {
        std::string name;
        std::filesystem::path file;
        std::string tree;  // the UI tree dump when the picture was taken
    };

    AppReplay();
    ~AppReplay() override;

    // Writes a backend configuration aimed at the demo backend and starts the app.
    void Launch();
    // Runs script lines on the headless front end; fails the test when a line fails.
    void Replay(std::string_view script);
    // Takes screenshot NAME and keeps it with the tree dump of this moment.
    const Shot& Screenshot(const std::string& name);
    // Steps frames until `condition` holds, at most `seconds` of virtual time.
    bool WaitFor(const std::function<bool()>& condition, double seconds);

    using ShotCheck = std::function<void(const std::string& name, const Shot& shot)>;
    using ShotTexts = std::map<std::string, std::vector<std::string>>;

    // The text of the replay script resources/replays/FILE (empty when it cannot be read).
    static std::string ReplayScript(std::string_view file);
    // A file's bytes, to tell one screenshot's picture from another's.
    static std::string FileBytes(const std::filesystem::path& path);
    // Replays `script` a stretch at a time: the lines up to each "screenshot NAME" line, then
    // that shot, which `check` judges; then the lines after the last shot. Every replay test
    // walks its script this way so a failing step is reported with the shot it leads to. Stops
    // at the first fatal failure (wrap the call in ASSERT_NO_FATAL_FAILURE). Returns the shots taken.
    int ReplayShots(std::string_view script, const ShotCheck& check);
    // ReplayShots where every shot must be named in `expected` and show each of its texts before
    // `check` judges the rest. Returns each shot's picture bytes, in order.
    std::vector<std::string> ReplayShowing(std::string_view script, const ShotTexts& expected,
                                           const ShotCheck& check = {});
    // Every step from picture `first` on changed the screen: no picture equals the next one.
    static void ExpectEachChanged(const std::vector<std::string>& pictures, std::size_t first = 0);

    // The full path of the first active object whose name is `name`, or empty.
    std::string PathOf(std::string_view name) const;
    // Whether an active object shows a text containing `text`.
    bool ShowsText(std::string_view text) const;

    std::filesystem::path OutDir() const { return temp.Path() / "screenshots"; }

    RunningDemoBackend server;
    std::unique_ptr<Engine::HeadlessFrontEnd> frontEnd;
    std::vector<Shot> shots;
    std::chrono::steady_clock::time_point launchTime;
    std::optional<double> menuUnlockedMs;

private:
    Engine::Connection unlockHook_ = 0;
};

}  // namespace Testing
