#pragma once
// Runs the app without a window, on the virtual clock (every frame 1/60 s), replaying an
// input script and writing its screenshots as PNG files. This is how CI and reviewers see
// the app. The first picture is drawn in the first frame's late phase, and the time from
// launch to it is logged.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Event.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/TestDriver.hpp"
#include "engine/frontend/FrontEndOptions.hpp"
#include "engine/frontend/HeadlessScript.hpp"
#include "engine/render/Renderer.hpp"

namespace Engine {

class Player;
class SceneObject;

class HeadlessFrontEnd {
public:
    static constexpr double FRAME_LENGTH = 1.0 / 60.0;

    HeadlessFrontEnd(Player& player, const FrontEndOptions& options);
    ~HeadlessFrontEnd();
    HeadlessFrontEnd(const HeadlessFrontEnd&) = delete;
    HeadlessFrontEnd& operator=(const HeadlessFrontEnd&) = delete;

    // Loads the script named by the options and runs. 0 when everything ran, 1 when a command
    // failed (the rest of the script is skipped), 2 when the script cannot be read or parsed
    // (nothing runs).
    int Run();
    // Runs the given commands, then frames until at least the options' frame count ran.
    int Run(const std::vector<ScriptCommand>& commands);

    Renderer& GetRenderer() { return renderer_; }
    const std::vector<std::filesystem::path>& Screenshots() const { return screenshots_; }
    // Milliseconds of real time from launch to the first drawn picture, once drawn.
    std::optional<double> FirstFrameMilliseconds() const { return firstFrameMs_; }

    // The point a tap on `object` goes to (screen pixels, origin lower left): the centre of its
    // rectangle, or for a 3D object the projection of its collider's centre (else its
    // position) through the first active camera that shows its layer.
    static std::optional<Vector2> TapPointOf(const SceneObject* object);

private:
    // Runs one command; false with `error` set when it failed.
    bool Execute(const ScriptCommand& command, std::string& error);
    Vector2 ToScreen(Vector2 scriptPoint) const;

    Player& player_;
    FrontEndOptions options_;
    TestDriver driver_;
    Renderer renderer_;
    Connection drawHook_ = 0;
    std::vector<std::filesystem::path> screenshots_;
    std::optional<double> firstFrameMs_;
};

}  // namespace Engine
