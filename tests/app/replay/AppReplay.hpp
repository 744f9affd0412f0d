#pragma once
// The whole app, as the program starts it, replayed headless against the demo backend on a
// loopback port: script lines drive it, each screenshot is kept with the UI tree dump of its
// moment, and the times from launch to the first drawn frame and to the unlocked menu are
// measured.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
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
