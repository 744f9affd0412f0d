/*
 * Steps the player with a test driver instead of a window, feeding it script commands as injected
 * input. A late frame hook renders the first picture once, logs the time and removes itself; later
 * pictures are rendered for screenshots. Run executes the commands in order, then adds frames
 * until the minimum is reached. Tap targets are worked out in screen pixels with the origin at the
 * lower left, while script points count y from the top.
 */
#include "engine/frontend/HeadlessFrontEnd.hpp"

#include <chrono>
#include <cstdio>

#include "engine/core/Log.hpp"
#include "engine/core/Player.hpp"
#include "engine/spatial/BoxCollider.hpp"
#include "engine/spatial/Camera3D.hpp"
#include "engine/spatial/LayerMask.hpp"
#include "engine/spatial/Transform3D.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/UISpace.hpp"
#include "engine/ui/input/InputInjector.hpp"

namespace Engine {

namespace {

std::string Milliseconds(double ms) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.1f", ms);
    return buffer;
}

}  // namespace

HeadlessFrontEnd::HeadlessFrontEnd(Player& player, const FrontEndOptions& options)
    : player_(player), options_(options), driver_(player, FRAME_LENGTH), renderer_(options.width, options.height) {
    // UI layout and renderer take the same size, so tap points and pixels in the picture agree.
    UISpace::SetScreenSize({static_cast<float>(options.width), static_cast<float>(options.height)});
    drawHook_ = player_.AddFrameHook(FramePhase::Late, [this] {
        if (firstFrameMs_) return;
        renderer_.Render();
        auto elapsed = std::chrono::steady_clock::now() - options_.launchTime;
        firstFrameMs_ = std::chrono::duration<double, std::milli>(elapsed).count();
        Log::Info("First frame drawn " + Milliseconds(*firstFrameMs_) + " ms after launch");
        // Later pictures are drawn when a screenshot asks for one.
        player_.RemoveFrameHook(drawHook_);
        // Zero tells the destructor that the hook is already gone.
        drawHook_ = 0;
    });
}

HeadlessFrontEnd::~HeadlessFrontEnd() {
    // The hook captures this, so it must not outlive the object if no frame was ever drawn.
    if (drawHook_) player_.RemoveFrameHook(drawHook_);
}

int HeadlessFrontEnd::Run() {
    std::vector<ScriptCommand> commands;
    if (!options_.script.empty()) {
        ScriptParseResult parsed = HeadlessScript::Load(options_.script.string());
        if (!parsed.Ok()) {
            for (const std::string& error : parsed.errors) Log::Error("Script " + options_.script.string() + ", " + error);
            return 2;
        }
        commands = std::move(parsed.commands);
    }
    return Run(commands);
}

int HeadlessFrontEnd::Run(const std::vector<ScriptCommand>& commands) {
    // Frames are counted from here, so those the player ran earlier do not count towards the
    // minimum.
    long long startFrame = player_.FrameCount();
    // An explicit --frames wins, even 0. Otherwise an empty command list runs 120 frames and a
    // script just the frames its commands take. With --frames 300 and commands that took 200, 100
    // more follow.
    int minimum = options_.frames >= 0 ? options_.frames
                  : commands.empty()   ? FrontEndOptions::DEFAULT_HEADLESS_FRAMES
                                       : 0;
    int result = 0;
    for (const ScriptCommand& command : commands) {
        if (player_.QuitRequested()) {
            Log::Info("Headless run: the app quit before script line " + std::to_string(command.line));
            break;
        }
        std::string error;
        if (!Execute(command, error)) {
            Log::Error("Script line " + std::to_string(command.line) + ": " + error);
            // Only the remaining commands are skipped; the minimum frames below still run before 1
            // is returned.
            result = 1;
            break;
        }
    }
    while (player_.FrameCount() - startFrame < minimum && !player_.QuitRequested()) driver_.Step(1);
    // A run of no frames at all still shows its first picture.
    if (!firstFrameMs_ && player_.FrameCount() == startFrame) driver_.Step(1);
    Log::Info("Headless run: " + std::to_string(player_.FrameCount() - startFrame) + " frames, " +
              std::to_string(screenshots_.size()) + " screenshots");
    return result;
}

Vector2 HeadlessFrontEnd::ToScreen(Vector2 scriptPoint) const {
    // On a screen 1920 high, a script y of 100 becomes 1820.
    return {scriptPoint.x, static_cast<float>(options_.height) - scriptPoint.y};
}

std::optional<Vector2> HeadlessFrontEnd::TapPointOf(const SceneObject* object) {
    if (!object) return std::nullopt;
    if (auto* rect = object->GetComponent<RectTransform>()) {
        auto corners = rect->GetWorldCorners();
        // The midpoint between corners 0 and 2, taken as opposite, is the centre even when the
        // rectangle is rotated.
        return (corners[0] + corners[2]) * 0.5f;
    }
    const Transform3D* transform = Transform3D::Of(object);
    Player* player = Player::Current();
    if (!transform || !player) return std::nullopt;
    Vector3 world = transform->Position();
    if (auto* collider = object->GetComponent<BoxCollider>()) world = transform->TransformPoint(collider->Center());
    for (Camera3D* camera : player->FindObjectsOfType<Camera3D>()) {
        // An inactive camera or one whose mask leaves out the object's layer does not show it, so
        // it cannot give a tap point.
        if (!camera->IsActive() || !LayerMask::Contains(camera->CullingMask(), object->Layer())) continue;
        Vector3 p = camera->WorldToScreenPoint(world);
        // A point behind the camera has no usable projection; the next camera is tried. The result
        // is not checked against the screen's edges.
        if (p.z > 0) return Vector2{p.x, p.y};
    }
    return std::nullopt;
}

bool HeadlessFrontEnd::Execute(const ScriptCommand& command, std::string& error) {
    using Kind = ScriptCommand::Kind;
    auto injector = [this] { return InputInjector(driver_); };
    switch (command.kind) {
        case Kind::TapPath: {
            SceneObject* object = player_.SceneRoot()->Find(command.argument);
            // A path that leads to the scene root itself is refused like one that finds nothing.
            if (!object || object == player_.SceneRoot()) {
                error = "no object at " + command.argument;
                return false;
            }
            if (!object->ActiveInHierarchy()) {
                error = command.argument + " is not active";
                return false;
            }
            auto point = TapPointOf(object);
            if (!point) {
                error = command.argument + " has no place on the screen to tap";
                return false;
            }
            injector().Tap(*point);
            return true;
        }
        case Kind::TapPoint:
            injector().Tap(ToScreen(command.from));
            return true;
        case Kind::Drag:
            injector().Drag(ToScreen(command.from), ToScreen(command.to), command.frames);
            return true;
        case Kind::Pinch:
            // Only from is a point and gets flipped; to carries two plain numbers for the pinch,
            // so its y must stay as it is.
            injector().Pinch(ToScreen(command.from), command.to.x, command.to.y, command.frames);
            return true;
        case Kind::Wheel:
            injector().Wheel(ToScreen(command.from), command.steps);
            return true;
        case Kind::Key:
            injector().PressKey(command.key);
            return true;
        case Kind::Text:
            injector().Type(command.argument);
            return true;
        case Kind::Wait:
            driver_.RunFor(command.seconds);
            return true;
        case Kind::Screenshot: {
            // With the default folder, the argument "home" gives screenshots/home.png.
            std::filesystem::path path = options_.outDir / (command.argument + ".png");
            if (!renderer_.SavePNG(path, &error)) {
                error = "screenshot " + path.string() + " failed: " + error;
                return false;
            }
            screenshots_.push_back(path);
            Log::Info("Screenshot " + path.string());
            return true;
        }
    }
    // Reached only by a kind without a case above, since each case returns.
    error = "unknown command";
    return false;
}

}  // namespace Engine
